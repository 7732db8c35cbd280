#pragma once
// Hides an object (by default its own) a set time after this component's object is shown (type
// OnEnable, scaled time), or hides a set object at the moment its own is hidden (type OnDisable).
// ObjectiveSimple sets disableDelay to time its panel.
#include "engine/core/Component.h"
#include "game/behaviours/EnableType.h"

namespace furrow {

class AutoDisable : public Component {
public:
    EnableType enableType = EnableType::OnEnable;
    float disableDelay = 3;
    Ref<SceneObject> disablObject;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    Routine DisableAfterDelay(float delay);
};

}  // namespace furrow
