/*
 * Routes the player's controls into one vehicle and makes the enabled manager reachable through a
 * reference shared by the whole module. Reports from the on-screen controls are stored per
 * channel, and pushTouch rebuilds the active vehicle's touch input from that store after each
 * report, change of vehicle or change of mode. Keyboard and gamepad values skip the store and go
 * straight into the vehicle's device input. Without a vehicle, touch values are still stored and
 * device values are dropped.
 */
#include "sdk/vehicle/VehicleManager.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/VehicleController.h"

#include <algorithm>

namespace furrow::sdk {

namespace {
Ref<VehicleManager> current;

// A component on an inactive object counts as missing here, so an offer or a search may replace
// it.
bool usable(const Component* c) { return c && c->object().activeInHierarchy(); }
}  // namespace

VehicleManager* VehicleManager::instance() {
    VehicleManager* m = current.get();
    return m && m->isLive() ? m : nullptr;
}

void VehicleManager::onEnabled() {
    current = this;
    // A vehicle already assigned is kept while its object is active; the search is only a
    // fallback.
    if (!usable(vehicle()))
        if (auto* v = world().findFirst<VehicleController>()) setActivePlayerVehicle(v);
    if (!usable(camera()))
        if (auto* c = world().findFirst<DrivingCamera>()) setActivePlayerCamera(c);
}

void VehicleManager::onDisabled() {
    // If another manager was enabled since, `current` points to that one and has to stay.
    if (current.get() == this) current = nullptr;
}

VehicleController* VehicleManager::vehicle() const { return activePlayerVehicle.get(); }
DrivingCamera* VehicleManager::camera() const { return activePlayerCamera.get(); }

void VehicleManager::setActivePlayerVehicle(VehicleController* v) {
    VehicleController* old = vehicle();
    // The manager writes only to the active vehicle, so without this the old one would drive on
    // with its last pedals. Its held input stays, and setting the same vehicle again clears
    // nothing.
    if (old && old != v) old->input(InputSource::Touch) = old->input(InputSource::Device) = {};
    activePlayerVehicle = v;
    // With a null vehicle the camera keeps the one it had.
    if (DrivingCamera* cam = camera(); cam && v) cam->vehicle = v;
    // Controls still pressed during the switch act on the new vehicle at once.
    pushTouch();
}

void VehicleManager::setActivePlayerCamera(DrivingCamera* c) {
    activePlayerCamera = c;
    // Only fills a gap: a camera that already follows a vehicle keeps it.
    if (c && vehicle() && !c->vehicle) c->vehicle = vehicle();
}

void VehicleManager::setControlMode(MobileControlMode mode) {
    controlMode = mode;
    pushTouch();
}

void VehicleManager::offerVehicle(VehicleController& v) {
    if (!usable(vehicle())) setActivePlayerVehicle(&v);
}

void VehicleManager::offerCamera(DrivingCamera& c) {
    if (!usable(camera())) setActivePlayerCamera(&c);
}

void VehicleManager::setTouch(TouchChannel channel, float value) {
    touch_[static_cast<int>(channel)] = value;
    pushTouch();
}

void VehicleManager::pushTouch() {
    VehicleController* v = vehicle();
    if (!v) return;
    VehicleInput& in = v->input(InputSource::Touch);
    // The nitro button also works as a gas pedal.
    in.throttle = std::clamp(std::max(touch(TouchChannel::Gas), touch(TouchChannel::Nitro)), 0.f, 1.f);
    in.brake = std::clamp(touch(TouchChannel::Brake), 0.f, 1.f);
    in.nitro = touch(TouchChannel::Nitro) > 0;
    switch (controlMode) {
        // Both buttons at 1 give 1 - 1 = 0, straight ahead.
        case MobileControlMode::TouchButtons: in.steer = touch(TouchChannel::Right) - touch(TouchChannel::Left); break;
        case MobileControlMode::Tilt: in.steer = touch(TouchChannel::Tilt); break;
        case MobileControlMode::SteeringWheel: in.steer = touch(TouchChannel::Wheel); break;
    }
    in.steer = std::clamp(in.steer, -1.f, 1.f);
}

void VehicleManager::applyDeviceInput(float throttle, float brake, float steer, bool nitro) {
    VehicleController* v = vehicle();
    if (!v) return;
    VehicleInput& in = v->input(InputSource::Device);
    // Unlike the touch pedals, the device throttle keeps its negative half, which acts as the
    // brake.
    in.throttle = std::clamp(throttle, -1.f, 1.f);
    in.brake = std::clamp(brake, 0.f, 1.f);
    in.steer = std::clamp(steer, -1.f, 1.f);
    in.nitro = nitro;
}

void applyDeviceInput(float throttle, float brake, float steer, bool nitro) {
    if (VehicleManager* m = VehicleManager::instance()) m->applyDeviceInput(throttle, brake, steer, nitro);
}

void VehicleManager::reflect(TypeRegistry& r) {
    // These numbers have to stay equal to the values of the enum in the header.
    r.enumeration<MobileControlMode>("MobileControlMode",
                                     {{"TouchButtons", 0}, {"Tilt", 1}, {"SteeringWheel", 2}});
    r.component<VehicleManager>("VehicleManager")
        .field("activePlayerVehicle", &VehicleManager::activePlayerVehicle)
        .field("activePlayerCamera", &VehicleManager::activePlayerCamera)
        .field("controlMode", &VehicleManager::controlMode)
        .operation("setActivePlayerVehicle", &VehicleManager::setActivePlayerVehicle)
        .operation("setActivePlayerCamera", &VehicleManager::setActivePlayerCamera)
        .operation("setControlMode", &VehicleManager::setControlMode)
        .operation("applyDeviceInput", &VehicleManager::applyDeviceInput);
}

}  // namespace furrow::sdk
