#pragma once
// Level-button helpers for scene bindings: lock or unlock the button on its object, or place a
// locked copy of a level-button template at this spot.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace furrow {

class Button;

class ButtonClickEventRunTime : public Component {
public:
    Ref<Button> RVideoButton;  // the button on its own object, taken when enabled
    int levelNumber = 0;

    void SetInteractable(bool interaction);
    // Copies the template here (no rotation), with level 0 and its button locked.
    void SetInteractable(Ref<SceneObject> InstentiateableLevleBtn);
    void AddButtonCLickRuntime(int i) { levelNumber = i; }
    void Button_Click() {}

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    // The click listener goes on once per button, however often the panel is shown.
    Ref<Button> listenedTo_;
};

}  // namespace furrow
