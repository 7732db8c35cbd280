/*
 * Plays one main clip and a number of overlapping one-shots through the world's mixer. Starting a
 * playback creates a voice and attaches the source to the AudioSystem; from then on advance moves
 * the positions by real time, pushes the current fields to the voices and drops what has ended.
 * The source's own position decides when a clip ends, not the mixer, so timing doesn't depend on
 * the audio device. The pause flag is shared by the main clip and the one-shots.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
// n frames of 1/60 s add up to n/60 s only within rounding.
constexpr double endTolerance = 1e-6;
}

// The flag is static, so the warning comes once for the whole process, not once for each source.
AudioSystem* AudioSource::system() const {
    AudioSystem* s = world().service<AudioSystem>();
    if (!s) {
        static bool warned = false;
        if (!warned) log::warn("AudioSource on '{}': this world has no AudioSystem, so nothing plays", object().path());
        warned = true;
    }
    return s;
}

std::shared_ptr<const AudioClip> AudioSource::findClip(const std::string& name) const {
    AudioSystem* s = system();
    if (!s) return nullptr;
    if (name.empty()) {
        log::warn("AudioSource on '{}': play with no clip set", object().path());
        return nullptr;
    }
    auto found = s->clips().find(name);
    if (!found)
        log::warn("AudioSource on '{}': no clip named \"{}\" (clips are the WAV files of the sounds folder)",
                  object().path(), name);
    return found;
}

VoiceSettings AudioSource::settingsFor(const Playback& p, bool looping) const {
    VoiceSettings s;
    // The product is clamped, so a scale can't lift a voice above full volume: 0.8 * 2 gives 1.
    s.volume = std::clamp(volume * p.volumeScale, 0.f, 1.f);
    s.pitch = std::max(0.f, pitch);
    s.loop = looping;
    s.mute = mute;
    s.paused = paused_;
    s.ignoreGlobalVolume = ignoreGlobalVolume;
    return s;
}

std::optional<AudioSource::Playback> AudioSource::begin(std::shared_ptr<const AudioClip> c, float volumeScale,
                                                         bool looping) {
    AudioSystem* s = system();
    if (!s || !c) return std::nullopt;
    Playback p;
    p.clip = std::move(c);
    p.volumeScale = volumeScale;
    // Marks a start in the middle of a frame, so that the next advance doesn't count that frame's
    // time, which would put the position ahead of the sound.
    p.justStarted = world().inFrame();
    p.voice = s->mixer().start(p.clip, settingsFor(p, looping));
    s->attach(*this);
    return p;
}

void AudioSource::play() {
    // Looked up before anything is stopped: a missing clip leaves the current one playing.
    auto c = findClip(clip);
    if (!c) return;
    if (main_)
        if (AudioSystem* s = system()) s->mixer().stop(main_->voice);
    main_.reset();
    // Cleared before begin, which copies the flag into the new voice's settings. Paused one-shots
    // go on too, from the next advance.
    paused_ = false;
    main_ = begin(std::move(c), 1, loop);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    auto c = findClip(clipName);
    if (!c) return;
    if (auto p = begin(std::move(c), std::max(0.f, volumeScale), false)) oneShots_.push_back(std::move(*p));
}

// Ends all voices and detaches, but leaves the pause flag alone; stop clears it as well.
void AudioSource::release() {
    AudioSystem* s = attached_ ? world().service<AudioSystem>() : nullptr;
    if (s) {
        if (main_) s->mixer().stop(main_->voice);
        for (const Playback& p : oneShots_) s->mixer().stop(p.voice);
        s->detach(*this);
    }
    main_.reset();
    oneShots_.clear();
}

void AudioSource::stop() {
    release();
    paused_ = false;
}

void AudioSource::pause() {
    // With nothing playing there is nothing to pause, and a flag left set would make the next
    // one-shot start paused.
    if (paused_ || (!main_ && oneShots_.empty())) return;
    paused_ = true;
    // Sent at once, so the sound halts without waiting for the next advance.
    if (AudioSystem* s = world().service<AudioSystem>()) {
        if (main_) s->mixer().update(main_->voice, settingsFor(*main_, loop));
        for (const Playback& p : oneShots_) s->mixer().update(p.voice, settingsFor(p, false));
    }
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioSystem* s = world().service<AudioSystem>()) {
        if (main_) s->mixer().update(main_->voice, settingsFor(*main_, loop));
        for (const Playback& p : oneShots_) s->mixer().update(p.voice, settingsFor(p, false));
    }
}

void AudioSource::setTime(float seconds) {
    if (!main_) return;
    // Kept within the clip. At the full length, a clip that doesn't loop ends on the next advance.
    main_->position = std::clamp(static_cast<double>(seconds), 0.0, main_->clip->length());
    if (AudioSystem* s = world().service<AudioSystem>()) s->mixer().seek(main_->voice, main_->position);
}

float AudioSource::clipLength() const { return main_ ? static_cast<float>(main_->clip->length()) : 0.f; }

bool AudioSource::advance(double realSeconds) {
    AudioSystem* s = world().service<AudioSystem>();
    if (!s) return false;
    Mixer& mixer = s->mixer();
    // Position is in clip seconds: at pitch 2, half a real second moves it by one. At pitch 0 it
    // stands still and the clip doesn't end.
    const double step = paused_ ? 0.0 : realSeconds * std::max(0.f, pitch);
    // Moves one playback on; false when it reached its end.
    const auto move = [&](Playback& p, bool looping) {
        if (p.justStarted) p.justStarted = false;
        else p.position += step;
        const double length = p.clip->length();
        // fmod by zero gives NaN, so an empty looping clip falls through to the next branch and
        // ends there.
        if (looping && length > 0) {
            // Keeps the overshoot, so loops don't drift: 2.3 in a 2-second clip becomes 0.3.
            p.position = std::fmod(p.position, length);
        } else if (p.position + endTolerance >= length) {
            mixer.stop(p.voice);
            return false;
        }
        mixer.update(p.voice, settingsFor(p, looping));
        mixer.sync(p.voice, p.position);
        return true;
    };
    if (main_ && !move(*main_, loop)) main_.reset();
    // The test also does the moving. erase_if calls it once for each element, so no one-shot
    // advances twice.
    std::erase_if(oneShots_, [&](Playback& p) { return !move(p, false); });
    // Once everything has ended, a pause must not carry over to the next one-shot.
    if (!main_ && oneShots_.empty()) paused_ = false;
    return main_ || !oneShots_.empty();
}

void AudioSource::onEnabled() {
    if (playOnCreate) play();
}

void AudioSource::onDisabled() { stop(); }

void AudioSource::onDestroyed() { stop(); }

void AudioSource::reflect(TypeRegistry& r) {
    r.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnCreate", &AudioSource::playOnCreate)
        .field("ignoreGlobalVolume", &AudioSource::ignoreGlobalVolume)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("isPaused", &AudioSource::isPaused)
        .property("time", &AudioSource::time, &AudioSource::setTime)
        .operation("play", &AudioSource::play)
        .operation("stop", &AudioSource::stop)
        .operation("pause", &AudioSource::pause)
        .operation("unpause", &AudioSource::unpause)
        .operationWith<void, std::string>("playOneShot",
                                          [](AudioSource& s, const std::string& c) { s.playOneShot(c); })
        .operation("playOneShot", &AudioSource::playOneShot);
}

}  // namespace furrow
