#pragma once
// Locks its button when pressed and gives it back its pressable state (`enabelButton`) after
// `delayToEnabelDisable` game seconds.
#include "engine/core/Component.h"

namespace furrow {

class Button;

class ButtonAutoEnableDisable : public Component {
public:
    bool autoConfigure = true;
    bool enabelButton = true;
    float delayToEnabelDisable = 2;
    Ref<Button> RVideoButton;

    void ButtonClick(Ref<Button> interactbutton);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine SetBack(Ref<Button> button);
    Ref<Button> listenedTo_;
};

}  // namespace furrow
