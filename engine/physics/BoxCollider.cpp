/*
 * Builds the box's world shape afresh from the object's current transform on each call, so nothing
 * here needs updating when the object moves, and registers its fields.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

WorldShape BoxCollider::worldShape() const {
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.box = makeBox(object().transform().localToWorld(), center, size);
    return s;
}

void BoxCollider::reflect(TypeRegistry& r) {
    r.component<BoxCollider, Collider>("BoxCollider")
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
}

}  // namespace furrow
