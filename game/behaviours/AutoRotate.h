#pragma once
// Turns its object at a constant rate (degrees per second about x, y, z), in game time or
// (ignoreTimescale) real time. Its local rotation starts from zero at the first frame.
#include "engine/core/Component.h"
#include "game/behaviours/MotionTypes.h"

namespace furrow {

class AutoRotate : public Component {
public:
    Vector3andSpace rotateDegreesPerSecond;
    bool ignoreTimescale = false;
    float m_LastRealTime = 0;

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace furrow
