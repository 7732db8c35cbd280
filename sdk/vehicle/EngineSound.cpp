/*
 * Drives the pitch and volume of an AudioSource from the VehicleController on the same object.
 * Each frame targetLoad() mixes speed and throttle into one number, load_ eases towards it, and
 * both sound values are read off load_. An engine that is not audible stops the source and clears
 * load_, so the next start begins at idle.
 */
#include "sdk/vehicle/EngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdk {

void EngineSound::onCreated() {
    if (!source) source = get<AudioSource>();
}

void EngineSound::onEnabled() {
    if (playerVolume) volumeScale = playerVolume();
}

void EngineSound::onDisabled() {
    if (AudioSource* s = source.get()) s->stop();
}

float EngineSound::targetLoad(const VehicleController& vehicle) const {
    const float share = std::clamp(speedShare, 0.f, 1.f);
    // A top speed of 0 counts as standing still, which avoids the division.
    const float speed = vehicle.maxSpeed > 0 ? std::clamp(vehicle.speed() / vehicle.maxSpeed, 0.f, 1.f) : 0.f;
    const float throttle = vehicle.canControl ? std::clamp(vehicle.combinedInput().throttle, 0.f, 1.f) : 0.f;
    // With a share of 0.7, half speed and full throttle give 0.35 + 0.3 = 0.65.
    return share * speed + (1 - share) * throttle;
}

void EngineSound::onFrame() {
    AudioSource* s = source.get();
    const VehicleController* vehicle = get<VehicleController>();
    if (!s || !vehicle) return;
    if (!vehicle->engineAudible() || !vehicle->enabled()) {
        if (s->isPlaying()) s->stop();
        load_ = 0;
        return;
    }
    // Eases towards the engine's load; real time, so a pause leaves it where it was.
    const float step = 1 - std::exp(-std::max(0.f, response) * time().realDelta());
    // A negative response counts as 0, which makes step 0 and holds the load.
    load_ += (targetLoad(*vehicle) - load_) * step;
    s->loop = true;
    s->pitch = idlePitch + (fullPitch - idlePitch) * load_;
    s->volume = std::clamp((idleVolume + (fullVolume - idleVolume) * load_) * volumeScale, 0.f, 1.f);
    // A paused source is left alone, so this does not undo a pause.
    if (!s->isPlaying() && !s->isPaused()) s->play();
}

void EngineSound::reflect(TypeRegistry& r) {
    r.component<EngineSound>("EngineSound")
        .field("source", &EngineSound::source)
        .field("idlePitch", &EngineSound::idlePitch)
        .field("fullPitch", &EngineSound::fullPitch)
        .field("idleVolume", &EngineSound::idleVolume)
        .field("fullVolume", &EngineSound::fullVolume)
        .field("speedShare", &EngineSound::speedShare)
        .field("volumeScale", &EngineSound::volumeScale)
        .field("response", &EngineSound::response);
}

}  // namespace furrow::sdk
