/*
 * Passes the component's enable and disable callbacks on to its two scene events through raise,
 * and registers both events for scene data.
 */
#include "game/behaviours/OnEnable_Event.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/EventRelay.h"

namespace furrow {

void OnEnable_Event::onEnabled() { raise(onEnable); }
void OnEnable_Event::onDisabled() { raise(onDisable); }

void OnEnable_Event::reflect(TypeRegistry& r) {
    r.component<OnEnable_Event>("OnEnable_Event")
        .field("onEnable", &OnEnable_Event::onEnable)
        .field("onDisable", &OnEnable_Event::onDisable);
}

}  // namespace furrow
