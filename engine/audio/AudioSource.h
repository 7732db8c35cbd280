#pragma once
// Plays clips from the world's AudioSystem library on an object: one main clip (play, stop, pause,
// loop, seek through `time`) and any number of one-shots over it. Time runs on the frame clock:
// each frame moves the sounds by the real frame time times `pitch`, so a 0.5 s clip at pitch 1
// stops playing after 0.5 s of frames, headless or not. A sound started during a frame starts
// counting at the next one. Becoming not live stops everything; with playOnCreate the main clip
// plays each time the source becomes live.
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

class AudioSystem;

class AudioSource : public Component {
public:
    std::string clip;  // a clip name in the library
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnCreate = false;
    bool ignoreGlobalVolume = false;

    // Plays `clip` from the start (restarting it if it plays).
    void play();
    // Plays a clip once over whatever plays, at volume times `volumeScale`.
    void playOneShot(const std::string& clipName, float volumeScale = 1);
    // Stops the main clip and the one-shots.
    void stop();
    void pause();
    void unpause();

    // Something (the main clip or a one-shot) is playing and not paused.
    bool isPlaying() const { return !paused_ && (main_ || !oneShots_.empty()); }
    bool isPaused() const { return paused_ && (main_ || !oneShots_.empty()); }
    // Seconds into the main clip (0 when it is not playing); setting it seeks.
    float time() const { return main_ ? static_cast<float>(main_->position) : 0.f; }
    void setTime(float seconds);
    // Length of the main clip that plays, in seconds (0 when none).
    float clipLength() const;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    friend class AudioSystem;
    struct Playback {
        std::shared_ptr<const AudioClip> clip;
        VoiceId voice = 0;
        double position = 0;
        float volumeScale = 1;
        bool justStarted = false;  // started during a frame: that frame's time came before it
    };

    AudioSystem* system() const;
    std::shared_ptr<const AudioClip> findClip(const std::string& name) const;
    VoiceSettings settingsFor(const Playback& p, bool looping) const;
    std::optional<Playback> begin(std::shared_ptr<const AudioClip> clip, float volumeScale, bool looping);
    // Moves the sounds on by `realSeconds`; false once nothing plays any more.
    bool advance(double realSeconds);
    void release();

    std::optional<Playback> main_;
    std::vector<Playback> oneShots_;
    bool paused_ = false;
    bool attached_ = false;
};

}  // namespace furrow
