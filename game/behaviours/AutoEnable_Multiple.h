/*
 * Holds the objects to switch on and the settings that decide when this happens.
 */
#pragma once
// AutoEnable over a list of objects.
#include "engine/core/Component.h"
#include "game/behaviours/EnableType.h"

#include <vector>

namespace furrow {

class AutoEnable_Multiple : public Component {
public:
    EnableType enableType = EnableType::OnEnable;
    // Seconds from enabling to activation; the OnDisable path ignores it and activates
    // immediately.
    float enableDelay = 3;
    std::vector<Ref<SceneObject>> enablObject;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    Routine EnableAfterDelay(float delay);
    void EnableAll();
};

}  // namespace furrow
