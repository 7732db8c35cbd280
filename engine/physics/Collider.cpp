/*
 * Joins the physics service when enabled and leaves it when disabled, doing nothing in a world
 * without one, and finds the body the collider belongs to.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

// A body that is not live is passed over and the search goes on upwards, so disabling one can hand
// the collider to an ancestor's body.
RigidBody* Collider::attachedBody() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->isLive()) return body;
    return nullptr;
}

void Collider::onEnabled() {
    if (auto* physics = world().service<PhysicsSystem>()) physics->addCollider(*this);
}

void Collider::onDisabled() {
    if (auto* physics = world().service<PhysicsSystem>()) physics->removeCollider(*this);
}

void Collider::reflect(TypeRegistry& r) {
    r.component<Collider>("Collider")
        .field("isTrigger", &Collider::isTrigger)
        .computed<bool>("hasBody", [](const Collider& c) { return c.attachedBody() != nullptr; });
}

}  // namespace furrow
