#pragma once
// Moves its object at a constant rate, in game time or (ignoreTimescale) real time. A timed end
// `disableDelay` seconds after the first frame can disable the component, deactivate the object
// or put it back at its start and run the same stretch again. The deadline counts on the clock
// the motion runs on, so a paused game holds a game-time mover and its deadline alike.
#include "engine/core/Component.h"
#include "game/behaviours/MotionTypes.h"

namespace furrow {

class AutoMove : public Component {
public:
    Vector3andSpace moveUnitsPerSecond;
    bool ignoreTimescale = false;
    float m_LastRealTime = 0;
    bool disableAfter = false;
    bool setActiveAfter = false;
    bool placeStartOnDisbale = false;
    float disableDelay = 1;  // seconds; an absolute deadline once the first frame has run
    glm::vec3 startPos{0};
    float orgDelay = 0;

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

// The clock reading of the motion helpers: real seconds, or game seconds.
float motionClock(const Component& c, bool realTime);
// The step since `last` on that clock (refreshing `last`).
float motionStep(const Component& c, bool realTime, float& last);

}  // namespace furrow
