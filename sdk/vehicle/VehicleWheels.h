#pragma once
// Turns the parts of a vehicle's model as it drives, after the frame's movement (late frame):
// every wheel rolls at the vehicle's speed over its radius, the steered ones also turn round
// their upright with the steering (eased, up to `maxSteerAngle` degrees; negative for a machine
// steered by its rear wheels), and the steering wheel in the cab turns round its column (its
// local Y) by `steeringWheelTurn` degrees at full lock.
//
// `wheels` and `wheelRadii` go together, one radius (metres) per wheel. Without a vehicle of its
// own it reads the nearest VehicleController on its object or above it (so an implement's
// wheels roll with the tractor pulling it). Wheel objects hold nothing else that turns:
// their local rotation is written whole.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <vector>

namespace furrow {
class SceneObject;
class TypeRegistry;
}  // namespace furrow

namespace furrow::sdk {

class VehicleController;

class VehicleWheels : public Component {
public:
    Ref<VehicleController> vehicle;
    std::vector<Ref<SceneObject>> wheels;
    std::vector<float> wheelRadii;
    std::vector<Ref<SceneObject>> steeredWheels;  // also among `wheels`
    float maxSteerAngle = 30;
    float steerSpeed = 3;  // how fast the wheels follow the steering (full lock per second x this)
    Ref<SceneObject> steeringWheel;
    float steeringWheelTurn = 270;

    // Degrees: how far the wheels have rolled (wheel `i`), and the steering now.
    float rolled(std::size_t wheel) const;
    float steerAngle() const { return steer_ * maxSteerAngle; }

    static void reflect(TypeRegistry& registry);

protected:
    void onLateFrame() override;

private:
    VehicleController* driven() const;

    std::vector<float> roll_;  // radians, kept within a turn
    float steer_ = 0;          // -1 .. 1, eased towards the input
};

}  // namespace furrow::sdk
