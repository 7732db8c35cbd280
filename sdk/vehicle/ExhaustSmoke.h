#pragma once
// Puffs from a vehicle's exhaust that follow the throttle: a thin pale trickle at idle, more and
// darker, bigger puffs while the driver accelerates, nothing while the engine is off. It sits on
// the exhaust's ParticleEffect and drives its rate, size and colour (particles keep what they
// were emitted with, so the plume darkens from the pipe up).
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {
class ParticleEffect;
class TypeRegistry;
}  // namespace furrow

namespace furrow::sdk {

class VehicleController;

class ExhaustSmoke : public Component {
public:
    Ref<VehicleController> vehicle;  // none: the nearest one up the hierarchy
    float idleRate = 4;      // particles per second with the engine idling
    float fullRate = 30;     // at full throttle while accelerating
    float idleSize = 0.22f;
    float fullSize = 0.45f;
    Color idleColor{0.62f, 0.62f, 0.62f, 0.45f};
    Color fullColor{0.16f, 0.16f, 0.16f, 0.62f};
    float response = 6;  // how fast the smoke follows the pedal (per second)

    // 0 at idle .. 1 accelerating at full throttle, eased.
    float load() const { return load_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    const VehicleController* driven() const;
    float targetLoad(const VehicleController& v) const;

    float load_ = 0;
};

}  // namespace furrow::sdk
