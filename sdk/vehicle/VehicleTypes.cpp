#include "sdk/vehicle/VehicleTypes.h"

#include "sdk/vehicle/DrivingButton.h"
#include "sdk/vehicle/EngineSound.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/NitroReserve.h"
#include "sdk/vehicle/SteeringWheelControl.h"
#include "sdk/vehicle/TiltControl.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"
#include "sdk/vehicle/VehicleWheels.h"

namespace furrow::sdk {

void registerVehicleTypes(TypeRegistry& registry) {
    VehicleController::reflect(registry);
    NitroReserve::reflect(registry);
    EngineSound::reflect(registry);
    DrivingCamera::reflect(registry);
    VehicleManager::reflect(registry);
    DrivingButton::reflect(registry);
    SteeringWheelControl::reflect(registry);
    TiltControl::reflect(registry);
    VehicleWheels::reflect(registry);
}

}  // namespace furrow::sdk
