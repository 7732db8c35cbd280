/*
 * Both types end in DisableAll, reached after a wait when the object is shown or directly when it
 * is hidden. The delayed way runs as a routine of this object and is lost if the object is hidden
 * first.
 */
#include "game/behaviours/AutoDisable_Multiple.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoDisable_Multiple::onEnabled() {
    if (enableType == EnableType::OnEnable) startRoutine(DisableAfterDelay(disableDelay));
}

void AutoDisable_Multiple::onDisabled() {
    if (enableType == EnableType::OnDisable) DisableAll();
}

Routine AutoDisable_Multiple::DisableAfterDelay(float delay) {
    co_await wait::seconds(delay);
    DisableAll();
}

void AutoDisable_Multiple::DisableAll() {
    // Entries that are unset or already destroyed are skipped, and the rest are still hidden.
    for (const Ref<SceneObject>& target : disablObject)
        if (SceneObject* o = target.get()) o->setActive(false);
}

void AutoDisable_Multiple::reflect(TypeRegistry& r) {
    r.component<AutoDisable_Multiple>("AutoDisable_Multiple")
        .field("enableType", &AutoDisable_Multiple::enableType)
        .field("disableDelay", &AutoDisable_Multiple::disableDelay)
        .field("disablObject", &AutoDisable_Multiple::disablObject);
}

}  // namespace furrow
