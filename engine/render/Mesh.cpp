#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace furrow {

namespace {

// assign() keeps the capacity, but grows it only to the size asked: a mesh that grows a little at
// each rewrite (a field being painted) would allocate every time. Growing it at least twofold
// makes that a handful of times.
template <class T>
void assignKeeping(std::vector<T>& to, std::span<const T> from) {
    if (from.size() > to.capacity()) to.reserve(std::max(from.size(), 2 * to.capacity()));
    to.assign(from.begin(), from.end());
}

}  // namespace

void Mesh::set(std::span<const glm::vec3> vertices, std::span<const glm::vec2> uvs,
               std::span<const std::uint32_t> triangles, std::span<const glm::vec3> normals) {
    assert(triangles.size() % 3 == 0 && "a mesh needs three indices per triangle");
    assert((uvs.empty() || uvs.size() == vertices.size()) && "one texture coordinate per vertex");
    assert((normals.empty() || normals.size() == vertices.size()) && "one normal per vertex");
#ifndef NDEBUG
    for (std::uint32_t i : triangles) assert(i < vertices.size() && "triangle index past the last vertex");
#endif
    // The storage is kept, so a mesh rewritten each step stops allocating.
    assignKeeping(vertices_, vertices);
    assignKeeping(uvs_, uvs);
    colors_.clear();
    assignKeeping(indices_, triangles);
    if (normals.empty()) {
        recalculateNormals();  // bumps the version
    } else {
        assignKeeping(normals_, normals);
        ++version_;
    }
    updateBounds();
}

void Mesh::setColors(std::span<const glm::vec4> colors) {
    assert((colors.empty() || colors.size() == vertices_.size()) && "one colour per vertex");
    assignKeeping(colors_, colors);
    ++version_;
}

void Mesh::reserve(std::size_t vertices, std::size_t indices, bool uvs, bool colors) {
    vertices_.reserve(vertices);
    normals_.reserve(vertices);
    if (uvs) uvs_.reserve(vertices);
    if (colors) colors_.reserve(vertices);
    indices_.reserve(indices);
}

void Mesh::clear() {
    vertices_.clear();
    colors_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::recalculateNormals() {
    normals_.assign(vertices_.size(), glm::vec3(0));
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // The cross product's length is twice the area: larger triangles weigh more.
        const glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (glm::vec3& n : normals_) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    ++version_;
}

void Mesh::updateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    bounds_.min = bounds_.max = vertices_.front();
    for (const glm::vec3& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v);
        bounds_.max = glm::max(bounds_.max, v);
    }
}

// ---------------------------------------------------------------- primitives

namespace {

struct Builder {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    Mesh build(std::string name) {
        Mesh m(std::move(name));
        m.set(positions, uvs, indices, normals);
        return m;
    }
};

constexpr float tau = glm::two_pi<float>();

// A point on the unit-diameter circle in XZ; the angle grows from +X towards +Z.
glm::vec3 ring(float angle, float y) { return {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)}; }

// A flat disc facing +Y (up) or -Y, made of its own vertices so its normals stay flat.
void addCap(Builder& b, int segments, float y, bool up) {
    const glm::vec3 n(0, up ? 1.f : -1.f, 0);
    const std::uint32_t centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = tau * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 p = ring(a, y);
        b.vertex(p, n, {0.5f + p.x, 0.5f + p.z});
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t p0 = first + static_cast<std::uint32_t>(s), p1 = p0 + 1;
        if (up) b.triangle(centre, p1, p0);
        else b.triangle(centre, p0, p1);
    }
}

}  // namespace

Mesh Mesh::makeCube() {
    Builder b;
    // Each face: its normal and an upward axis in the face; right = up x normal keeps the four
    // corners counter-clockwise seen from outside.
    const std::array<std::pair<glm::vec3, glm::vec3>, 6> faces{{
        {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
        {{0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, 1}},
    }};
    for (const auto& [n, up] : faces) {
        const glm::vec3 right = glm::cross(up, n);
        const glm::vec3 c = n * 0.5f;
        const std::uint32_t v0 = b.vertex(c + (-right - up) * 0.5f, n, {0, 0});
        const std::uint32_t v1 = b.vertex(c + (right - up) * 0.5f, n, {1, 0});
        const std::uint32_t v2 = b.vertex(c + (right + up) * 0.5f, n, {1, 1});
        const std::uint32_t v3 = b.vertex(c + (-right + up) * 0.5f, n, {0, 1});
        b.triangle(v0, v1, v2);
        b.triangle(v0, v2, v3);
    }
    return b.build("Cube");
}

Mesh Mesh::makeSphere(int segments, int rings) {
    assert(segments >= 3 && rings >= 2);
    Builder b;
    const auto fs = static_cast<float>(segments), fr = static_cast<float>(rings);
    const auto point = [&](float theta, float phi, glm::vec2 uv) {
        const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
        return b.vertex(n * 0.5f, n, uv);
    };
    // Latitude rows between the poles; the seam column is doubled so texture coordinates wrap.
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s <= segments; ++s)
            point(glm::pi<float>() * static_cast<float>(r) / fr, tau * static_cast<float>(s) / fs,
                  {static_cast<float>(s) / fs, 1.f - static_cast<float>(r) / fr});
    const auto at = [&](int r, int s) { return static_cast<std::uint32_t>((r - 1) * (segments + 1) + s); };
    for (int r = 1; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            b.triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1));
            b.triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s));
        }
    // Each pole is one vertex per segment, so each pole triangle has its own texture column.
    for (int s = 0; s < segments; ++s) {
        const float u = (static_cast<float>(s) + 0.5f) / fs;
        const float phi = tau * u;
        b.triangle(point(0, phi, {u, 1}), at(1, s + 1), at(1, s));
        b.triangle(at(rings - 1, s), at(rings - 1, s + 1), point(glm::pi<float>(), phi, {u, 0}));
    }
    return b.build("Sphere");
}

Mesh Mesh::makeCylinder(int segments) {
    assert(segments >= 3);
    Builder b;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float a = tau * u;
        const glm::vec3 n(std::cos(a), 0, std::sin(a));
        b.vertex(ring(a, -0.5f), n, {u, 0});
        b.vertex(ring(a, 0.5f), n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        const auto bottom = static_cast<std::uint32_t>(2 * s), top = bottom + 1;
        const std::uint32_t nextBottom = bottom + 2, nextTop = bottom + 3;
        b.triangle(bottom, top, nextTop);
        b.triangle(bottom, nextTop, nextBottom);
    }
    addCap(b, segments, 0.5f, true);
    addCap(b, segments, -0.5f, false);
    return b.build("Cylinder");
}

Mesh Mesh::makeCone(int segments) {
    assert(segments >= 3);
    Builder b;
    // Slant normals of a cone of height 1 and radius 0.5; the apex is one vertex per segment so
    // each face keeps its own normal there.
    const auto slant = [](float a) { return glm::normalize(glm::vec3(std::cos(a), 0.5f, std::sin(a))); };
    for (int s = 0; s < segments; ++s) {
        const float u0 = static_cast<float>(s) / static_cast<float>(segments);
        const float u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
        const float a0 = tau * u0, a1 = tau * u1, mid = (a0 + a1) * 0.5f;
        const std::uint32_t p0 = b.vertex(ring(a0, -0.5f), slant(a0), {u0, 0});
        const std::uint32_t apex = b.vertex({0, 0.5f, 0}, slant(mid), {(u0 + u1) * 0.5f, 1});
        const std::uint32_t p1 = b.vertex(ring(a1, -0.5f), slant(a1), {u1, 0});
        b.triangle(p0, apex, p1);
    }
    addCap(b, segments, -0.5f, false);
    return b.build("Cone");
}

Mesh Mesh::makePlane(int divisions) {
    assert(divisions >= 1);
    Builder b;
    const glm::vec3 up(0, 1, 0);
    const float d = static_cast<float>(divisions);
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            const glm::vec2 uv(static_cast<float>(i) / d, static_cast<float>(j) / d);
            b.vertex({uv.x - 0.5f, 0, uv.y - 0.5f}, up, uv);
        }
    const auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (divisions + 1) + i); };
    for (int j = 0; j < divisions; ++j)
        for (int i = 0; i < divisions; ++i) {
            // x cross z points down, so walk z first to face +Y.
            b.triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
            b.triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    return b.build("Plane");
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveShape shape) {
    // Built once on first use; primitives never change, so sharing them is safe.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes{
        nullptr,
        std::make_shared<const Mesh>(makeCube()),
        std::make_shared<const Mesh>(makeSphere()),
        std::make_shared<const Mesh>(makeCylinder()),
        std::make_shared<const Mesh>(makeCone()),
        // Shading is per pixel, so the shared plane needs no more than its two triangles.
        std::make_shared<const Mesh>(makePlane(1)),
    };
    const auto index = static_cast<std::size_t>(shape);
    assert(index < meshes.size());
    return meshes[index];
}

}  // namespace furrow
