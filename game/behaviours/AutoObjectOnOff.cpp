/*
 * Registers two light groups and a delay as scene fields, beside a routine that hides the red
 * lights that resolve and then waits out the delay in real seconds.
 */
#include "game/behaviours/AutoObjectOnOff.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

Routine AutoObjectOnOff::OnOff() {
    for (const Ref<SceneObject>& light : redLights)
        if (SceneObject* o = light.get()) o->setActive(false);
    co_await wait::realSeconds(delay);
}

void AutoObjectOnOff::reflect(TypeRegistry& r) {
    r.component<AutoObjectOnOff>("AutoObjectOnOff")
        .field("redLights", &AutoObjectOnOff::redLights)
        .field("blueLights", &AutoObjectOnOff::blueLights)
        .field("delay", &AutoObjectOnOff::delay);
}

}  // namespace furrow
