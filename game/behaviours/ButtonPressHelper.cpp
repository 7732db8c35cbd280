#include "game/behaviours/ButtonPressHelper.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/behaviours/EventRelay.h"

namespace furrow {

void ButtonPressHelper::onCreated() {
    if (callEventOn == CallEventOn::OnCreated) startDelayedCall(RVideoButton);
}

void ButtonPressHelper::onEnabled() {
    if (autoConfigure) {
        RVideoButton = get<Button>();
        Button* button = RVideoButton.get();
        if (button && listenedTo_.get() != button) {
            button->onClick.addListener([self = Ref<ButtonPressHelper>(this)] {
                if (auto* me = self.get(); me && me->isLive()) me->ButtonClick(me->listenedTo_);
            });
            listenedTo_ = button;
        }
    }
    if (callEventOn == CallEventOn::OnEnable) startDelayedCall(RVideoButton);
}

void ButtonPressHelper::onFirstFrame() {
    if (callEventOn == CallEventOn::OnFirstFrame) startDelayedCall(RVideoButton);
}

void ButtonPressHelper::onDisabled() {
    if (callEventOn == CallEventOn::OnDisable) startDelayedCall(RVideoButton);
}

void ButtonPressHelper::ButtonClick(Ref<Button> interactbutton) {
    if (Button* button = interactbutton.get()) button->interactable = false;
    startDelayedCall(interactbutton);
}

void ButtonPressHelper::startDelayedCall(Ref<Button> button) {
    // A hidden object runs no routine. With OnDisable that is every hiding of the panel (and the
    // scene's unloading), when raising events into other objects is no longer safe: only
    // disabling the helper alone keeps its event.
    if (!object().activeInHierarchy()) {
        log::warn("ButtonPressHelper on \"{}\": its object was hidden, so its delayed event is dropped", object().path());
        return;
    }
    startRoutine(CallEventAfterDelay(button));
}

Routine ButtonPressHelper::CallEventAfterDelay(Ref<Button> button) {
    co_await wait::seconds(delayTocallEvent);
    raise(clickEvent);
    // Moments before the button was taken (created) pass none: the helper's button is meant.
    if (Button* b = button ? button.get() : RVideoButton.get()) b->interactable = true;
}

void ButtonPressHelper::reflect(TypeRegistry& r) {
    r.component<ButtonPressHelper>("ButtonPressHelper")
        .field("callEventOn", &ButtonPressHelper::callEventOn)
        .field("autoConfigure", &ButtonPressHelper::autoConfigure)
        .field("delayTocallEvent", &ButtonPressHelper::delayTocallEvent)
        .field("RVideoButton", &ButtonPressHelper::RVideoButton)
        .field("clickEvent", &ButtonPressHelper::clickEvent)
        .operation("ButtonClick", &ButtonPressHelper::ButtonClick);
}

}  // namespace furrow
