#include "sdk/vehicle/NitroReserve.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace furrow::sdk {

bool NitroReserve::step(float dt, bool wanted) {
    if (wanted) {
        // An empty tank does not refill while the nitro is still asked for, so it cannot sputter.
        if (reserve <= 0) return false;
        reserve = std::max(0.f, reserve - burnPerSecond * dt);
        return true;
    }
    reserve = std::min(full, reserve + refillPerSecond * dt);
    return false;
}

void NitroReserve::reflect(TypeRegistry& r) {
    r.component<NitroReserve>("NitroReserve")
        .field("reserve", &NitroReserve::reserve)
        .field("burnPerSecond", &NitroReserve::burnPerSecond)
        .field("refillPerSecond", &NitroReserve::refillPerSecond)
        .field("speedBoost", &NitroReserve::speedBoost)
        .field("accelerationBoost", &NitroReserve::accelerationBoost)
        .operation("refill", &NitroReserve::refill);
}

}  // namespace furrow::sdk
