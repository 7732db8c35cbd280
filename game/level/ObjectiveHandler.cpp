/*
 * Shows and hides a level's instruction panel, keeping its text, its typing component and the
 * music effects in step. The three start callbacks all go to showAt, which lets only the
 * configured moment through; other shows come from the TypText family. A delayed show writes its
 * text at once and leaves the rest to a routine on a temporary helper object, which calls back
 * into this handler and then destroys that object.
 */
#include "game/level/ObjectiveHandler.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "game/behaviours/BehaviourSupport.h"
#include "game/level/AutoTyping.h"

namespace furrow {

// Waits for the panel on a helper object of the panel's scene, so that neither a hidden panel
// (which cannot run a routine) nor hiding a shown one ends the wait; gone once the wait is over.
class ObjectiveHandler::DelayedShow : public Component {
public:
    Ref<ObjectiveHandler> handler;

    Routine Wait(float delay) {
        co_await wait::realSeconds(delay);
        // If the handler can no longer be reached after the wait, nothing is shown, but the helper
        // is still destroyed below.
        if (ObjectiveHandler* h = handler.get()) {
            h->musicEffects(false);
            h->showPanel();
        }
        world().destroy(object());
    }
};

void ObjectiveHandler::onCreated() { showAt(PositionON::Created); }
void ObjectiveHandler::onFirstFrame() { showAt(PositionON::FirstFrame); }
void ObjectiveHandler::onEnabled() { showAt(PositionON::Enabled); }

// With the default moment, Enabled, activating a hidden panel through TypText(msg) also leads here
// and calls the plain TypText(). That repeats the muting and leaves the written text as it is.
void ObjectiveHandler::showAt(PositionON moment) {
    if (startTObjectiveOn == moment) TypText();
}

void ObjectiveHandler::musicEffects(bool on) {
    // The sound manager is called by the operation's name; the second argument is false for
    // switching off and on alike.
    callSoundManager(world(), "EnableDisableMusicEffect", {Value(on), Value(false)});
}

// Activating the panel starts a typing component that starts when enabled; enabling it starts
// one that was switched off in the scene.
void ObjectiveHandler::showPanel() {
    object().setActive(true);
    if (AutoTyping* typing = typingText.get()) typing->setEnabled(true);
}

void ObjectiveHandler::write(const std::string& msg) {
    if (Text* text = objectTiveText.get()) text->text = msg;
}

void ObjectiveHandler::TypText() {
    musicEffects(false);
    showPanel();
}

void ObjectiveHandler::TypText(const std::string& msg) {
    musicEffects(false);
    write(msg);
    // Only this overload stores the message. After TypText("A") and TypTextCustome("B"),
    // TypLastText writes "A" again.
    lastMsg = msg;
    showPanel();
}

// The helper carries no text, so overlapping calls share the one text element. With "A" after 5
// seconds and then "B" after 2, the panel appears after 2 seconds with "B", and the first helper
// shows it again at 5, still with "B". The music effects stay as they are until a wait ends.
void ObjectiveHandler::TypText(const std::string& msg, float delays) {
    write(msg);
    SceneObject& helper = world().createObject(object().name() + " (delayed show)");
    DelayedShow& waiter = helper.add<DelayedShow>();
    waiter.handler = this;
    waiter.startRoutine(waiter.Wait(delays));
}

void ObjectiveHandler::TypTextCustome(const std::string& msg) {
    musicEffects(false);
    write(msg);
    showPanel();
}

void ObjectiveHandler::TypLastText() { TypTextCustome(lastMsg); }

void ObjectiveHandler::TypeEffect() {
    TypText();
    cancelCall("TypeEffect");
}

void ObjectiveHandler::HideObjectivePanel() {
    object().setActive(false);
    playAlertSound(world());
}

void ObjectiveHandler::ManageAnimation(Animator* anim, bool on) {
    if (anim) anim->setTrigger(on ? "On" : "Off");
}

void ObjectiveHandler::SoundsOn() { musicEffects(true); }

Routine ObjectiveHandler::TypeTextEffect(float delay) {
    co_await wait::realSeconds(delay);
    musicEffects(false);
    showPanel();
}

Routine ObjectiveHandler::TypeTextEffect(std::string msg, float delay) {
    co_await wait::realSeconds(delay);
    musicEffects(false);
    write(msg);
    showPanel();
}

void ObjectiveHandler::reflect(TypeRegistry& r) {
    using O = ObjectiveHandler;
    // The casts each pick one overload, since a bare &O::TypText would be ambiguous. All three are
    // registered under the same name.
    r.component<O>("ObjectiveHandler")
        .field("startTObjectiveOn", &O::startTObjectiveOn)
        .field("objectTiveText", &O::objectTiveText)
        .field("typingText", &O::typingText)
        .field("lastMsg", &O::lastMsg)
        .operation("TypText", static_cast<void (O::*)()>(&O::TypText))
        .operation("TypText", static_cast<void (O::*)(const std::string&)>(&O::TypText))
        .operation("TypText", static_cast<void (O::*)(const std::string&, float)>(&O::TypText))
        .operation("TypTextCustome", &O::TypTextCustome)
        .operation("TypLastText", &O::TypLastText)
        .operation("TypeEffect", &O::TypeEffect)
        .operation("HideObjectivePanel", &O::HideObjectivePanel)
        .operation("ManageAnimation", &O::ManageAnimation)
        .operation("SoundsOn", &O::SoundsOn);
}

}  // namespace furrow
