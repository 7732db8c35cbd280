#pragma once
// A volume of its object, tested in world space with the object's full transform (rotation and
// scale included). Kinds: BoxCollider and SphereCollider.
//
// Pairs and their messages (see PhysicsSystem):
// - At least one of the two is a trigger and at least one belongs to a rigid body (on its own
//   object or an ancestor): entered on the first physics step they overlap, staying on every
//   further step they still overlap, left on the first step they no longer do.
// - Both solid, and at least one belongs to a dynamic body: collided on the step the contact
//   starts; the dynamic body is pushed out and loses the part of its velocity into the surface.
// - Two colliders of the same body never pair; colliders without any body never pair.
// The messages reach the live components on each collider's object and, when the body sits on
// another object, on the body's object too; the argument is the other collider.
//
// A collider that stops being live (disabled, its object deactivated, or destroyed) stops taking
// part at once, and each trigger contact it still has ends with a left message to both sides
// right then - or, when that happens while the physics is delivering its messages, right after
// the message being delivered. Contacts are never left open and no message follows the left.
// Enabling it again starts afresh: overlaps are entered again on the next step.
#include "engine/core/Component.h"
#include "engine/physics/Shapes.h"

#include <cstdint>

namespace furrow {

class PhysicsSystem;
class RigidBody;
class TypeRegistry;

class Collider : public Component {
public:
    bool isTrigger = false;

    // The live rigid body on this object or its nearest ancestor with one, or nullptr.
    RigidBody* attachedBody() const;
    // The volume in world space, from the object's current transform.
    virtual WorldShape worldShape() const = 0;
    Aabb worldBounds() const { return worldShape().bounds(); }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    friend class PhysicsSystem;
    static constexpr std::uint32_t noProxy = 0xffffffffu;
    std::uint32_t proxy_ = noProxy;  // slot in the physics system while registered
};

}  // namespace furrow
