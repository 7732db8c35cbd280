#pragma once
// Light groups and a delay for a red/blue switch whose routine nothing starts: placed in a scene
// it has no effect.
#include "engine/core/Component.h"

#include <vector>

namespace furrow {

class AutoObjectOnOff : public Component {
public:
    std::vector<Ref<SceneObject>> redLights;
    std::vector<Ref<SceneObject>> blueLights;
    float delay = 1;

    static void reflect(TypeRegistry& registry);

private:
    // Never started.
    Routine OnOff();
};

}  // namespace furrow
