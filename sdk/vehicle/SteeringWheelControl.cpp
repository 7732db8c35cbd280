#include "sdk/vehicle/SteeringWheelControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Widget.h"
#include "sdk/vehicle/VehicleManager.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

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

float SteeringWheelControl::pointerAngle(const PointerEvent& e) const {
    const Widget* widget = object().get<Widget>();
    const glm::vec2 centre = widget ? widget->centre() : e.pressPosition;
    const glm::vec2 d = e.position - centre;
    // Canvas y grows downwards, so atan2 grows clockwise on the screen: a right turn.
    return glm::degrees(std::atan2(d.y, d.x));
}

void SteeringWheelControl::onDragBegan(const PointerEvent& e) {
    // The drag starts past a threshold from the press; the sweep counts from the press (the
    // event system follows with onDragged for this same move).
    PointerEvent atPress = e;
    atPress.position = e.pressPosition;
    lastPointerAngle_ = pointerAngle(atPress);
    held = true;
}

void SteeringWheelControl::onDragEnded(const PointerEvent&) { held = false; }

void SteeringWheelControl::onDragged(const PointerEvent& e) {
    const float now = pointerAngle(e);
    // The shorter way round from the last direction, so crossing the left side is no jump.
    const float sweep = std::remainder(now - lastPointerAngle_, 360.f);
    lastPointerAngle_ = now;
    setValue(angle + sweep);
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
