/*
 * Drives a message panel whose disappearance has two parts: the AutoDisable on the same object
 * gets the hide delay, and a delayed call by name switches the animator's bool off a fixed lead
 * earlier. Both parts are set from the same delay, which keeps them aligned. The text and the
 * animator are looked up when the object is enabled, so activation has to come before the
 * animation is switched on.
 */
#include "game/level/ObjectiveSimple.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "game/behaviours/AutoDisable.h"

namespace furrow {

namespace {
// The first text on `o` or its active descendants, depth first. Used while `o` is being enabled,
// before its children have had their turn, so their own flags decide.
Text* firstText(const SceneObject& o) {
    // A text on the object itself wins over one below it. An inactive child is skipped together
    // with everything under it.
    if (Text* t = o.get<Text>()) return t;
    for (const auto& child : o.children())
        if (child->activeSelf())
            if (Text* t = firstText(*child)) return t;
    return nullptr;
}
}  // namespace

// A text already assigned is kept, while the animator is looked up afresh each time and replaces
// whatever was assigned.
void ObjectiveSimple::onEnabled() {
    if (!objectiveTxt) objectiveTxt = firstText(object());
    anim = get<Animator>();
}

void ObjectiveSimple::setHideDelay(float delay) {
    if (AutoDisable* hide = get<AutoDisable>()) hide->disableDelay = delay;
    else log::error("ObjectiveSimple on \"{}\" needs an AutoDisable on the same object to hide it", object().path());
}

void ObjectiveSimple::SetText(const std::string& message) {
    if (Text* text = objectiveTxt.get()) text->text = message;
    object().setActive(true);
}

void ObjectiveSimple::SetText(const std::string& message, float delay) {
    setHideDelay(delay);
    SetText(message);  // activating starts the AutoDisable countdown with the new delay
    // With a delay of 5 seconds the animation is switched off after 3.7, leaving 1.3 seconds for
    // it to play before the hide.
    callLater("AnimtorOff", delay - animationOutLead);
    Animtor(true);
}

void ObjectiveSimple::HideObjective(float delay) {
    setHideDelay(delay);
    callLater("AnimtorOff", delay - animationOutLead);
}

void ObjectiveSimple::Animtor(bool Onnnn) {
    if (Animator* a = anim.get()) a->setBool("On", Onnnn);
}

void ObjectiveSimple::AnimtorOff() {
    Animtor(false);
    // Drops further calls still pending under this name.
    cancelCall("AnimtorOff");
}

void ObjectiveSimple::DisableObj() { object().setActive(false); }

void ObjectiveSimple::reflect(TypeRegistry& r) {
    using O = ObjectiveSimple;
    r.component<O>("ObjectiveSimple")
        .field("objectiveTxt", &O::objectiveTxt)
        .field("anim", &O::anim)
        .operation("SetText", static_cast<void (O::*)(const std::string&)>(&O::SetText))
        .operation("SetText", static_cast<void (O::*)(const std::string&, float)>(&O::SetText))
        .operation("HideObjective", &O::HideObjective)
        .operation("Animtor", &O::Animtor)
        .operation("AnimtorOff", &O::AnimtorOff)
        .operation("DisableObj", &O::DisableObj);
}

}  // namespace furrow
