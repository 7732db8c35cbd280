/*
 * Ties the nitro button's effects to the reserve of the vehicle the camera follows. Each frame the
 * reserve is reached from camera to target to vehicle, so the gauge changes over when the camera's
 * target does. A low reserve goes through the same mouseUp as letting go of the button, so both
 * endings leave the same state.
 */
#include "game/farming/noscontroller.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "sdk/vehicle/DrivingButton.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/NitroReserve.h"
#include "sdk/vehicle/VehicleController.h"

namespace furrow {

void noscontroller::onCreated() {
    // A camera set in the scene is kept. The search is made once, at creation.
    if (!_mycam) _mycam = world().findFirst<sdk::DrivingCamera>();
}

void noscontroller::onFrame() {
    sdk::DrivingCamera* cam = _mycam.get();
    sdk::VehicleController* vehicle = cam ? cam->target() : nullptr;
    sdk::NitroReserve* nitro = vehicle ? vehicle->nitroReserve() : nullptr;
    if (!nitro) return;
    if (Image* gauge = nosFillImg.get()) gauge->setFillAmount(nitro->reserve / sdk::NitroReserve::full);
    // Tested every frame, not just on crossing the limit: a press at a reserve of 1.5 is undone by
    // the next onFrame that still finds it below 2.
    if (nitro->reserve < releaseBelowReserve) mouseUp();
}

void noscontroller::setFieldOfView(float min, float max) {
    if (sdk::DrivingCamera* cam = _mycam.get()) {
        cam->minFieldOfView = min;
        cam->maxFieldOfView = max;
    }
}

void noscontroller::mouseDown() {
    setFieldOfView(70, 90);
    if (sdk::DrivingButton* gas = _gas.get()) gas->press();
    if (SceneObject* wind = _windeffect.get()) wind->setActive(true);
}

void noscontroller::mouseUp() {
    setFieldOfView(50, 70);
    if (sdk::DrivingButton* gas = _gas.get()) {
        gas->release();
        gas->setValue(0);
    }
    if (SceneObject* wind = _windeffect.get()) wind->setActive(false);
}

void noscontroller::reflect(TypeRegistry& r) {
    r.component<noscontroller>("noscontroller")
        .field("nosFillImg", &noscontroller::nosFillImg)
        .field("_mycam", &noscontroller::_mycam)
        .field("_gas", &noscontroller::_gas)
        .field("_windeffect", &noscontroller::_windeffect)
        .field("nos", &noscontroller::nos)
        .operation("mouseDown", &noscontroller::mouseDown)
        .operation("mouseUp", &noscontroller::mouseUp);
}

}  // namespace furrow
