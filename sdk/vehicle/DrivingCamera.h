#pragma once
// The third-person camera behind the player's vehicle. After the frame's movement (late frame) it
// moves its object towards the spot `distance` metres behind and `height` metres above the
// vehicle, turned by the orbit angles, looking ahead and `pitchAngle` degrees down; the field of
// view widens from `minFieldOfView` standing to `maxFieldOfView` at the vehicle's top speed.
// It writes `fieldOfView()` into the render camera on the same object while it is enabled, and gives
// that camera its own field of view back when disabled.
//
// What the vehicle draws (with what it tows, measured twice a second in its own space) moves the
// spot: `clearance` metres behind its back and half that over its top, and high enough that the
// middle of the view passes `sightClearance` metres over it, so the ground ahead of the machine
// shows rather than its body. While the game says the vehicle works (setWorking), the spot eases
// `workDistance` further back and `workHeight` higher, framing the lowered tool.
//
// Without a vehicle of its own it follows the manager's active player vehicle. The first frame
// it is placed at once; later it follows smoothly (`followSpeed`, per second) and swings round
// behind a turning vehicle at `turnSpeed` (per second) rather than turning with it.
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
    float turnSpeed = 2.5f;       // how fast the camera swings behind a turning vehicle, per second
    float clearance = 2.5f;       // metres kept clear behind and above what the vehicle draws
    float sightClearance = 0.4f;  // metres the middle of the view passes over the vehicle
    float workDistance = 3;       // added while the vehicle works
    float workHeight = 1.5f;
    float fieldOfViewSpeed = 3;

    float fieldOfView() const { return fieldOfView_; }
    // The vehicle followed: its own, or the active player vehicle.
    VehicleController* target() const;
    // Puts the camera at its spot at once.
    void snap();
    void setWorking(bool working) { working_ = working; }
    bool working() const { return working_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onLateFrame() override;

private:
    void place(bool instant);
    // The height over the vehicle from which the middle of the view clears what it draws, with
    // the camera `back` metres behind it on the ground.
    float sightHeight(float back, float lift) const;
    void measure(const VehicleController& v);

    float fieldOfView_ = 50;
    std::optional<float> ownFieldOfView_;  // the camera's own, while this one drives it
    bool placed_ = false;
    bool working_ = false;
    float work_ = 0;     // 0..1, eased towards working_
    float heading_ = 0;  // radians, eased towards the vehicle's
    // The followed vehicle's drawn extent in its own space (with what it pulls): x how far it
    // reaches behind its origin, y its top; and the corners of its parts.
    glm::vec2 extent_{0};
    std::vector<glm::vec3> corners_;
    std::vector<MeshRenderer*> parts_;  // extent()'s working list
    const VehicleController* measured_ = nullptr;
    float sinceMeasured_ = 0;
};

}  // namespace furrow::sdk
