/*
 * Passes one registry to the reflect function of each physics component in turn, the Collider base
 * before its shapes.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace furrow {

void registerPhysicsTypes(TypeRegistry& registry) {
    RigidBody::reflect(registry);
    Collider::reflect(registry);
    BoxCollider::reflect(registry);
    SphereCollider::reflect(registry);
}

}  // namespace furrow
