/*
 * Moves a vehicle by setting its RigidBody's velocity and angular velocity in each physics step.
 * Touch, device and held inputs are stored apart and merged by combinedInput(); onPhysicsStep()
 * then settles the nitro, changes the forward speed, lets sideways motion fade and derives the
 * turn from the new speed. Speeds are km/h in the fields and the public getters but m/s inside the
 * step. Enabling offers the vehicle to the manager, and disabling stops the body.
 */
#include "sdk/vehicle/VehicleController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/NitroReserve.h"
#include "sdk/vehicle/VehicleManager.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdk {

namespace {
constexpr float kmh = 1 / 3.6f;  // km/h in m/s
// Below this (m/s) the vehicle counts as standing: braking turns into reversing.
constexpr float standing = 0.05f;

// Moves by at most step and stops at the target, so it cannot overshoot.
float towards(float value, float target, float step) {
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
}  // namespace

RigidBody* VehicleController::body() const { return get<RigidBody>(); }
NitroReserve* VehicleController::nitroReserve() const { return get<NitroReserve>(); }

float VehicleController::signedSpeed() const {
    const RigidBody* b = body();
    if (!b) return 0;
    // Only motion along the forward axis counts, so sideways slip reads as 0 and reversing as
    // negative; 10 m/s ahead gives 36.
    return glm::dot(b->velocity, object().transform().forward()) * 3.6f;
}

float VehicleController::speed() const { return std::abs(signedSpeed()); }

VehicleInput& VehicleController::input(InputSource source) {
    switch (source) {
        case InputSource::Touch: return touch_;
        case InputSource::Device: return device_;
        case InputSource::Held: break;
    }
    return held_;
}

const VehicleInput& VehicleController::input(InputSource source) const {
    // The cast is harmless to a const object because the other overload only picks a member and
    // changes nothing.
    return const_cast<VehicleController*>(this)->input(source);
}

VehicleInput VehicleController::combinedInput() const {
    VehicleInput out;
    float forward = 0, backward = 0;
    // Pedals take the strongest source, while steering adds up, so full left on one source and
    // full right on another cancel out.
    for (const VehicleInput* in : {&touch_, &device_, &held_}) {
        forward = std::max(forward, std::clamp(in->throttle, 0.f, 1.f));
        backward = std::max(backward, std::clamp(-in->throttle, 0.f, 1.f));
        out.brake = std::max(out.brake, std::clamp(in->brake, 0.f, 1.f));
        out.steer += in->steer;
        out.nitro = out.nitro || in->nitro;
    }
    // Any forward throttle beats any backward one: 0.2 from one source and -1 from another gives
    // 0.2.
    out.throttle = forward > 0 ? forward : -backward;
    out.steer = std::clamp(out.steer, -1.f, 1.f);
    return out;
}

void VehicleController::setHeldInput(float throttle, float brake, float steer) {
    // Only throttle, brake and steer are replaced; the held nitro flag stays as it was.
    held_.throttle = std::clamp(throttle, -1.f, 1.f);
    held_.brake = std::clamp(brake, 0.f, 1.f);
    held_.steer = std::clamp(steer, -1.f, 1.f);
}

void VehicleController::onEnabled() {
    if (VehicleManager* manager = VehicleManager::instance()) manager->offerVehicle(*this);
}

void VehicleController::onDisabled() {
    boosting_ = false;
    if (RigidBody* b = body()) b->velocity = b->angularVelocity = glm::vec3(0);
}

void VehicleController::onPhysicsStep() {
    RigidBody* b = body();
    if (!b) return;
    if (b->isKinematic) {
        // Held: nothing may move it, not even what is left of its velocity.
        b->velocity = b->angularVelocity = glm::vec3(0);
        boosting_ = false;
        return;
    }
    const float dt = time().delta();
    const Transform& t = object().transform();
    const glm::vec3 forward = t.forward();
    const glm::vec3 up = t.up();

    VehicleInput in;
    if (canControl && engineRunning) in = combinedInput();
    const float throttle = std::max(in.throttle, 0.f);
    // Backward throttle acts as a brake, so both follow the same path to stopping and then
    // reversing.
    const float brake = std::max(in.brake, std::max(-in.throttle, 0.f));

    NitroReserve* nitro = nitroReserve();
    // Called even when no boost is wanted, because the same step refills the tank. A true result
    // also proves nitro is not null for the lines below.
    boosting_ = nitro && nitro->step(dt, in.nitro && throttle > 0);
    // A top speed of 36 km/h with the default boost of 15 becomes 51 km/h, about 14.2 m/s.
    const float top = (maxSpeed + (boosting_ ? nitro->speedBoost : 0.f)) * kmh;
    const float reverseTop = maxReverseSpeed * kmh;
    const float push = acceleration * (boosting_ ? nitro->accelerationBoost : 1.f);

    float vf = glm::dot(b->velocity, forward);
    // Everything that is not forward motion, including any vertical part.
    const glm::vec3 slip = b->velocity - forward * vf;

    // Braking wins over throttle while rolling forward. It ends at exactly 0, so reversing can
    // begin no sooner than the next step.
    if (brake > 0 && vf > standing) {
        vf = std::max(0.f, vf - brakeDeceleration * brake * dt);
    } else if (brake > 0 && throttle <= 0) {
        // The check leaves a vehicle already reversing faster than the cap to the gradual slowing
        // below, instead of snapping it to the cap.
        if (vf > -reverseTop) vf = std::max(-reverseTop, vf - reverseAcceleration * brake * dt);
    } else if (throttle > 0 && vf < -standing) {
        vf = std::min(0.f, vf + brakeDeceleration * throttle * dt);  // throttle first stops the reversing
    } else if (throttle > 0) {
        // Likewise, a speed above the cap, as when a boost ends, is not cut at once.
        if (vf < top) vf = std::min(top, vf + push * throttle * dt);
    } else {
        vf = towards(vf, 0, rollingDeceleration * dt);
    }
    // A cap lowered below the current speed brakes down to it.
    if (vf > top) vf = std::max(top, vf - brakeDeceleration * dt);
    if (vf < -reverseTop) vf = std::min(-reverseTop, vf + brakeDeceleration * dt);

    // The forward part is kept whole while the slip decays exponentially; a higher grip removes it
    // sooner, and a grip of 0 keeps it.
    b->velocity = forward * vf + slip * std::exp(-grip * dt);

    // A standing vehicle cannot turn, and full steering comes at fullSteerSpeed. The tiny floor
    // avoids dividing by zero when that is 0.
    const float steerScale = std::clamp(std::abs(vf) / std::max(fullSteerSpeed * kmh, 1e-3f), 0.f, 1.f);
    // The sign flips in reverse, so the same steering swings the vehicle the other way, as with a
    // car's front wheels.
    const float yaw = glm::radians(maxYawRate) * in.steer * steerScale * (vf < 0 ? -1.f : 1.f);
    b->angularVelocity = up * yaw;
}

// Speed, signed speed and boosting are registered with getters alone, since they are results of
// the physics step and the body's motion.
void VehicleController::reflect(TypeRegistry& r) {
    r.component<VehicleController>("VehicleController")
        .field("canControl", &VehicleController::canControl)
        .field("engineRunning", &VehicleController::engineRunning)
        .field("engineSound", &VehicleController::engineSound)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("acceleration", &VehicleController::acceleration)
        .field("reverseAcceleration", &VehicleController::reverseAcceleration)
        .field("brakeDeceleration", &VehicleController::brakeDeceleration)
        .field("rollingDeceleration", &VehicleController::rollingDeceleration)
        .field("maxYawRate", &VehicleController::maxYawRate)
        .field("fullSteerSpeed", &VehicleController::fullSteerSpeed)
        .field("grip", &VehicleController::grip)
        .property("speed", &VehicleController::speed)
        .property("signedSpeed", &VehicleController::signedSpeed)
        .property("boosting", &VehicleController::isBoosting)
        .operation("startEngine", &VehicleController::startEngine)
        .operation("stopEngine", &VehicleController::stopEngine)
        .operation("toggleEngine", &VehicleController::toggleEngine)
        .operation("setEngineRunning", &VehicleController::setEngineRunning)
        .operation("setEngineSound", &VehicleController::setEngineSound)
        .operation("setCanControl", &VehicleController::setCanControl)
        .operation("setMaxSpeed", &VehicleController::setMaxSpeed)
        .operation("setHeldInput", &VehicleController::setHeldInput)
        .operation("clearHeldInput", &VehicleController::clearHeldInput);
}

}  // namespace furrow::sdk
