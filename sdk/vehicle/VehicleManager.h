#pragma once
// The scene-wide state of the driving package: which vehicle the player drives, which camera
// follows it, and how the on-screen controls steer (the mobile control mode). One lives in each
// gameplay scene; VehicleManager::instance() is the live one.
//
// The on-screen controls and the keyboard or gamepad reach the active player vehicle through it:
// the controls report their values here, and it writes the active vehicle's touch input from
// them according to the control mode; applyDeviceInput writes its device input.
//
// A vehicle or driving camera that goes live while the manager has none (or only one on an
// inactive object) becomes the active one; so does the first one found when the manager itself
// goes live.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {

class DrivingCamera;
class VehicleController;

enum class MobileControlMode { TouchButtons = 0, Tilt = 1, SteeringWheel = 2 };

// What each on-screen control reports.
enum class TouchChannel { Gas, Brake, Left, Right, Nitro, Wheel, Tilt };

class VehicleManager : public Component {
public:
    Ref<VehicleController> activePlayerVehicle;
    Ref<DrivingCamera> activePlayerCamera;
    MobileControlMode controlMode = MobileControlMode::TouchButtons;

    // The live manager, or nullptr.
    static VehicleManager* instance();

    // Makes `vehicle` the one the player drives: the controls move over to it (the old one's
    // touch and device input are cleared) and the active camera follows it.
    void setActivePlayerVehicle(VehicleController* vehicle);
    void setActivePlayerCamera(DrivingCamera* camera);
    void setControlMode(MobileControlMode mode);
    VehicleController* vehicle() const;
    DrivingCamera* camera() const;

    // From the on-screen controls: 0..1 for the pedals and buttons, -1..1 for wheel and tilt.
    void setTouch(TouchChannel channel, float value);
    float touch(TouchChannel channel) const { return touch_[static_cast<int>(channel)]; }
    // From the keyboard or gamepad, every frame.
    void applyDeviceInput(float throttle, float brake, float steer, bool nitro);

    // A vehicle or camera that went live offers itself (see above).
    void offerVehicle(VehicleController& vehicle);
    void offerCamera(DrivingCamera& camera);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override { pushTouch(); }  // picks up a control mode set as a plain field

private:
    void pushTouch();

    float touch_[7] = {};
};

// For the input layer: the keyboard or gamepad axes of this frame, to the active player vehicle
// of the live manager (nothing without one).
void applyDeviceInput(float throttle, float brake, float steer, bool nitro);

}  // namespace furrow::sdk
