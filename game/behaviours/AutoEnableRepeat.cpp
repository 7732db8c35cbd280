/*
 * Supplies the image's part of a blink whose timing lies in the base class. The phases and the
 * finish all go through show, which does nothing without an image, and the finish leaves the image
 * visible.
 */
#include "game/behaviours/AutoEnableRepeat.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/behaviours/BehaviourSupport.h"

namespace furrow {

void AutoEnableRepeat::prepare() {
    if (!enableObject) enableObject = get<Image>();
}

void AutoEnableRepeat::show(bool on) {
    if (Image* image = enableObject.get()) image->setEnabled(on);
}

void AutoEnableRepeat::showPhase() { show(true); }
void AutoEnableRepeat::hidePhase() { show(false); }
void AutoEnableRepeat::finish() { show(true); }
void AutoEnableRepeat::playCycleSound() { playAlertSound(world()); }

void AutoEnableRepeat::reflect(TypeRegistry& r) {
    auto b = r.component<AutoEnableRepeat>("AutoEnableRepeat");
    // The lambda adds this class's own field to those of the shared cycle.
    reflectCycle<AutoEnableRepeat>(
        b, [](auto& target) { target.field("enableObject", &AutoEnableRepeat::enableObject); });
}

}  // namespace furrow
