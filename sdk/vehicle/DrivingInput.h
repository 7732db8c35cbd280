#pragma once
// The keyboard and game controller as the driver of the player's vehicle. At the start of every
// frame, after Input has taken the frame's events (so it must be added to the world after Input),
// it turns the engine's input axes into the vehicle's device input through the vehicle manager.
// Front ends with devices install it; headless runs drive through the controls alone.
//
//
//   throttle  "Vertical" pushed up (w, up arrow, stick forward) or the Input::throttleAxis trigger
//   brake     "Vertical" pulled down (s, down arrow), the Input::brakeAxis trigger or space held; a
//             stopped vehicle reverses on it
//   steer     "Horizontal" (a/d, left/right, stick)
//   nitro     n held
//
// A keyboard has no analogue pedals, so the eased axis (Input::axis) stands in for one.
#include "engine/core/World.h"

namespace furrow::sdk {

struct DrivingCommand {
    float throttle = 0, brake = 0, steer = 0;
    bool nitro = false;
};

class DrivingInput : public WorldSystem {
public:
    // What the devices ask for this frame (zero without an Input service).
    static DrivingCommand read(const World& world);
    void frameStarted(World& world) override;
};

}  // namespace furrow::sdk
