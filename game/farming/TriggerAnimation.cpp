/*
 * Turns a tagged body's entry into a call on the live TruckAnimatorController, which picks the
 * animation from its own stored choice; without a controller, nothing happens.
 */
#include "game/farming/TriggerAnimation.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/TruckAnimatorController.h"

namespace furrow {

void TriggerAnimation::onTriggerEntered(Collider& other) {
    if (other.object().tag() != parkTag) return;
    if (TruckAnimatorController* truck = TruckAnimatorController::instance.get()) truck->CallAnimatiorOn();
}

void TriggerAnimation::reflect(TypeRegistry& r) { r.component<TriggerAnimation>("TriggerAnimation"); }

}  // namespace furrow
