/*
 * Maps the engine's load to the emission rate, size and colour of the ParticleEffect on the same
 * object. Each frame driven() finds the vehicle, targetLoad() turns its throttle into a goal, and
 * load_ eases towards that goal before the three values are blended from it. A stopped engine or
 * disabled controller stops the effect and clears load_, so smoke starts again from idle.
 */
#include "sdk/vehicle/ExhaustSmoke.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "sdk/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdk {

namespace {
float mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void ExhaustSmoke::onEnabled() { load_ = 0; }

const VehicleController* ExhaustSmoke::driven() const {
    if (const VehicleController* v = vehicle.get()) return v;
    return object().getInParents<VehicleController>();
}

float ExhaustSmoke::targetLoad(const VehicleController& v) const {
    // Without control the goal is 0, so the smoke eases back to its idle trickle instead of
    // stopping.
    if (!v.canControl) return 0;
    const float throttle = std::clamp(v.combinedInput().throttle, 0.f, 1.f);
    // Holding the pedal at top speed works the engine less than pulling away.
    const bool atTop = v.maxSpeed > 0 && v.speed() >= v.maxSpeed * 0.97f;
    // A full pedal from 97% of top speed onwards gives 0.4, which at the default rates means 4 +
    // 26 × 0.4 = 14.4 particles per second.
    return atTop ? throttle * 0.4f : throttle;
}

void ExhaustSmoke::onFrame() {
    ParticleEffect* fx = get<ParticleEffect>();
    const VehicleController* v = driven();
    if (!fx || !v) return;
    if (!v->engineRunning || !v->enabled()) {
        load_ = 0;
        if (fx->isPlaying()) fx->stop();
        return;
    }
    // At a response of 0 or below the step is 0 and the load stays put.
    const float step = 1 - std::exp(-std::max(0.f, response) * time().delta());
    load_ += (targetLoad(*v) - load_) * step;
    fx->emissionRate = mix(idleRate, fullRate, load_);
    fx->startSize = mix(idleSize, fullSize, load_);
    fx->color = {mix(idleColor.r, fullColor.r, load_), mix(idleColor.g, fullColor.g, load_),
                 mix(idleColor.b, fullColor.b, load_), mix(idleColor.a, fullColor.a, load_)};
    if (!fx->isPlaying()) fx->play();
}

void ExhaustSmoke::reflect(TypeRegistry& r) {
    r.component<ExhaustSmoke>("ExhaustSmoke")
        .field("vehicle", &ExhaustSmoke::vehicle)
        .field("idleRate", &ExhaustSmoke::idleRate)
        .field("fullRate", &ExhaustSmoke::fullRate)
        .field("idleSize", &ExhaustSmoke::idleSize)
        .field("fullSize", &ExhaustSmoke::fullSize)
        .field("idleColor", &ExhaustSmoke::idleColor)
        .field("fullColor", &ExhaustSmoke::fullColor)
        .field("response", &ExhaustSmoke::response)
        .property("load", &ExhaustSmoke::load);
}

}  // namespace furrow::sdk
