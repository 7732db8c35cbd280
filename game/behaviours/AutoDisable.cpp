/*
 * The type decides which of the two callbacks acts: enabling starts a timed routine, disabling
 * hides the target at once. The routine belongs to this component's object, so hiding that object
 * early ends the wait.
 */
#include "game/behaviours/AutoDisable.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoDisable::onEnabled() {
    if (enableType == EnableType::OnEnable) startRoutine(DisableAfterDelay(disableDelay));
}

void AutoDisable::onDisabled() {
    // Only a set target: its own object is being hidden already.
    if (enableType != EnableType::OnDisable) return;
    if (SceneObject* target = disablObject.get()) target->setActive(false);
}

Routine AutoDisable::DisableAfterDelay(float delay) {
    co_await wait::seconds(delay);
    // Looked up after the wait, so a target destroyed in the meantime counts as unset and its own
    // object is hidden instead.
    SceneObject* target = disablObject.get();
    (target ? *target : object()).setActive(false);
}

void AutoDisable::reflect(TypeRegistry& r) {
    r.component<AutoDisable>("AutoDisable")
        .field("enableType", &AutoDisable::enableType)
        .field("disableDelay", &AutoDisable::disableDelay)
        .field("disablObject", &AutoDisable::disablObject);
}

}  // namespace furrow
