#pragma once
// Steering by tilting the device, used while the control mode is tilt. The platform layer feeds
// the sideways tilt with setValue (-1..1, as the accelerometer's sideways axis reads); within
// `deadZone` it steers straight, beyond it the steering grows by `sensitivity` up to full lock.
#include "engine/core/Component.h"

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {

class TiltControl : public Component {
public:
    float sensitivity = 2;
    float deadZone = 0.05f;
    float tilt = 0;

    void setValue(float sideways);
    float steer() const;

    static void reflect(TypeRegistry& registry);

protected:
    void onDisabled() override;

private:
    void report() const;
};

}  // namespace furrow::sdk
