#pragma once
// An arcade vehicle on flat ground. It drives through the dynamic RigidBody on its object: every
// physics step it turns the combined input into the body's velocity along its forward (+Z) and a
// yaw rate, so the physics moves it and solid colliders stop it.
//
// - Throttle accelerates up to `maxSpeed` (km/h) and never past it; a lower cap set while faster
//   brakes down to it. Brake slows down, and once stopped it reverses up to `maxReverseSpeed`.
//   Without input, rolling resistance brings it to a stop. Sideways slip dies out quickly.
// - Steering turns it at a rate that grows with speed up to `fullSteerSpeed`, reversed when
//   going backwards; a standing vehicle does not turn.
// - While `canControl` is false or the engine is off, input is ignored and it rolls to a stop.
// - While its body is kinematic it is held exactly where it is: its velocities stay zero.
// - Disabling the component parks it: the body's velocities are cleared.
// - With a NitroReserve on the same object, nitro input while accelerating burns the reserve
//   for a higher top speed and stronger acceleration.
#include "engine/core/Component.h"
#include "sdk/vehicle/VehicleInput.h"

namespace furrow {
class RigidBody;
class TypeRegistry;
}  // namespace furrow

namespace furrow::sdk {

class NitroReserve;

class VehicleController : public Component {
public:
    bool canControl = true;      // the driver's input reaches the vehicle
    bool engineRunning = true;
    bool engineSound = true;     // the engine sound sources play while the engine runs
    float maxSpeed = 40;         // km/h
    float maxReverseSpeed = 12;  // km/h
    float acceleration = 4;      // m/s² at full throttle
    float reverseAcceleration = 2.5f;
    float brakeDeceleration = 9;  // m/s² at full brake
    float rollingDeceleration = 1.5f;  // m/s² without input
    float maxYawRate = 50;       // degrees per second at full steer
    float fullSteerSpeed = 12;   // km/h from which steering turns at the full rate
    float grip = 8;              // how fast sideways slip dies out (per second)

    // Current speed in km/h along the vehicle's forward, without sign (reversing reads positive).
    float speed() const;
    // The same with a sign: negative while reversing.
    float signedSpeed() const;

    void startEngine() { engineRunning = true; }
    void stopEngine() { engineRunning = false; }
    void toggleEngine() { engineRunning = !engineRunning; }
    void setEngineRunning(bool running) { engineRunning = running; }
    void setEngineSound(bool on) { engineSound = on; }
    void setCanControl(bool value) { canControl = value; }
    void setMaxSpeed(float kmh) { maxSpeed = kmh; }
    // Whether the engine is heard: running with its sound on.
    bool engineAudible() const { return engineRunning && engineSound; }

    VehicleInput& input(InputSource source);
    const VehicleInput& input(InputSource source) const;
    // What the sources ask together: the strongest throttle and brake, the steering summed.
    VehicleInput combinedInput() const;
    // A command that stays until changed or cleared (script console, autopilot).
    void setHeldInput(float throttle, float brake, float steer);
    void clearHeldInput() { held_ = {}; }

    RigidBody* body() const;
    NitroReserve* nitroReserve() const;
    bool isBoosting() const { return boosting_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onPhysicsStep() override;

private:
    VehicleInput touch_, device_, held_;
    bool boosting_ = false;
};

}  // namespace furrow::sdk
