#pragma once
// The running engine of a vehicle: a looping clip on an AudioSource that plays while the
// VehicleController on the same object is audible (its engine runs and its engine-sound switch
// is on), with a pitch and a volume that rise with the engine's load: how fast the vehicle goes
// against its top speed, and how hard the throttle is pressed.
//
//   load   = speedShare × speed / maxSpeed + (1 − speedShare) × throttle   (0..1)
//   pitch  = idlePitch + (fullPitch − idlePitch) × load
//   volume = (idleVolume + (fullVolume − idleVolume) × load) × volumeScale
//
// volumeScale is the player's sound volume, set by the game: the game sets it on the live engine
// sounds when the volume changes, and one that goes live later reads it from `playerVolume`.
// Muting (global volume 0) silences it like any source that follows the global volume.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {
class AudioSource;
class TypeRegistry;
}  // namespace furrow

namespace furrow::sdk {

class VehicleController;

class EngineSound : public Component {
public:
    Ref<AudioSource> source;  // the source on this object when not set
    float idlePitch = 0.8f, fullPitch = 1.7f;
    float idleVolume = 0.35f, fullVolume = 0.8f;
    float speedShare = 0.7f;
    float volumeScale = 1;
    // How fast the sound follows the engine, per second (a sudden throttle does not jump).
    float response = 6;

    float load() const { return load_; }

    // The player's sound volume, read into volumeScale when an engine sound goes live (none:
    // volumeScale stays as it is). The game sets it once.
    static inline float (*playerVolume)() = nullptr;

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    float targetLoad(const VehicleController& vehicle) const;

    float load_ = 0;
};

}  // namespace furrow::sdk
