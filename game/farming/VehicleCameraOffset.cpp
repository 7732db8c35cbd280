/*
 * Shifts the driving camera for a while and then undoes part of the shift. The first frame records
 * the baseline distance, StartCameraEffect applies the offsets and schedules rsetOrbitCamera, and
 * that writes the baseline back.
 */
#include "game/farming/VehicleCameraOffset.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/DrivingCamera.h"

namespace furrow {

void VehicleCameraOffset::onFirstFrame() {
    if (!cam) cam = get<sdk::DrivingCamera>();
    if (sdk::DrivingCamera* c = cam.get()) {
        orgOrbit = c->orbitX;
        orgDist = c->distance;
    }
}

void VehicleCameraOffset::StartCameraEffect() {
    sdk::DrivingCamera* c = cam.get();
    if (!c) return;
    orgOrbit = c->orbitX;
    c->orbitX += OffsetPos.x;
    c->orbitY += OffsetPos.y;
    // Based on orgDist, not the current distance, so overlapping effects do not push the camera
    // further: with orgDist 8 and OffsetPos.z 3, two starts both give 11.
    c->distance = orgDist + OffsetPos.z;
    // The string names the operation registered in reflect, so the two must be renamed together.
    callLater("rsetOrbitCamera", delay);
}

void VehicleCameraOffset::rsetOrbitCamera() {
    // Only the distance: the orbit angles keep their offset.
    if (sdk::DrivingCamera* c = cam.get()) c->distance = orgDist;
}

void VehicleCameraOffset::reflect(TypeRegistry& r) {
    r.component<VehicleCameraOffset>("VehicleCameraOffset")
        .field("cam", &VehicleCameraOffset::cam)
        .field("OffsetPos", &VehicleCameraOffset::OffsetPos)
        .field("delay", &VehicleCameraOffset::delay)
        .field("orgOrbit", &VehicleCameraOffset::orgOrbit)
        .field("orgDist", &VehicleCameraOffset::orgDist)
        .operation("StartCameraEffect", &VehicleCameraOffset::StartCameraEffect)
        .operation("rsetOrbitCamera", &VehicleCameraOffset::rsetOrbitCamera);
}

}  // namespace furrow
