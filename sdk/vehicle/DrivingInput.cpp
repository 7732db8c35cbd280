/*
 * Reads the input axes and keys into a clamped driving command at the start of each frame and
 * passes it to applyDeviceInput(). Without an Input service the command is all zero and is still
 * passed on.
 */
#include "sdk/vehicle/DrivingInput.h"

#include "engine/input/Input.h"
#include "sdk/vehicle/VehicleManager.h"

#include <algorithm>

namespace furrow::sdk {

DrivingCommand DrivingInput::read(const World& world) {
    DrivingCommand c;
    const Input* input = world.service<Input>();
    if (!input) return c;
    const float vertical = input->axis("Vertical");
    c.throttle = std::clamp(std::max(vertical, input->axisRaw(Input::throttleAxis)), 0.f, 1.f);
    // The strongest of the three wins: "Vertical" at -0.6 alone brakes at 0.6.
    c.brake = std::clamp(std::max({-vertical, input->axisRaw(Input::brakeAxis), input->keyHeld("space") ? 1.f : 0.f}),
                         0.f, 1.f);
    c.steer = std::clamp(input->axis("Horizontal"), -1.f, 1.f);
    c.nitro = input->keyHeld("n");
    return c;
}

void DrivingInput::frameStarted(World& world) {
    const DrivingCommand c = read(world);
    applyDeviceInput(c.throttle, c.brake, c.steer, c.nitro);
}

}  // namespace furrow::sdk
