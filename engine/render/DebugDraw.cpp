/*
 * Gathers wire shapes as plain records and expands them into line segments on request. box() and
 * sphere() append a record, addTriggerVolumes() feeds colliders through those two, and outline()
 * turns one record into point pairs. Records pile up until clear() is called. The adding methods
 * don't look at `enabled`; that check sits in active(), which gives callers no object while the
 * view is off.
 */
#include "engine/render/DebugDraw.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <cmath>

namespace furrow {

void DebugDraw::box(glm::vec3 centre, glm::vec3 size, Color color, glm::quat rotation) {
    shapes_.push_back({false, centre, rotation, size, color});
}

void DebugDraw::sphere(glm::vec3 centre, float radius, Color color) {
    shapes_.push_back({true, centre, glm::quat(1, 0, 0, 0), glm::vec3(radius), color});
}

void DebugDraw::addTriggerVolumes(const World& world, Color color) {
    for (const Collider* c : world.findAll<Collider>()) {
        if (!c->isTrigger || !c->isLive()) continue;
        const WorldShape s = c->worldShape();
        if (s.kind == WorldShape::Kind::Sphere) {
            sphere(s.sphere.centre, s.sphere.radius, color);
            continue;
        }
        // The box's axes become the columns of a rotation matrix, which quat_cast reads correctly
        // only if they are perpendicular and of unit length. The half extents are doubled because
        // a Shape stores whole edges.
        const glm::mat3 axes(s.box.axis[0], s.box.axis[1], s.box.axis[2]);
        box(s.box.centre, s.box.half * 2.f, color, glm::quat_cast(axes));
    }
}

// Points are appended and earlier ones kept, so several shapes can share one list. A sphere at 24
// segments adds 3 * 24 * 2 = 144 points, a box 24.
void DebugDraw::outline(const Shape& s, std::vector<glm::vec3>& points, int segments) {
    if (s.sphere) {
        const float r = s.size.x;
        // Each pair spans the plane of one circle: XY, YZ and ZX.
        const glm::vec3 axes[3][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}}};
        for (const auto& [u, v] : axes) {
            for (int i = 0; i < segments; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
                // The last piece ends at a full turn, which closes the circle without a special
                // case.
                const float b = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
                points.push_back(s.centre + r * (std::cos(a) * u + std::sin(a) * v));
                points.push_back(s.centre + r * (std::cos(b) * u + std::sin(b) * v));
            }
        }
        return;
    }
    const glm::vec3 h = s.size * 0.5f;
    auto corner = [&](int i) {
        // Each bit of i picks the side on one axis: corner 5 (binary 101) is +x, -y, +z.
        const glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        return s.centre + s.rotation * local;
    };
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) {
                // Starting only from the corner whose bit is clear emits each edge once: 8 corners
                // * 3 bits / 2 = 12.
                points.push_back(corner(i));
                points.push_back(corner(i | bit));
            }
}

DebugDraw* DebugDraw::active(const World& world) {
    DebugDraw* d = world.service<DebugDraw>();
    return d && d->enabled ? d : nullptr;
}

}  // namespace furrow
