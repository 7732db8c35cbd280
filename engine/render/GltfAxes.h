#pragma once
// The one place where glTF's axes become the engine's. glTF is right-handed (+Y up, a model's
// front facing +Z, its right side towards -X) with counter-clockwise front faces; the engine is
// left-handed (+Y up, +Z forward, +X right). Mirroring X maps one onto the other with the front
// kept: positions and normals negate x, rotations mirror, and each triangle swaps two corners
// so that cross(b - a, c - a) points out of the face again, as Mesh expects.
//
// glTF vertex colours are linear; the engine's colours are display values like material
// colours, so they are converted here too.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

namespace furrow::gltf {

inline glm::vec3 toEngine(glm::vec3 v) { return {-v.x, v.y, v.z}; }

// The rotation seen in the mirror: the axis mirrored and the angle reversed.
inline glm::quat toEngine(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }

inline void toEngineWinding(std::span<std::uint32_t> triangles) {
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) std::swap(triangles[t + 1], triangles[t + 2]);
}

inline float linearToDisplay(float c) {
    c = c < 0.f ? 0.f : (c > 1.f ? 1.f : c);
    return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

inline glm::vec4 colorToEngine(glm::vec4 linear) {
    return {linearToDisplay(linear.r), linearToDisplay(linear.g), linearToDisplay(linear.b), linear.a};
}

}  // namespace furrow::gltf
