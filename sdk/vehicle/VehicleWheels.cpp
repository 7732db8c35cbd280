/*
 * Turns the speed and steering of a vehicle into local rotations of its wheels and its steering
 * wheel. Each late frame finds the vehicle through driven, eases `steer_` towards the combined
 * input, advances one angle per wheel in `roll_` and writes the results to the objects. The
 * vehicle itself is only read.
 */
#include "sdk/vehicle/VehicleWheels.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/VehicleController.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace furrow::sdk {

VehicleController* VehicleWheels::driven() const {
    if (VehicleController* v = vehicle.get()) return v;
    return object().getInParents<VehicleController>();
}

float VehicleWheels::rolled(std::size_t wheel) const {
    // An index past the list, or a call before the first late frame with a vehicle, gives 0.
    return wheel < roll_.size() ? glm::degrees(roll_[wheel]) : 0.f;
}

void VehicleWheels::onLateFrame() {
    const VehicleController* v = driven();
    if (!v) return;
    const float dt = world().time().delta();
    // 36 km/h is 10 m/s, so a frame of 0.02 s gives 0.2 m; reversing gives a negative distance and
    // rolls the wheels back.
    const float metres = v->signedSpeed() / 3.6f * dt;
    const float wanted = v->canControl ? std::clamp(v->combinedInput().steer, -1.f, 1.f) : 0.f;
    const float step = steerSpeed * dt;
    // The change is limited to one step, 3 * 0.02 = 0.06 with the default speed, and the last step
    // lands on `wanted` without overshooting.
    steer_ += std::clamp(wanted - steer_, -step, step);

    // The lists are public and may change size; angles already present are kept and new wheels
    // start at 0.
    roll_.resize(wheels.size(), 0.f);
    const glm::quat steerTurn = glm::angleAxis(glm::radians(steerAngle()), glm::vec3(0, 1, 0));
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        SceneObject* wheel = wheels[i].get();
        if (!wheel) continue;
        // A missing, zero or negative radius becomes 0.5 m, which also keeps the division below
        // from dividing by zero.
        const float radius = i < wheelRadii.size() && wheelRadii[i] > 0 ? wheelRadii[i] : 0.5f;
        // Rolling forward brings the top of the wheel forward: a positive turn round +X.
        roll_[i] = std::fmod(roll_[i] + metres / radius, glm::two_pi<float>());
        const glm::quat spin = glm::angleAxis(roll_[i], glm::vec3(1, 0, 0));
        const bool steered = std::any_of(steeredWheels.begin(), steeredWheels.end(),
                                         [&](const Ref<SceneObject>& s) { return s.get() == wheel; });
        // The spin applies first, round the axle, and then the steering turns the result; in the
        // other order the steering axis would roll with the wheel.
        wheel->transform().setLocalRotation(steered ? steerTurn * spin : spin);
    }
    if (SceneObject* s = steeringWheel.get())
        s->transform().setLocalRotation(glm::angleAxis(glm::radians(steer_ * steeringWheelTurn), glm::vec3(0, 1, 0)));
}

void VehicleWheels::reflect(TypeRegistry& r) {
    r.component<VehicleWheels>("VehicleWheels")
        .field("vehicle", &VehicleWheels::vehicle)
        .field("wheels", &VehicleWheels::wheels)
        .field("wheelRadii", &VehicleWheels::wheelRadii)
        .field("steeredWheels", &VehicleWheels::steeredWheels)
        .field("maxSteerAngle", &VehicleWheels::maxSteerAngle)
        .field("steerSpeed", &VehicleWheels::steerSpeed)
        .field("steeringWheel", &VehicleWheels::steeringWheel)
        .field("steeringWheelTurn", &VehicleWheels::steeringWheelTurn);
}

}  // namespace furrow::sdk
