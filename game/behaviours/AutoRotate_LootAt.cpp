/*
 * Takes one time step per frame, checks the deadline, then either spins the object or carries it
 * around a centre. The deadline uses the reading that motionStep refreshes, so the step must be
 * taken first.
 */
#include "game/behaviours/AutoRotate_LootAt.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/AutoMove.h"

namespace furrow {

void AutoRotate_LootAt::onFirstFrame() {
    m_LastRealTime = motionClock(*this, ignoreTimescale);
    object().transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    // The duration becomes a reading on the component's clock: a first frame at 20 with a delay of
    // 1 gives 21.
    disableDelay += m_LastRealTime;
}

void AutoRotate_LootAt::onFrame() {
    const float dt = motionStep(*this, ignoreTimescale, m_LastRealTime);
    if (disableAfter && m_LastRealTime > disableDelay) setEnabled(false);  // this frame still turns
    Transform& t = object().transform();
    if (!lookAtObject) {
        rotateBy(t, rotateDegreesPerSecond, dt);
        return;
    }
    // Looked up every frame, so a centre that no longer resolves leaves the object where it is.
    SceneObject* centre = lookObject.get();
    if (!centre) {
        warning_.warn(*this, "AutoRotate_LootAt orbits nothing: lookObject is not set");
        return;
    }
    const glm::vec3 axis = rotateDegreesPerSecond.value;
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    // The vector gives both axis and speed: (0, 30, 0) over a step of 0.5 turns 15 degrees about
    // y. The call works on local copies, so position and rotation must both be written back.
    rotateAround(position, rotation, centre->transform().position(), axis, dt * glm::length(axis));
    t.setPosition(position);
    t.setRotation(rotation);
}

void AutoRotate_LootAt::reflect(TypeRegistry& r) {
    r.component<AutoRotate_LootAt>("AutoRotate_LootAt")
        .field("rotateDegreesPerSecond", &AutoRotate_LootAt::rotateDegreesPerSecond)
        .field("ignoreTimescale", &AutoRotate_LootAt::ignoreTimescale)
        .field("m_LastRealTime", &AutoRotate_LootAt::m_LastRealTime)
        .field("disableAfter", &AutoRotate_LootAt::disableAfter)
        .field("disableDelay", &AutoRotate_LootAt::disableDelay)
        .field("lookAtObject", &AutoRotate_LootAt::lookAtObject)
        .field("lookObject", &AutoRotate_LootAt::lookObject);
}

}  // namespace furrow
