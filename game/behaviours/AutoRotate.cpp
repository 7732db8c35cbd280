/*
 * Turns an object each frame by its rate over the step measured on the chosen clock.
 */
#include "game/behaviours/AutoRotate.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/AutoMove.h"

namespace furrow {

void AutoRotate::onFirstFrame() {
    // Without this starting reading the first real-time step would be measured from the field's
    // old value and could turn the object by a large jump.
    m_LastRealTime = motionClock(*this, ignoreTimescale);
    object().transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

void AutoRotate::onFrame() {
    rotateBy(object().transform(), rotateDegreesPerSecond, motionStep(*this, ignoreTimescale, m_LastRealTime));
}

void AutoRotate::reflect(TypeRegistry& r) {
    r.component<AutoRotate>("AutoRotate")
        .field("rotateDegreesPerSecond", &AutoRotate::rotateDegreesPerSecond)
        .field("ignoreTimescale", &AutoRotate::ignoreTimescale)
        .field("m_LastRealTime", &AutoRotate::m_LastRealTime);
}

}  // namespace furrow
