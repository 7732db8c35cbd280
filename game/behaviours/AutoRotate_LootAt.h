#pragma once
// Turns its object like AutoRotate or, with lookAtObject, orbits it around `lookObject` about the
// axis of the rate at the rate's length in degrees per second. With disableAfter it disables
// itself `disableDelay` seconds (on its own clock) after the first frame.
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"
#include "game/behaviours/MotionTypes.h"

namespace furrow {

class AutoRotate_LootAt : public Component {
public:
    Vector3andSpace rotateDegreesPerSecond;
    bool ignoreTimescale = false;
    float m_LastRealTime = 0;
    bool disableAfter = false;
    float disableDelay = 1;
    bool lookAtObject = false;
    Ref<SceneObject> lookObject;

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    OnceWarning warning_;
};

}  // namespace furrow
