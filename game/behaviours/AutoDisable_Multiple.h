#pragma once
// AutoDisable over a list of objects; without a list it hides nothing (no fallback to its own
// object).
#include "engine/core/Component.h"
#include "game/behaviours/EnableType.h"

#include <vector>

namespace furrow {

class AutoDisable_Multiple : public Component {
public:
    EnableType enableType = EnableType::OnEnable;
    float disableDelay = 3;
    std::vector<Ref<SceneObject>> disablObject;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    Routine DisableAfterDelay(float delay);
    void DisableAll();
};

}  // namespace furrow
