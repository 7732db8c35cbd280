/*
 * Activates the listed objects either after a delay once the component is enabled, or at once when
 * it is disabled, as enableType selects. With any other enableType neither hook acts.
 */
#include "game/behaviours/AutoEnable_Multiple.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoEnable_Multiple::onEnabled() {
    if (enableType == EnableType::OnEnable) startRoutine(EnableAfterDelay(enableDelay));
}

void AutoEnable_Multiple::onDisabled() {
    if (enableType == EnableType::OnDisable) EnableAll();
}

Routine AutoEnable_Multiple::EnableAfterDelay(float delay) {
    co_await wait::seconds(delay);
    EnableAll();
}

void AutoEnable_Multiple::EnableAll() {
    // Entries that resolve to nothing are skipped, so one missing object does not keep the rest
    // hidden.
    for (const Ref<SceneObject>& target : enablObject)
        if (SceneObject* o = target.get()) o->setActive(true);
}

void AutoEnable_Multiple::reflect(TypeRegistry& r) {
    r.component<AutoEnable_Multiple>("AutoEnable_Multiple")
        .field("enableType", &AutoEnable_Multiple::enableType)
        .field("enableDelay", &AutoEnable_Multiple::enableDelay)
        .field("enablObject", &AutoEnable_Multiple::enablObject);
}

}  // namespace furrow
