/*
 * Moves three camera values between the driving camera, the sliders and a saved copy. AssignValue
 * reads the camera into the copy and then into the sliders; the ChangeCamera methods carry slider
 * values to the camera, and RestoreOrgValue writes the copy back. Holding the vehicle is separate
 * from this and needs no camera.
 */
#include "game/farming/VehicleCameraSetting.h"

#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"

namespace furrow {

void VehicleCameraSetting::onFirstFrame() {
    if (!vehicleCamera) vehicleCamera = get<sdk::DrivingCamera>();
    AssignValue();
}

void VehicleCameraSetting::AssignValue() {
    sdk::DrivingCamera* cam = vehicleCamera.get();
    if (!cam) return;
    // All three values are saved before any slider moves, because a slider change writes to the
    // camera; the copy therefore holds what the camera had on entry.
    orgDistance = cam->distance;
    orgHeight = cam->height;
    orgPitch = cam->pitchAngle;
    // Moving a slider reports the change, which writes the same value back into the camera.
    if (Slider* s = distanceSlider.get()) s->setValue(orgDistance);
    if (Slider* s = heightSlider.get()) s->setValue(orgHeight);
    if (Slider* s = pitchSlider.get()) s->setValue(orgPitch);
}

void VehicleCameraSetting::AssignValue(sdk::DrivingCamera* vehicleCame) {
    // A null camera leaves the panel without a target: the saved values and slider positions stay,
    // and later changes or restores do nothing.
    vehicleCamera = vehicleCame;
    AssignValue();
}

void VehicleCameraSetting::ChangeCameraDistance() {
    // Needs both the camera and the slider. The value is written unclamped, so the slider's own
    // range is the only limit applied here.
    if (sdk::DrivingCamera* cam = vehicleCamera.get(); cam && distanceSlider) cam->distance = distanceSlider->value();
}

void VehicleCameraSetting::ChangeCameraHeight() {
    if (sdk::DrivingCamera* cam = vehicleCamera.get(); cam && heightSlider) cam->height = heightSlider->value();
}

void VehicleCameraSetting::ChangeCameraPitch() {
    if (sdk::DrivingCamera* cam = vehicleCamera.get(); cam && pitchSlider) cam->pitchAngle = pitchSlider->value();
}

void VehicleCameraSetting::RestoreOrgValue() {
    sdk::DrivingCamera* cam = vehicleCamera.get();
    if (!cam) return;
    // The sliders are not moved here; calling AssignValue afterwards lines them up with the camera
    // again.
    cam->distance = orgDistance;
    cam->height = orgHeight;
    cam->pitchAngle = orgPitch;
}

void VehicleCameraSetting::holdPlayerVehicle(bool hold) {
    // The vehicle is looked up on each call, so a release acts on whichever one the manager
    // reports at that moment. A missing manager, vehicle or body makes the call do nothing.
    sdk::VehicleManager* manager = sdk::VehicleManager::instance();
    sdk::VehicleController* vehicle = manager ? manager->vehicle() : nullptr;
    // A kinematic body does not respond to forces, so the engine and gravity cannot move it;
    // clearing the flag returns it to the simulation.
    if (RigidBody* body = vehicle ? vehicle->body() : nullptr) body->setKinematic(hold);
}

void VehicleCameraSetting::ShowSetting() { holdPlayerVehicle(true); }
void VehicleCameraSetting::OkSetting() { holdPlayerVehicle(false); }

void VehicleCameraSetting::reflect(TypeRegistry& r) {
    using T = VehicleCameraSetting;
    r.component<T>("VehicleCameraSetting")
        .field("vehicleCamera", &T::vehicleCamera)
        .field("distanceSlider", &T::distanceSlider)
        .field("heightSlider", &T::heightSlider)
        .field("pitchSlider", &T::pitchSlider)
        .field("orgDistance", &T::orgDistance)
        .field("orgHeight", &T::orgHeight)
        .field("orgPitch", &T::orgPitch)
        .operationWith<void>("AssignValue", [](T& self) { self.AssignValue(); })
        .operationWith<void, Ref<sdk::DrivingCamera>>(
            "AssignValue", [](T& self, const Ref<sdk::DrivingCamera>& cam) { self.AssignValue(cam.get()); })
        .operation("ChangeCameraDistance", &T::ChangeCameraDistance)
        .operation("ChangeCameraHeight", &T::ChangeCameraHeight)
        .operation("ChangeCameraPitch", &T::ChangeCameraPitch)
        .operation("RestoreOrgValue", &T::RestoreOrgValue)
        .operation("ShowSetting", &T::ShowSetting)
        .operation("OkSetting", &T::OkSetting);
}

}  // namespace furrow
