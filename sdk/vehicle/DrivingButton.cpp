/*
 * Turns a pressed state into a gradual input from 0 to 1 and sends it to the vehicle manager on
 * the touch channel of the button's role. press() and release() set the goal, onFrame() moves the
 * input toward it, and changes made through the methods go out through report().
 */
#include "sdk/vehicle/DrivingButton.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/VehicleManager.h"

#include <algorithm>

namespace furrow::sdk {

namespace {
TouchChannel channelOf(DrivingButtonRole role) {
    switch (role) {
        case DrivingButtonRole::Gas: return TouchChannel::Gas;
        case DrivingButtonRole::Brake: return TouchChannel::Brake;
        case DrivingButtonRole::Left: return TouchChannel::Left;
        case DrivingButtonRole::Right: return TouchChannel::Right;
        // Leaves the switch for the return below, which also covers a value outside the
        // enumeration.
        case DrivingButtonRole::Nitro: break;
    }
    return TouchChannel::Nitro;
}
}  // namespace

void DrivingButton::press() {
    pressed = true;
    // Without a ramp the input jumps now instead of waiting for the next frame.
    if (sensitivity <= 0) input = 1;
    report();
}

void DrivingButton::release() {
    pressed = false;
    if (sensitivity <= 0) input = 0;
    report();
}

void DrivingButton::setValue(float value) {
    input = std::clamp(value, 0.f, 1.f);
    report();
}

void DrivingButton::onFrame() {
    const float target = pressed ? 1.f : 0.f;
    // An exact comparison is enough, because the min and max below land precisely on the target.
    if (input == target) return;
    const float step = sensitivity > 0 ? sensitivity * time().delta() : 1.f;
    // At sensitivity 5 a 0.02 s frame moves the input by 0.1, so a full press takes about 0.2 s.
    input = input < target ? std::min(target, input + step) : std::max(target, input - step);
    report();
}

void DrivingButton::onDisabled() {
    pressed = false;
    // Drops to 0 at once, without the ramp, and reports it so the manager is told of the release.
    input = 0;
    report();
}

void DrivingButton::report() const {
    // With no manager the value is simply not sent; the button keeps its input.
    if (VehicleManager* m = VehicleManager::instance()) m->setTouch(channelOf(role), input);
}

void DrivingButton::reflect(TypeRegistry& r) {
    r.enumeration<DrivingButtonRole>("DrivingButtonRole",
                                     {{"Gas", 0}, {"Brake", 1}, {"Left", 2}, {"Right", 3}, {"Nitro", 4}});
    r.component<DrivingButton>("DrivingButton")
        .field("role", &DrivingButton::role)
        .field("sensitivity", &DrivingButton::sensitivity)
        .field("pressed", &DrivingButton::pressed)
        .field("input", &DrivingButton::input)
        .operation("press", &DrivingButton::press)
        .operation("release", &DrivingButton::release)
        .operation("setValue", &DrivingButton::setValue);
}

}  // namespace furrow::sdk
