#pragma once
// What of a frame's drawables one view draws, and in which order; no graphics calls, so any
// graphics API can use it. A drawable has `mesh` and `texture` (compared as batch keys),
// `transparent`, `cutout`, a bounding sphere (`centre`, `radius`) and a `distance` it is given.
#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace furrow::sdl {

// The six planes of a view-projection's frustum, normalised (inside: dot(n, p) + d >= 0).
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& viewProjection);

inline bool sphereInFrustum(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// Whether a shadow caster's shadow can fall into a view: the segment from the sphere's centre
// along the sun (`sunDirection`, pointing down) to the height `ground`, widened by the radius, is
// not wholly outside one of the view's planes. Whatever the caster shades lies on that segment
// when everything that receives stands above `ground`. A sun at the horizon keeps every caster.
inline bool shadowReachesView(const std::array<glm::vec4, 6>& planes, glm::vec3 centre, float radius,
                              glm::vec3 sunDirection, float ground) {
    if (sunDirection.y > -0.05f) return true;
    const float drop = std::max(centre.y + radius - ground, 0.f) / -sunDirection.y;
    const glm::vec3 end = centre + sunDirection * drop;
    for (const auto& p : planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, centre) + p.w < -radius && glm::dot(n, end) + p.w < -radius) return false;
    }
    return true;
}

// Fills `order` with the indices of the drawables inside the frustum: the opaque ones first, by
// batch (mesh, texture, cutout) and near to far inside one, so hidden pixels fail the depth test
// early; then the transparent ones back to front. Returns how many are opaque; `culled` counts the
// ones left out.
template <class Drawable>
std::size_t cullAndOrder(std::vector<Drawable>& drawables, const std::array<glm::vec4, 6>& planes, glm::vec3 eye,
                         std::vector<std::uint32_t>& order, int& culled) {
    order.clear();
    std::size_t opaqueCount = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t first = order.size();
        for (std::uint32_t i = 0; i < drawables.size(); ++i) {
            const Drawable& d = drawables[i];
            if (d.transparent != (pass == 1)) continue;
            if (!sphereInFrustum(planes, d.centre, d.radius)) {
                ++culled;
                continue;
            }
            order.push_back(i);
        }
        for (std::size_t k = first; k < order.size(); ++k) {
            const glm::vec3 d = drawables[order[k]].centre - eye;
            drawables[order[k]].distance = glm::dot(d, d);
        }
        if (pass == 0) {
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                const Drawable &x = drawables[a], &y = drawables[b];
                if (x.mesh != y.mesh) return x.mesh < y.mesh;
                if (x.texture != y.texture) return x.texture < y.texture;
                if (x.cutout != y.cutout) return x.cutout < y.cutout;
                return x.distance < y.distance;
            });
            opaqueCount = order.size();
        } else {
            // Equal distances keep the drawables' order (the indices grow here): a stable sort's
            // order without the buffer std::stable_sort takes on every call.
            std::sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                const float da = drawables[a].distance, db = drawables[b].distance;
                return da != db ? da > db : a < b;
            });
        }
    }
    return opaqueCount;
}

}  // namespace furrow::sdl
