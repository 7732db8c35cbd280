#pragma once
// What a driver asks of a vehicle. Each source of input (the on-screen controls, the keyboard or
// gamepad, and a held command from the script console or the autopilot) writes its own copy on
// the vehicle; the vehicle combines them every physics step.
namespace furrow::sdk {

struct VehicleInput {
    float throttle = 0;  // -1..1; below 0 it acts as the brake pedal
    float brake = 0;     // 0..1; when stopped (or already reversing) it reverses
    float steer = 0;     // -1 (left) .. 1 (right)
    bool nitro = false;
};

enum class InputSource { Touch, Device, Held };

}  // namespace furrow::sdk
