/*
 * Drives the rate and colour of dust emitters from the vehicle's speed and the ground it is on.
 * The trigger messages keep `inside_`, one entry per overlapped surface with a count of contacts,
 * and onFrame reads the newest live entry from it every frame.
 */
#include "sdk/vehicle/WheelDust.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "sdk/vehicle/GroundSurface.h"
#include "sdk/vehicle/VehicleController.h"

#include <algorithm>

namespace furrow::sdk {

void WheelDust::onEnabled() { inside_.reserve(4); }

void WheelDust::onDisabled() { inside_.clear(); }

void WheelDust::onTriggerEntered(Collider& other) {
    GroundSurface* surface = other.object().get<GroundSurface>();
    if (!surface) return;
    // One surface has one entry however many colliders touch it. Two entering give a count of 2,
    // so the first one leaving does not end the overlap.
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.surface.get() == surface; });
    if (it != inside_.end()) {
        ++it->contacts;
        return;
    }
    inside_.push_back({surface, 1});
}

void WheelDust::onTriggerLeft(Collider& other) {
    GroundSurface* surface = other.object().get<GroundSurface>();
    if (!surface) return;
    auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& i) { return i.surface.get() == surface; });
    // A leave without a matching entry is ignored, as after onDisabled has emptied the list.
    if (it != inside_.end() && --it->contacts <= 0) inside_.erase(it);
}

const GroundSurface* WheelDust::currentSurface() const {
    // The newest entry is at the back. One whose surface is gone or not live is passed over, and
    // the surface entered before it counts again.
    for (auto it = inside_.rbegin(); it != inside_.rend(); ++it)
        if (const GroundSurface* s = it->surface.get(); s && s->isLive()) return s;
    return nullptr;
}

float WheelDust::groundDust() const {
    const GroundSurface* s = currentSurface();
    return std::clamp(s ? s->dust : openGroundDust, 0.f, 1.f);
}

const VehicleController* WheelDust::vehicle() const {
    // The component's own object comes first, then the ones above it.
    if (const auto* v = get<VehicleController>()) return v;
    return object().getInParents<VehicleController>();
}

float WheelDust::currentRate() const {
    const VehicleController* v = vehicle();
    if (!v) return 0;
    const float speed = v->speed();
    if (speed < minSpeed) return 0;
    // Dust 0.5 at 1.5 per km/h and 20 km/h gives 15 particles per second. A negative `ratePerKmh`
    // counts as 0.
    return groundDust() * std::max(0.f, ratePerKmh) * speed;
}

void WheelDust::onFrame() {
    const float rate = currentRate();
    const GroundSurface* surface = currentSurface();
    for (const Ref<ParticleEffect>& e : emitters) {
        ParticleEffect* fx = e.get();
        if (!fx) continue;
        fx->emissionRate = rate;
        // Off every surface the emitters keep their last colour.
        if (surface) fx->color = surface->color;
        // Playback starts even at rate 0, so later only the rate has to change.
        if (!fx->isPlaying() && fx->isLive()) fx->play();
    }
}

void WheelDust::reflect(TypeRegistry& r) {
    r.component<WheelDust>("WheelDust")
        .field("emitters", &WheelDust::emitters)
        .field("ratePerKmh", &WheelDust::ratePerKmh)
        .field("minSpeed", &WheelDust::minSpeed)
        .field("openGroundDust", &WheelDust::openGroundDust)
        .property("groundDust", &WheelDust::groundDust)
        .property("currentRate", &WheelDust::currentRate);
}

}  // namespace furrow::sdk
