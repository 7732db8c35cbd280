#pragma once
// The nitro tank of a vehicle, 0 to 100. The VehicleController on the same object burns it while
// the driver asks for nitro and accelerates, for a higher top speed and a stronger push; it
// refills slowly while the nitro is not asked for.
#include "engine/core/Component.h"

namespace furrow {
class TypeRegistry;
}

namespace furrow::sdk {

class NitroReserve : public Component {
public:
    static constexpr float full = 100;

    float reserve = full;
    float burnPerSecond = 20;
    float refillPerSecond = 5;
    float speedBoost = 15;          // km/h added to the top speed while boosting
    float accelerationBoost = 1.6f;  // acceleration factor while boosting

    // One physics step of `dt` seconds: burns when `wanted` and something is left (and then
    // returns true: the step is boosted); refills only while not wanted.
    bool step(float dt, bool wanted);
    void refill() { reserve = full; }

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow::sdk
