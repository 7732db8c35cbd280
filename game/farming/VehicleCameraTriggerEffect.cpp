/*
 * Follows the vehicle manager to its current camera and starts the offset component found on that
 * camera's object.
 */
#include "game/farming/VehicleCameraTriggerEffect.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/VehicleCameraOffset.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/VehicleManager.h"

namespace furrow {

void VehicleCameraTriggerEffect::onTriggerEntered(Collider& other) {
    if (other.object().tag() != tagToDetect) return;
    sdk::VehicleManager* manager = sdk::VehicleManager::instance();
    sdk::DrivingCamera* camera = manager ? manager->camera() : nullptr;
    // If the manager, camera or offset component is missing, entry has no effect. Each matching
    // entry starts another effect, so two entries with OffsetPos.x 15 turn the orbit by 30.
    if (VehicleCameraOffset* offset = camera ? camera->get<VehicleCameraOffset>() : nullptr) offset->StartCameraEffect();
}

void VehicleCameraTriggerEffect::reflect(TypeRegistry& r) {
    r.component<VehicleCameraTriggerEffect>("VehicleCameraTriggerEffect")
        .field("tagToDetect", &VehicleCameraTriggerEffect::tagToDetect);
}

}  // namespace furrow
