#pragma once
// Makes its object, with every collider on it and below it, one physical body. A dynamic body
// (not kinematic) moves by its velocity every physics step and is pushed out of solid colliders
// it runs into; a kinematic body moves only when something sets its transform, and stands in the
// way of dynamic ones. There is no gravity: the game is played on flat ground.
//
// A rigid body that is disabled (or on an inactive object) is as if absent: it does not move, and
// its colliders count as colliders without a body.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace furrow {

class PhysicsSystem;
class TypeRegistry;

class RigidBody : public Component {
public:
    bool isKinematic = false;
    glm::vec3 velocity{0};         // world metres per second
    glm::vec3 angularVelocity{0};  // world radians per second, about the axis it points along
    float mass = 1;                // shares the push-out between two dynamic bodies
    float drag = 0;                // fraction of the velocity lost per second

    bool isDynamic() const { return !isKinematic; }
    // Kinematic bodies hold still: making one kinematic clears its velocities.
    void setKinematic(bool kinematic);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace furrow
