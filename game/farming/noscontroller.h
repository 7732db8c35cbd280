#pragma once
// The nitro button. Held, it widens the camera's field of view, presses the gas pedal and shows
// the wind effect; released (or once the nitro reserve runs below 2) it undoes all three. The
// gauge shows the followed vehicle's reserve.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {

class Image;
class TypeRegistry;

namespace sdk {
class DrivingButton;
class DrivingCamera;
}  // namespace sdk

class noscontroller : public Component {
public:
    static constexpr float releaseBelowReserve = 2;

    Ref<Image> nosFillImg;               // nitro gauge
    Ref<sdk::DrivingCamera> _mycam;      // the first driving camera in the scene when not set
    Ref<sdk::DrivingButton> _gas;        // the on-screen gas pedal
    Ref<SceneObject> _windeffect;        // shown while the nitro is used
    bool nos = false;                    // declared for scenes; not used

    void mouseDown();
    void mouseUp();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onFrame() override;

private:
    void setFieldOfView(float min, float max);
};

}  // namespace furrow
