/*
 * Turns the local ball into a world-space sphere on each call, and registers its fields.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

WorldShape SphereCollider::worldShape() const {
    WorldShape s;
    // The kind makes bounds() and penetration() read the sphere; box keeps its defaults.
    s.kind = WorldShape::Kind::Sphere;
    s.sphere = makeSphere(object().transform().localToWorld(), center, radius);
    return s;
}

void SphereCollider::reflect(TypeRegistry& r) {
    r.component<SphereCollider, Collider>("SphereCollider")
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
}

}  // namespace furrow
