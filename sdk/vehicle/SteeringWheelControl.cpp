#include "sdk/vehicle/SteeringWheelControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/VehicleManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace furrow::sdk {

void SteeringWheelControl::setValue(float degrees) {
    angle = std::clamp(degrees, -maxAngle, maxAngle);
    report();
}

float SteeringWheelControl::steer() const { return maxAngle > 0 ? std::clamp(angle / maxAngle, -1.f, 1.f) : 0.f; }

void SteeringWheelControl::onFrame() {
    if (held || angle == 0) return;
    const float step = returnSpeed * time().delta();
    angle = angle > 0 ? std::max(0.f, angle - step) : std::min(0.f, angle + step);
    report();
}

void SteeringWheelControl::onDisabled() {
    held = false;
    angle = 0;
    report();
}

void SteeringWheelControl::report() {
    if (VehicleManager* m = VehicleManager::instance()) m->setTouch(TouchChannel::Wheel, steer());
    // The picture turns with it: clockwise on the screen for a right turn.
    object().transform().setLocalRotation(glm::angleAxis(glm::radians(-angle), glm::vec3(0, 0, 1)));
}

void SteeringWheelControl::reflect(TypeRegistry& r) {
    r.component<SteeringWheelControl>("SteeringWheelControl")
        .field("maxAngle", &SteeringWheelControl::maxAngle)
        .field("returnSpeed", &SteeringWheelControl::returnSpeed)
        .field("angle", &SteeringWheelControl::angle)
        .field("held", &SteeringWheelControl::held)
        .property("steer", &SteeringWheelControl::steer)
        .operation("press", &SteeringWheelControl::press)
        .operation("release", &SteeringWheelControl::release)
        .operation("setValue", &SteeringWheelControl::setValue);
}

}  // namespace furrow::sdk
