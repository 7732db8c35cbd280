/*
 * Hands one registry to the reflect method of each type in the driving package, so that a single
 * call makes them all known.
 */
#include "sdk/vehicle/VehicleTypes.h"

#include "sdk/vehicle/DrivingButton.h"
#include "sdk/vehicle/EngineSound.h"
#include "sdk/vehicle/ExhaustSmoke.h"
#include "sdk/vehicle/GroundSurface.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/NitroReserve.h"
#include "sdk/vehicle/SteeringWheelControl.h"
#include "sdk/vehicle/TiltControl.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"
#include "sdk/vehicle/VehicleWheels.h"
#include "sdk/vehicle/WheelDust.h"

namespace furrow::sdk {

// A new component type of the package needs its include above and its own line here.
void registerVehicleTypes(TypeRegistry& registry) {
    VehicleController::reflect(registry);
    NitroReserve::reflect(registry);
    EngineSound::reflect(registry);
    DrivingCamera::reflect(registry);
    // This also registers MobileControlMode, ahead of the manager's controlMode field that uses
    // it.
    VehicleManager::reflect(registry);
    DrivingButton::reflect(registry);
    SteeringWheelControl::reflect(registry);
    TiltControl::reflect(registry);
    VehicleWheels::reflect(registry);
    GroundSurface::reflect(registry);
    WheelDust::reflect(registry);
    ExhaustSmoke::reflect(registry);
}

}  // namespace furrow::sdk
