/*
 * Enabling starts a timed routine and disabling acts at once, with the type choosing between them.
 * Without a target neither does anything, as there is no fallback to its own object.
 */
#include "game/behaviours/AutoEnable.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void AutoEnable::onEnabled() {
    if (enableType == EnableType::OnEnable) startRoutine(EnableAfterDelay(enableDelay));
}

void AutoEnable::onDisabled() {
    if (enableType != EnableType::OnDisable) return;
    if (SceneObject* target = enablObject.get()) target->setActive(true);
}

Routine AutoEnable::EnableAfterDelay(float delay) {
    co_await wait::seconds(delay);
    // Read after the wait, so a target destroyed meanwhile is passed over.
    if (SceneObject* target = enablObject.get()) target->setActive(true);
}

void AutoEnable::reflect(TypeRegistry& r) {
    r.component<AutoEnable>("AutoEnable")
        .field("enableType", &AutoEnable::enableType)
        .field("enableDelay", &AutoEnable::enableDelay)
        .field("enablObject", &AutoEnable::enablObject);
}

}  // namespace furrow
