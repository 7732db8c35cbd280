#pragma once
// Shows an object a set time after this component's object is shown (type OnEnable, scaled
// time), or at the moment it is hidden (type OnDisable).
#include "engine/core/Component.h"
#include "game/behaviours/EnableType.h"

namespace furrow {

class AutoEnable : public Component {
public:
    EnableType enableType = EnableType::OnEnable;
    float enableDelay = 3;
    Ref<SceneObject> enablObject;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    Routine EnableAfterDelay(float delay);
};

}  // namespace furrow
