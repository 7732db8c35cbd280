#pragma once
// Sums the playing voices into an output buffer. The game thread starts, changes and stops voices;
// the device (an audio thread in the window front end) calls mix() for the next block. Shared
// state sits behind one mutex held only to copy voice settings in or out, never while rendering.
//
// Two clocks meet here. The frame clock (AudioSource, real frame time times pitch) decides when a
// sound starts and ends and what its time reads, the same with or without a device. The mix cursor
// follows the samples actually rendered, so the sound is smooth; the game thread hands the frame
// clock's position to sync() each frame and a cursor that drifted further than `maxDrift` from it
// is moved back.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace furrow {

using VoiceId = std::uint64_t;

struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 0 holds the sound
    bool loop = false;
    bool mute = false;  // silent but still moving
    bool paused = false;
    bool ignoreGlobalVolume = false;
};

class Mixer {
public:
    static constexpr double maxDrift = 0.1;  // seconds

    VoiceId start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double atSeconds = 0);
    void update(VoiceId voice, const VoiceSettings& settings);
    // Pulls the voice's mix cursor to the frame clock's `seconds` when it drifted past maxDrift.
    void sync(VoiceId voice, double seconds);
    // Moves the mix cursor to `seconds` at once.
    void seek(VoiceId voice, double seconds);
    void stop(VoiceId voice);
    void stopAll();
    bool isActive(VoiceId voice) const;
    std::size_t voiceCount() const;
    // The voice's mix cursor in seconds of its clip (-1 when there is no such voice).
    double cursor(VoiceId voice) const;

    float globalVolume() const;
    void setGlobalVolume(float volume);  // clamped to 0..1
    // A suspended mixer is silent and its voices stand still, as when the application loses focus.
    bool suspended() const;
    void setSuspended(bool suspended);

    // The output never goes beyond this: louder sums are turned down by the limiter.
    static constexpr float limiterCeiling = 0.95f;
    // How fast the limiter lets the level back up once a loud passage ends.
    static constexpr float limiterReleaseSeconds = 0.15f;

    // Overwrites `out` with `frames` interleaved frames of `channels` at `rate` Hz: the sum of the
    // voices, each times its volume (and the global volume unless it ignores it). A sum louder
    // than limiterCeiling is turned down at once and let back up over limiterReleaseSeconds, so
    // several loud sounds together never clip; below the ceiling the sum passes unchanged.
    // Mono clips go to every channel; stereo clips to the first two (averaged into one for mono out).
    // Meant for one device thread; a second caller waits for the first.
    void mix(float* out, int frames, int channels, int rate);
    // Moves the voices as mix() would over `frames` frames at `rate` Hz (cursors, loops, ends)
    // without rendering a sample: for a device nobody hears.
    void advance(int frames, int rate);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double cursor = 0;    // in frames of the clip
        bool ended = false;   // a one-off voice whose cursor passed the end; it stays silent
        std::uint64_t seeks = 0;  // bumped by seek(), so a mix in flight does not undo a jump
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float globalVolume_ = 1;
    bool suspended_ = false;
    std::mutex mixMutex_;         // serialises mix() calls; the game thread never takes it
    std::vector<Voice> scratch_;  // mix()'s copy of the voices, under mixMutex_
    float limiterPeak_ = 0;       // the limiter's held peak, under mixMutex_

    // The decoded block of a voice playing a streamed clip, under mixMutex_. Kept across mixes
    // (and reused by later voices once its voice is gone), so a warm mixer does not allocate.
    struct Stream {
        VoiceId voice = 0;  // 0: free
        std::size_t block = 0;
        bool decoded = false;
        std::vector<std::int16_t> samples;
    };
    std::vector<Stream> streams_;
    Stream& streamFor(const Voice& voice);
    static float streamedFrame(Stream& stream, const AudioClip& clip, std::size_t frame);

    void limit(float* out, int frames, int channels, int rate);
};

}  // namespace furrow
