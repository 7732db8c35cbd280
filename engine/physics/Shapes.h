#pragma once
// World-space volumes the physics tests against each other. Colliders turn their local shape and
// their object's transform (rotation and scale included) into one of these every time they move.
#include <glm/glm.hpp>

#include <cmath>

namespace furrow {

struct Aabb {
    glm::vec3 min{0}, max{0};

    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Aabb expanded(float margin) const { return {min - glm::vec3(margin), max + glm::vec3(margin)}; }
};

struct OrientedBox {
    glm::vec3 centre{0};
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit, orthogonal
    glm::vec3 half{0.5f};                                  // half extents along the axes

    Aabb bounds() const;
};

struct Sphere {
    glm::vec3 centre{0};
    float radius = 0.5f;

    Aabb bounds() const { return {centre - glm::vec3(radius), centre + glm::vec3(radius)}; }
};

struct WorldShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    OrientedBox box;
    Sphere sphere;

    Aabb bounds() const { return kind == Kind::Box ? box.bounds() : sphere.bounds(); }
};

// How deep two volumes overlap: depth > 0 when they interpenetrate (moving `a` by -normal * depth,
// or `b` by +normal * depth, separates them); depth <= 0 when apart, then -depth is a lower bound
// of the gap. `normal` is a unit vector pointing from a towards b.
struct Penetration {
    float depth = 0;
    glm::vec3 normal{0, 1, 0};
};

// Separating-axis test over the 15 axes of two boxes. It stops at the first axis whose depth is
// at most `enough` (the boxes are then known to be at least that far apart).
Penetration penetration(const OrientedBox& a, const OrientedBox& b, float enough = -INFINITY);
// Closest point on the box to the sphere's centre.
Penetration penetration(const Sphere& a, const OrientedBox& b);
Penetration penetration(const Sphere& a, const Sphere& b);
Penetration penetration(const WorldShape& a, const WorldShape& b, float enough = -INFINITY);

// A box made from a local centre and size under a local-to-world matrix (which may rotate and
// scale); a sphere likewise, its radius scaled by the largest axis scale.
OrientedBox makeBox(const glm::mat4& localToWorld, glm::vec3 centre, glm::vec3 size);
Sphere makeSphere(const glm::mat4& localToWorld, glm::vec3 centre, float radius);

}  // namespace furrow
