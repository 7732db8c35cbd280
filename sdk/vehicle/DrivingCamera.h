#pragma once
// The third-person camera behind the player's vehicle. After the frame's movement (late frame) it
// moves its object towards the spot `distance` metres behind and `height` metres above the
// vehicle, turned by the orbit angles, looking ahead and `pitchAngle` degrees down; the field of
// view widens from `minFieldOfView` standing to `maxFieldOfView` at the vehicle's top speed.
// It writes `fieldOfView()` into the render camera on the same object while it is enabled, and gives
// that camera its own field of view back when disabled.
//
// Without a vehicle of its own it follows the manager's active player vehicle. The first frame
// it is placed at once; later it follows smoothly (`followSpeed`, per second).
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace furrow {
class TypeRegistry;
class MeshRenderer;
}

namespace furrow::sdk {

class VehicleController;

class DrivingCamera : public Component {
public:
    Ref<VehicleController> vehicle;
    float distance = 7;
    float height = 2.5f;
    float pitchAngle = 8;  // degrees down from the horizontal
    float orbitX = 0;      // degrees around the vehicle (horizontal orbit), 0 behind it
    float orbitY = 0;      // degrees above the vehicle (vertical orbit)
    float minFieldOfView = 50;
    float maxFieldOfView = 70;
    float followSpeed = 6;
    float clearance = 2.5f;  // metres kept clear behind and above what the vehicle draws
    float fieldOfViewSpeed = 3;

    float fieldOfView() const { return fieldOfView_; }
    // The vehicle followed: its own, or the active player vehicle.
    VehicleController* target() const;
    // Puts the camera at its spot at once.
    void snap();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onLateFrame() override;

private:
    void place(float blend, float fovBlend);

    float fieldOfView_ = 50;
    std::optional<float> ownFieldOfView_;  // the camera's own, while this one drives it
    bool placed_ = false;
    // The followed vehicle's drawn extent in its own space (with what it pulls): x how far it
    // reaches behind its origin, y its top. Looked at again twice a second.
    glm::vec2 extent(const VehicleController& v);
    glm::vec2 extent_{0};
    std::vector<MeshRenderer*> parts_;  // extent()'s working list
    const VehicleController* measured_ = nullptr;
    float sinceMeasured_ = 0;
};

}  // namespace furrow::sdk
