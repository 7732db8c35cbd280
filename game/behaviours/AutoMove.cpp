/*
 * Moves an object by one time step per frame and handles an optional deadline. The two clock
 * helpers also serve the rotating components: motionClock gives the starting reading in the first
 * frame, and motionStep is then called once per frame.
 */
#include "game/behaviours/AutoMove.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

float motionClock(const Component& c, bool realTime) {
    return static_cast<float>(realTime ? c.time().realTime() : c.time().gameTime());
}

float motionStep(const Component& c, bool realTime, float& last) {
    const float now = motionClock(c, realTime);
    // Real time is measured against the previous reading, while game time takes the frame's own
    // delta. The reading is refreshed in both cases because callers compare it with their
    // deadlines.
    const float step = realTime ? now - last : c.time().delta();
    last = now;
    return step;
}

void AutoMove::onFirstFrame() {
    m_LastRealTime = motionClock(*this, ignoreTimescale);
    orgDelay = disableDelay;
    // Turns the duration into a clock reading: a first frame at 12 with a delay of 3 gives 15. The
    // plain duration must be saved before this, as restarts need it.
    disableDelay = m_LastRealTime + disableDelay;
    startPos = object().transform().position();
}

void AutoMove::onFrame() {
    // Must come before the deadline test, which reads the refreshed m_LastRealTime.
    const float dt = motionStep(*this, ignoreTimescale, m_LastRealTime);
    Transform& t = object().transform();
    if ((disableAfter || placeStartOnDisbale || setActiveAfter) && m_LastRealTime > disableDelay) {
        if (placeStartOnDisbale) {
            t.setPosition(startPos);
            // Rearmed from the current reading: 15.02 with a delay of 3 gives 18.02.
            disableDelay = m_LastRealTime + orgDelay;
        }
        if (disableAfter) setEnabled(false);
        if (setActiveAfter) object().setActive(false);
    }
    translateBy(t, moveUnitsPerSecond, dt);
}

void AutoMove::reflect(TypeRegistry& r) {
    r.component<AutoMove>("AutoMove")
        .field("moveUnitsPerSecond", &AutoMove::moveUnitsPerSecond)
        .field("ignoreTimescale", &AutoMove::ignoreTimescale)
        .field("m_LastRealTime", &AutoMove::m_LastRealTime)
        .field("disableAfter", &AutoMove::disableAfter)
        .field("setActiveAfter", &AutoMove::setActiveAfter)
        .field("placeStartOnDisbale", &AutoMove::placeStartOnDisbale)
        .field("disableDelay", &AutoMove::disableDelay)
        .field("startPos", &AutoMove::startPos)
        .field("orgDelay", &AutoMove::orgDelay);
}

}  // namespace furrow
