/*
 * Draws a sphere or box marker at its object each frame through the world's debug drawer. shape()
 * works out the geometry without drawing, and onLateFrame passes the result on.
 */
#include "game/behaviours/DrawGizmos.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/DebugDraw.h"

namespace furrow {

GizmoShape DrawGizmos::shape() const {
    GizmoShape s;
    s.type = gizmoType;
    s.color = color;
    // The centre follows the object plus offset even when a collider gives the size, so it can
    // differ from the collider's own centre.
    s.centre = object().transform().position() + offset;
    if (const Collider* collider = sizeCollider.get()) {
        const Aabb bounds = collider->worldBounds();
        const glm::vec3 extent = bounds.max - bounds.min;
        // A sphere as wide as the collider: its radius is half the width.
        s.size = gizmoType == GizmoType::Sphere ? glm::vec3(extent.x * 0.5f) : extent;
    } else {
        s.size = glm::vec3(size);
    }
    return s;
}

void DrawGizmos::onLateFrame() {
    // Null when the flag is off or no drawer is active; either way the shape isn't computed.
    DebugDraw* debug = drawGizmo ? DebugDraw::active(world()) : nullptr;
    if (!debug) return;
    const GizmoShape s = shape();
    // A sphere reads only size.x, as its radius: a collider 4 wide gives 2, while without a
    // collider the size field is the radius itself.
    if (s.type == GizmoType::Sphere) debug->sphere(s.centre, s.size.x, s.color);
    else debug->box(s.centre, s.size, s.color);
}

void reflectGizmoType(TypeRegistry& r) { r.enumeration<GizmoType>("GizmoType", {{"Sphere", 0}, {"Box", 1}}); }

void DrawGizmos::reflect(TypeRegistry& r) {
    r.component<DrawGizmos>("DrawGizmos")
        .field("drawGizmo", &DrawGizmos::drawGizmo)
        .field("sizeCollider", &DrawGizmos::sizeCollider)
        .field("gizmoType", &DrawGizmos::gizmoType)
        .field("color", &DrawGizmos::color)
        .field("size", &DrawGizmos::size)
        .field("offset", &DrawGizmos::offset);
}

}  // namespace furrow
