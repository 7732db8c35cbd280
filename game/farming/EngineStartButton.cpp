/*
 * Runs a hold-to-start countdown and gates the player's vehicle with it. Enabling the button
 * refills the countdown and disables the vehicle's controller. PointerDown sets the held flag,
 * onFrame counts down while it is set, and PointerUp clears it and refills the countdown. The
 * vehicle is looked up through the manager each time it is needed and is not stored here.
 */
#include "game/farming/EngineStartButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"

namespace furrow {

namespace {
// The first animator on `object` or below it, skipping switched-off objects. Active flags are
// read one by one rather than as "active in the hierarchy": while a scene starts, the children of
// an object that is being enabled are not live yet.
Animator* firstAnimatorUnder(const SceneObject& object) {
    if (!object.activeSelf()) return nullptr;
    if (Animator* a = object.get<Animator>()) return a;
    for (const auto& child : object.children())
        if (Animator* a = firstAnimatorUnder(*child)) return a;
    return nullptr;
}

// Null when there is no manager or it has no current vehicle; the callers then skip the vehicle
// and the button still works.
sdk::VehicleController* activePlayerVehicle() {
    sdk::VehicleManager* manager = sdk::VehicleManager::instance();
    return manager ? manager->vehicle() : nullptr;
}
}  // namespace

void EngineStartButton::onEnabled() {
    delayCounter = delay;
    // An animator that is already assigned is kept; the search only fills an empty reference.
    if (!engineKeyAnim) engineKeyAnim = firstAnimatorUnder(object());
    if (sdk::VehicleController* vehicle = activePlayerVehicle()) vehicle->setEnabled(false);
}

void EngineStartButton::PointerDown() {
    startTingEngine = true;
    if (AudioSource* sound = engineSound.get()) sound->play();
    if (Animator* key = engineKeyAnim.get()) key->setTrigger("on");
}

void EngineStartButton::onFrame() {
    if (!startTingEngine) return;
    delayCounter -= time().delta();
    // The fill is the share of the hold still to go: with a delay of 3, 1.5 seconds left shows as
    // 0.5.
    if (Image* fill = filler.get()) fill->setFillAmount(delayCounter / delay);
    if (delayCounter <= 0) {
        // Listeners run before the vehicle is enabled on the next line, so they cannot count on
        // its controller being on yet.
        onComplete.invoke();
        OnPlayerVehicles();
        // Clearing the held flag ends the countdown, so one press completes at most once even if
        // the button stays held.
        startTingEngine = false;
    }
}

void EngineStartButton::OnPlayerVehicles() {
    if (sdk::VehicleController* vehicle = activePlayerVehicle()) {
        vehicle->setEnabled(true);
        vehicle->setEngineSound(true);
    }
}

// Also runs on the release after a full hold. The starter sound stops and the key turns back, but
// the vehicle stays enabled, as nothing here switches it off again.
void EngineStartButton::PointerUp() {
    delayCounter = delay;
    if (Image* fill = filler.get()) fill->setFillAmount(1);
    startTingEngine = false;
    if (AudioSource* sound = engineSound.get()) sound->stop();
    if (Animator* key = engineKeyAnim.get()) key->setTrigger("off");
}

void EngineStartButton::reflect(TypeRegistry& r) {
    r.component<EngineStartButton>("EngineStartButton")
        .field("engineKeyAnim", &EngineStartButton::engineKeyAnim)
        .field("filler", &EngineStartButton::filler)
        .field("engineSound", &EngineStartButton::engineSound)
        .field("startTingEngine", &EngineStartButton::startTingEngine)
        .field("delay", &EngineStartButton::delay)
        .field("delayCounter", &EngineStartButton::delayCounter)
        .field("onComplete", &EngineStartButton::onComplete)
        .operation("PointerDown", &EngineStartButton::PointerDown)
        .operation("PointerUp", &EngineStartButton::PointerUp)
        .operation("OnPlayerVehicles", &EngineStartButton::OnPlayerVehicles);
}

}  // namespace furrow
