/*
 * Locks a button on its click and lets a routine write enabelButton into it after a delay.
 * Enabling attaches the click listener, the listener or a scene binding calls ButtonClick, and
 * ButtonClick starts SetBack.
 */
#include "game/behaviours/ButtonAutoEnableDisable.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace furrow {

void ButtonAutoEnableDisable::onEnabled() {
    if (!autoConfigure) return;
    RVideoButton = get<Button>();
    Button* button = RVideoButton.get();
    // Enabling can happen many times; a second listener on the same button would start two
    // routines for one click.
    if (button && listenedTo_.get() != button) {
        button->onClick.addListener([self = Ref<ButtonAutoEnableDisable>(this)] {
            // The listener stays on the button, so it holds a Ref instead of this and does nothing
            // once the component is gone or not live.
            if (auto* me = self.get(); me && me->isLive()) me->ButtonClick(me->listenedTo_);
        });
        listenedTo_ = button;
    }
}

void ButtonAutoEnableDisable::ButtonClick(Ref<Button> interactbutton) {
    Button* button = interactbutton.get();
    if (!button) return;
    button->interactable = false;
    startRoutine(SetBack(interactbutton));
}

Routine ButtonAutoEnableDisable::SetBack(Ref<Button> button) {
    co_await wait::seconds(delayToEnabelDisable);
    // With enabelButton false this write keeps the button locked.
    if (Button* b = button.get()) b->interactable = enabelButton;
}

void ButtonAutoEnableDisable::reflect(TypeRegistry& r) {
    r.component<ButtonAutoEnableDisable>("ButtonAutoEnableDisable")
        .field("autoConfigure", &ButtonAutoEnableDisable::autoConfigure)
        .field("enabelButton", &ButtonAutoEnableDisable::enabelButton)
        .field("delayToEnabelDisable", &ButtonAutoEnableDisable::delayToEnabelDisable)
        .field("RVideoButton", &ButtonAutoEnableDisable::RVideoButton)
        .operation("ButtonClick", &ButtonAutoEnableDisable::ButtonClick);
}

}  // namespace furrow
