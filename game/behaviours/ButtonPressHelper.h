#pragma once
// Raises a scene event `delayTocallEvent` game seconds after its button is pressed (or after the
// lifecycle moment `callEventOn` names), keeping the button locked meanwhile. Scenes where the
// button should act only when pressed set callEventOn to None.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "game/behaviours/CallEventOn.h"

namespace furrow {

class Button;

class ButtonPressHelper : public Component {
public:
    CallEventOn callEventOn = CallEventOn::OnFirstFrame;
    bool autoConfigure = true;
    float delayTocallEvent = 2;
    Ref<Button> RVideoButton;
    SceneEvent clickEvent;

    void ButtonClick(Ref<Button> interactbutton);

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFirstFrame() override;
    void onDisabled() override;

private:
    void startDelayedCall(Ref<Button> button);
    Routine CallEventAfterDelay(Ref<Button> button);
    Ref<Button> listenedTo_;  // the button whose clicks reach this helper (added once)
};

}  // namespace furrow
