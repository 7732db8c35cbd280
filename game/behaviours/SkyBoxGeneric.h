#pragma once
// Turns the scene's sky one degree per game second, wrapping at 360 back to 0 (useSkyRestart)
// or on from -360. Without useSkyRotation it removes itself when enabled.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {

class RenderSettings;

class SkyBoxGeneric : public Component {
public:
    bool useSkyRotation = false;
    bool useSkyRestart = false;
    float rotaionValue = 0;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    Ref<RenderSettings> settings_;
};

}  // namespace furrow
