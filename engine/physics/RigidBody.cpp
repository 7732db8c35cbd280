/*
 * Reports a body to its world's PhysicsSystem when it is enabled and withdraws it when disabled,
 * doing nothing in a world without that service, and registers its fields by name.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void RigidBody::setKinematic(bool kinematic) {
    isKinematic = kinematic;
    // Assigning isKinematic directly skips this clearing. Switching back to dynamic restores
    // nothing.
    if (kinematic) velocity = angularVelocity = glm::vec3(0);
}

void RigidBody::onEnabled() {
    if (auto* physics = world().service<PhysicsSystem>()) physics->addBody(*this);
}

void RigidBody::onDisabled() {
    if (auto* physics = world().service<PhysicsSystem>()) physics->removeBody(*this);
}

void RigidBody::reflect(TypeRegistry& r) {
    r.component<RigidBody>("RigidBody")
        .field("isKinematic", &RigidBody::isKinematic)
        .field("velocity", &RigidBody::velocity)
        .field("angularVelocity", &RigidBody::angularVelocity)
        .field("mass", &RigidBody::mass)
        .field("drag", &RigidBody::drag)
        .operation("setKinematic", &RigidBody::setKinematic);
}

}  // namespace furrow
