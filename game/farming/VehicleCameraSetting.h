#pragma once
// The camera settings panel: three sliders edit the driving camera's distance, height and pitch.
// The values found when the panel was set up can be written back; while the panel is open the
// player's vehicle is held still.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {

class Slider;
class TypeRegistry;

namespace sdk {
class DrivingCamera;
}

class VehicleCameraSetting : public Component {
public:
    Ref<sdk::DrivingCamera> vehicleCamera;
    Ref<Slider> distanceSlider;
    Ref<Slider> heightSlider;
    Ref<Slider> pitchSlider;
    float orgDistance = 0;
    float orgHeight = 0;
    float orgPitch = 0;

    // Remembers the camera's values and moves the sliders to them.
    void AssignValue();
    void AssignValue(sdk::DrivingCamera* vehicleCame);
    void ChangeCameraDistance();
    void ChangeCameraHeight();
    void ChangeCameraPitch();
    void RestoreOrgValue();
    void ShowSetting();
    void OkSetting();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;

private:
    void holdPlayerVehicle(bool hold);
};

}  // namespace furrow
