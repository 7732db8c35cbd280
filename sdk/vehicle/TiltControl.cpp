/*
 * Turns a sideways tilt into steering and sends it to the manager's tilt channel. The tilt is
 * stored before report() runs, because report() works the steering out from it.
 */
#include "sdk/vehicle/TiltControl.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/VehicleManager.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdk {

void TiltControl::setValue(float sideways) {
    tilt = std::clamp(sideways, -1.f, 1.f);
    report();
}

float TiltControl::steer() const {
    // Taking the dead zone off first lets steering grow from 0 without a jump: tilt -0.3 gives
    // -(0.3 - 0.05) × 2 = -0.5.
    const float beyond = std::abs(tilt) - deadZone;
    if (beyond <= 0) return 0;
    return std::clamp(std::copysign(beyond * sensitivity, tilt), -1.f, 1.f);
}

void TiltControl::onDisabled() {
    tilt = 0;
    report();
}

void TiltControl::report() const {
    if (VehicleManager* m = VehicleManager::instance()) m->setTouch(TouchChannel::Tilt, steer());
}

void TiltControl::reflect(TypeRegistry& r) {
    r.component<TiltControl>("TiltControl")
        .field("sensitivity", &TiltControl::sensitivity)
        .field("deadZone", &TiltControl::deadZone)
        .field("tilt", &TiltControl::tilt)
        .property("steer", &TiltControl::steer)
        .operation("setValue", &TiltControl::setValue);
}

}  // namespace furrow::sdk
