/*
 * Moves its object each frame relative to a target: first the orbit, then the follow step, each
 * behind its own flag. With both on, the follow step starts from the position the orbit has just
 * written. isReached carries over between frames and decides whether the object travels or rests.
 */
#include "game/behaviours/CamRotate.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/MotionTypes.h"

namespace furrow {

void CamRotate::onFrame() {
    SceneObject* around = RotateAroundObject.get();
    if (!around) {
        if (RotateObject || MoveObject) warning_.warn(*this, "CamRotate has no RotateAroundObject");
        return;
    }
    Transform& t = object().transform();
    const float dt = time().delta();
    const glm::vec3 centre = around->transform().position();
    if (RotateObject) {
        // Facing the centre comes first; the orbit then turns position and rotation by the same
        // angle, so the object still faces it afterwards.
        lookAt(t, centre);
        glm::vec3 position = t.position();
        glm::quat rotation = t.rotation();
        rotateAround(position, rotation, centre, RotateAxis, speed * dt);
        t.setPosition(position);
        t.setRotation(rotation);
    }
    if (MoveObject) {
        // Offset is subtracted: (0, -3, 6) puts the goal 3 up and 6 towards -Z from the target.
        const glm::vec3 goal = centre - Offset;
        if (!isReached) {
            const glm::vec3 toGoal = goal - t.position();
            const float distance = glm::length(toGoal);
            const float step = followSpeed * dt;
            // With followSpeed 4 and a frame of 0.5 s the step is 2: from 5 away it moves 2, from
            // 1 away it lands exactly on the goal instead of overshooting.
            t.setPosition(distance <= step || distance == 0 ? goal : t.position() + toGoal / distance * step);
            if (glm::length(goal - t.position()) < 1e-5f) isReached = true;
        }
        if (glm::length(goal - t.position()) > MaxDistance) isReached = false;
    }
}

void CamRotate::reflect(TypeRegistry& r) {
    r.component<CamRotate>("CamRotate")
        .field("RotateObject", &CamRotate::RotateObject)
        .field("MoveObject", &CamRotate::MoveObject)
        .field("speed", &CamRotate::speed)
        .field("followSpeed", &CamRotate::followSpeed)
        .field("Offset", &CamRotate::Offset)
        .field("RotateAxis", &CamRotate::RotateAxis)
        .field("MaxDistance", &CamRotate::MaxDistance)
        .field("RotateAroundObject", &CamRotate::RotateAroundObject)
        .field("isReached", &CamRotate::isReached);
}

}  // namespace furrow
