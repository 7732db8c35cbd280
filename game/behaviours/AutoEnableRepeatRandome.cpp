/*
 * Each on phase shows one random object of the list, and `shown_` carries that pick over to the
 * off phase, which hides it. Then the whole list is hidden, and the finish leaves just the first
 * entry on.
 */
#include "game/behaviours/AutoEnableRepeatRandome.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/BehaviourSupport.h"

namespace furrow {

namespace {
// `o` and its active descendants, depth first. Called while `o` is being enabled, before its
// children have had their turn, so their own flags decide.
void collectActive(SceneObject& o, std::vector<Ref<SceneObject>>& out) {
    // The root goes in before its children, so it is the front entry that finish shows.
    out.push_back(&o);
    // An inactive child is left out along with everything below it, even descendants whose own
    // flag is on.
    for (const auto& child : o.children())
        if (child->activeSelf()) collectActive(*child, out);
}
}  // namespace

void AutoEnableRepeatRandome::prepare() {
    // Only an empty list is filled, so a list set in the scene or collected earlier stays.
    if (enableObject.empty()) collectActive(object(), enableObject);
}

void AutoEnableRepeatRandome::DisableAll() {
    for (const Ref<SceneObject>& target : enableObject)
        if (SceneObject* o = target.get()) o->setActive(false);
}

void AutoEnableRepeatRandome::showPhase() {
    // An empty list clears the pick instead of drawing an index from nothing.
    shown_ = enableObject.empty() ? Ref<SceneObject>() : enableObject[randomIndex(world(), enableObject.size())];
    if (SceneObject* o = shown_.get()) o->setActive(true);
}

void AutoEnableRepeatRandome::hidePhase() {
    if (SceneObject* o = shown_.get()) o->setActive(false);
}

// Also hides listed objects that something other than this cycle has shown.
void AutoEnableRepeatRandome::afterOffPhase() { DisableAll(); }

void AutoEnableRepeatRandome::finish() {
    // Has to come before the first entry is shown, or it would hide that one too.
    DisableAll();
    if (!enableObject.empty())
        if (SceneObject* first = enableObject.front().get()) first->setActive(true);
}

void AutoEnableRepeatRandome::playCycleSound() { playAlertSound(world()); }

void AutoEnableRepeatRandome::reflect(TypeRegistry& r) {
    auto b = r.component<AutoEnableRepeatRandome>("AutoEnableRepeatRandome");
    reflectCycle<AutoEnableRepeatRandome>(
        b, [](auto& target) { target.field("enableObject", &AutoEnableRepeatRandome::enableObject); });
    b.operation("DisableAll", &AutoEnableRepeatRandome::DisableAll);
}

}  // namespace furrow
