#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace furrow {

Aabb OrientedBox::bounds() const {
    glm::vec3 extent{0};
    for (int i = 0; i < 3; ++i) extent += glm::abs(axis[i]) * half[i];
    return {centre - extent, centre + extent};
}

Penetration penetration(const OrientedBox& a, const OrientedBox& b, float enough) {
    // On every axis, depth = sum of the projected half extents - the projected distance of the
    // centres. The smallest depth is the answer either way: while overlapping it is the axis of
    // least penetration, once apart its gap is the best lower bound of the distance. Everything
    // is worked out in a's frame from the 3x3 matrix of axis dot products.
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    const glm::vec3 d = b.centre - a.centre;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};

    Penetration best{INFINITY, {0, 1, 0}};
    int bestAxis = -1;
    float bestSign = 1;
    auto keep = [&](float depth, int axis, float signedDistance) {
        if (depth < best.depth) {
            best.depth = depth;
            bestAxis = axis;
            bestSign = signedDistance < 0 ? -1.f : 1.f;
        }
        return best.depth > enough;
    };
    auto normalOf = [&]() -> glm::vec3 {
        if (bestAxis < 3) return a.axis[bestAxis] * bestSign;
        if (bestAxis < 6) return b.axis[bestAxis - 3] * bestSign;
        const int i = (bestAxis - 6) / 3, j = (bestAxis - 6) % 3;
        return glm::normalize(glm::cross(a.axis[i], b.axis[j])) * bestSign;
    };
    auto finish = [&]() {
        best.normal = normalOf();
        return best;
    };

    for (int i = 0; i < 3; ++i) {
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (!keep(a.half[i] + rb - std::abs(t[i]), i, t[i])) return finish();
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (!keep(ra + b.half[j] - std::abs(dist), 3 + j, dist)) return finish();
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // |a_i x b_j| = sin of their angle; nearly parallel edges give no axis the face axes
            // lack.
            const float length = std::sqrt(std::max(0.f, 1 - r[i][j] * r[i][j]));
            if (length < 1e-3f) continue;
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // Edge axes must win clearly, so resting boxes push out along a face.
            const float depth = (ra + rb - std::abs(dist)) / length;
            if (depth + 1e-4f < best.depth && !keep(depth, 6 + i * 3 + j, dist)) return finish();
        }
    }
    return finish();
}

Penetration penetration(const Sphere& a, const OrientedBox& b) {
    const glm::vec3 d = a.centre - b.centre;
    glm::vec3 local{0};
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float x = glm::dot(d, b.axis[i]);
        local[i] = std::clamp(x, -b.half[i], b.half[i]);
        if (x != local[i]) inside = false;
    }
    if (!inside) {
        const glm::vec3 closest = b.centre + b.axis[0] * local[0] + b.axis[1] * local[1] + b.axis[2] * local[2];
        const glm::vec3 toBox = closest - a.centre;
        const float dist = glm::length(toBox);
        return {a.radius - dist, dist > 0 ? toBox / dist : glm::vec3(0, 1, 0)};
    }
    // Centre inside the box: leave through the nearest face.
    int face = 0;
    float nearest = INFINITY;
    for (int i = 0; i < 3; ++i) {
        const float gap = b.half[i] - std::abs(local[i]);
        if (gap < nearest) { nearest = gap; face = i; }
    }
    const float side = local[face] < 0 ? 1.f : -1.f;  // normal points from the sphere into the box
    return {a.radius + nearest, b.axis[face] * side};
}

Penetration penetration(const Sphere& a, const Sphere& b) {
    const glm::vec3 d = b.centre - a.centre;
    const float dist = glm::length(d);
    return {a.radius + b.radius - dist, dist > 0 ? d / dist : glm::vec3(0, 1, 0)};
}

Penetration penetration(const WorldShape& a, const WorldShape& b, float enough) {
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return penetration(a.box, b.box, enough);
    if (a.kind == K::Sphere && b.kind == K::Sphere) return penetration(a.sphere, b.sphere);
    if (a.kind == K::Sphere) return penetration(a.sphere, b.box);
    Penetration p = penetration(b.sphere, a.box);
    p.normal = -p.normal;
    return p;
}

OrientedBox makeBox(const glm::mat4& m, glm::vec3 centre, glm::vec3 size) {
    OrientedBox box;
    box.centre = glm::vec3(m * glm::vec4(centre, 1));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 column(m[i]);
        const float scale = glm::length(column);
        box.axis[i] = scale > 0 ? column / scale : glm::vec3(i == 0, i == 1, i == 2);
        box.half[i] = std::abs(size[i]) * 0.5f * scale;
    }
    return box;
}

Sphere makeSphere(const glm::mat4& m, glm::vec3 centre, float radius) {
    const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return {glm::vec3(m * glm::vec4(centre, 1)), std::abs(radius) * scale};
}

}  // namespace furrow
