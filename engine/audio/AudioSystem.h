#pragma once
// Runs the sound of a world: it owns the clip library, the mixer and the backend, and at the end
// of every frame moves each playing AudioSource on by the frame's REAL time times its pitch. Real
// time, not game time: music and button sounds go on while the game is paused (time scale 0), as
// players expect of a pause menu.
//
//   AudioSystem audio;              // headless backend unless one is given
//   audio.clips().loadFolder(assetsDir / "sounds");
//   audio.install(world);           // world.addSystem + world.provide<AudioSystem>
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

#include <memory>
#include <vector>

namespace furrow {

class AudioSource;

class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Hooks into the world's frame and becomes its AudioSystem service; undone by uninstall() or
    // by destruction.
    void install(World& world);
    void uninstall();

    AudioLibrary& clips() { return clips_; }
    Mixer& mixer() { return mixer_; }
    AudioBackend& backend() { return *backend_; }

    // The listener's volume, 0..1, applied to every source that does not ignore it.
    float globalVolume() const { return mixer_.globalVolume(); }
    void setGlobalVolume(float volume) { mixer_.setGlobalVolume(volume); }

    // While suspended (the application lost its focus) nothing is heard and no source moves on.
    bool suspended() const { return mixer_.suspended(); }
    void setSuspended(bool suspended) { mixer_.setSuspended(suspended); }

    // Sources with something playing (or paused).
    std::size_t activeSourceCount() const { return active_.size(); }

    void frameEnded(World& world) override;

private:
    friend class AudioSource;
    void attach(AudioSource& source);
    void detach(AudioSource& source);

    AudioLibrary clips_;
    Mixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    World* world_ = nullptr;
    std::vector<AudioSource*> active_;
};

}  // namespace furrow
