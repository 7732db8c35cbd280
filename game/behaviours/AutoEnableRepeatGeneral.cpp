/*
 * Fills in the steps of the shared blink cycle for a whole scene object, so its children vanish
 * and return with it. The finish leaves the target active.
 */
#include "game/behaviours/AutoEnableRepeatGeneral.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/behaviours/BehaviourSupport.h"

namespace furrow {

void AutoEnableRepeatGeneral::prepare() {
    if (!enableObject) enableObject = &object();
}

void AutoEnableRepeatGeneral::show(bool on) {
    if (SceneObject* target = enableObject.get()) target->setActive(on);
}

void AutoEnableRepeatGeneral::showPhase() { show(true); }
void AutoEnableRepeatGeneral::hidePhase() { show(false); }
void AutoEnableRepeatGeneral::finish() { show(true); }

void AutoEnableRepeatGeneral::playCycleSound() {
    // Calls the manager's operation by its name. The false is `ignoreListner`, so the clip is
    // silent while the global volume is 0.
    callSoundManager(world(), "PlayCustomeSoundClip", {Value(effectClip), Value(false)});
}

void AutoEnableRepeatGeneral::reflect(TypeRegistry& r) {
    auto b = r.component<AutoEnableRepeatGeneral>("AutoEnableRepeatGeneral");
    reflectCycle<AutoEnableRepeatGeneral>(b, [](auto& target) {
        target.field("enableObject", &AutoEnableRepeatGeneral::enableObject)
            .field("effectClip", &AutoEnableRepeatGeneral::effectClip);
    });
}

}  // namespace furrow
