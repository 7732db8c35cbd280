/*
 * Keeps the list of voices and renders or skips through it for a device. mix() copies the voices
 * under the state mutex, renders the copies without it, and then writes the cursors back to voices
 * that nobody moved or stopped meanwhile. advance() does the same movement in place without sound.
 * Both take mixMutex_ before mutex_, and that order must hold everywhere to avoid a deadlock. A
 * voice that ends stays in the list, silent, until stop() or stopAll() removes it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace furrow {

// The caller must hold mutex_, and the pointer is good only until voices_ next grows or shrinks.
Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}
const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

VoiceId Mixer::start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double atSeconds) {
    assert(clip && "a voice needs a clip");
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = nextId_++;
    // Reads the rate before the clip pointer is moved into the voice on the next line.
    v.cursor = std::max(0.0, atSeconds) * clip->sampleRate();
    v.clip = std::move(clip);
    v.settings = settings;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::update(VoiceId id, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->settings = settings;
}

void Mixer::sync(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = find(id);
    if (!v) return;
    const double rate = v->clip->sampleRate();
    const double length = static_cast<double>(v->clip->frameCount());
    double target = seconds * rate;
    double cursor = v->cursor;
    if (v->settings.loop && length > 0) {
        target = std::fmod(target, length);
        // Compare around the loop: 0.01 s after the start is close to 0.01 s before the end.
        double d = std::fabs(cursor - target);
        // The shorter way round the loop. In a 1 s clip at 44100 Hz, cursor 43659 and target 441
        // lie 43218 apart directly but 882 around the end, well inside the 4410 allowed.
        d = std::min(d, length - d);
        if (d <= maxDrift * rate) return;
    } else if (std::fabs(cursor - target) <= maxDrift * rate) {
        return;
    }
    v->cursor = target;
    // Recomputed because the jump can go either way: back into the clip revives an ended voice,
    // past the end silences a one-off.
    v->ended = !v->settings.loop && target >= length;
    // Tells a mix in flight that its own cursor for this voice is out of date.
    ++v->seeks;
}

void Mixer::seek(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        v->cursor = std::max(0.0, seconds) * v->clip->sampleRate();
        // A voice that had played out sounds again after a seek; a target past the end is caught
        // by the next mix.
        v->ended = false;
        ++v->seeks;
    }
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool Mixer::isActive(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

std::size_t Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

double Mixer::cursor(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(id);
    return v ? v->cursor / v->clip->sampleRate() : -1.0;
}

// A peak limiter without look-ahead: the held peak follows any louder frame at once and decays
// over the release time; the gain brings the held peak down to the ceiling.
void Mixer::limit(float* out, int frames, int channels, int rate) {
    // Decay per sample frame. At 44100 Hz the release spans 6615 frames, after which the held peak
    // has dropped to about 37 percent.
    const float release = std::exp(-1.f / (limiterReleaseSeconds * static_cast<float>(rate)));
    for (int f = 0; f < frames; ++f) {
        float* o = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
        float peak = 0;
        // One peak for all channels, so they get the same gain and the stereo balance stays.
        // Values that are not finite are left out, or they would stick in the held peak.
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::isfinite(o[c]) ? std::abs(o[c]) : 0.f);
        limiterPeak_ = std::max(peak, limiterPeak_ * release);
        // A held peak of 1.9 gives a gain of 0.5, which puts that peak exactly at 0.95.
        const float gain = limiterPeak_ > limiterCeiling ? limiterCeiling / limiterPeak_ : 1.f;
        for (int c = 0; c < channels; ++c) o[c] = std::isfinite(o[c]) ? o[c] * gain : 0.f;
    }
}

Mixer::Stream& Mixer::streamFor(const Voice& voice) {
    Stream* free = nullptr;
    for (Stream& s : streams_) {
        if (s.voice == voice.id) return s;
        if (s.voice == 0 && !free) free = &s;
    }
    // The returned reference is good only until another call grows streams_.
    if (!free) free = &streams_.emplace_back();
    free->voice = voice.id;
    // The slot may still hold a block of its former voice, which must not be taken for this one's.
    free->decoded = false;
    free->samples.resize(voice.clip->samplesPerBlock());
    return *free;
}

// Frame `frame` of a streamed (mono) clip: from the voice's decoded block, or a block's first
// frame straight from its header, or else the frame's block is decoded (seeks and loops land on
// a block's start state and decode forward).
float Mixer::streamedFrame(Stream& stream, const AudioClip& clip, std::size_t frame) {
    const std::size_t block = frame / clip.samplesPerBlock();
    const std::size_t within = frame % clip.samplesPerBlock();
    if (!stream.decoded || stream.block != block) {
        // Interpolating from a block's last frame needs the first frame of the next. Taking that
        // from the header keeps the current block decoded; with 505 samples per block, frames 504
        // and 505 would otherwise make the two blocks replace each other.
        if (within == 0) return clip.blockStart(block);
        clip.decodeBlock(block, stream.samples.data());
        stream.block = block;
        stream.decoded = true;
    }
    return static_cast<float>(stream.samples[within]) * (1.f / 32768.f);
}

float Mixer::globalVolume() const {
    std::lock_guard lock(mutex_);
    return globalVolume_;
}

void Mixer::setGlobalVolume(float volume) {
    std::lock_guard lock(mutex_);
    // clamp() would let NaN through, so a value that is not finite counts as full volume.
    globalVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 1.f;
}

bool Mixer::suspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

void Mixer::setSuspended(bool suspended) {
    std::lock_guard lock(mutex_);
    suspended_ = suspended;
}

void Mixer::mix(float* out, int frames, int channels, int rate) {
    assert(out && frames >= 0 && channels > 0 && rate > 0);
    std::lock_guard mixing(mixMutex_);
    // Done before the suspended test, so a suspended mixer still hands the device silence and not
    // old data.
    std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.f);
    float global;
    {
        std::lock_guard lock(mutex_);
        if (suspended_) return;
        // The copies share ownership of their clips, so a voice stopped during the rendering can
        // still be read.
        scratch_.assign(voices_.begin(), voices_.end());  // keeps its capacity: no allocation once warm
        global = globalVolume_;
    }

    for (Voice& v : scratch_) {
        const AudioClip& clip = *v.clip;
        const auto length = static_cast<double>(clip.frameCount());
        const VoiceSettings& s = v.settings;
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device moves 0.5 at pitch 1.
        // A negative pitch counts as 0 and holds the sound.
        const double step = static_cast<double>(clip.sampleRate()) / rate * std::max(0.f, s.pitch);
        if (s.paused || v.ended || length == 0 || step == 0) continue;
        // Zero gain skips only the sample work below; the cursor still moves, so an unmuted voice
        // comes back at the right place.
        const float gain = std::clamp(s.volume, 0.f, 1.f) * (s.ignoreGlobalVolume ? 1.f : global) *
                           (s.mute || !clip.hasSamples() ? 0.f : 1.f);
        const std::size_t last = clip.frameCount() - 1;
        // Silent voices decode nothing. The pointer is used only in this voice's turn, since a
        // later voice may make streams_ reallocate.
        Stream* stream = clip.isStreamed() && gain > 0 ? &streamFor(v) : nullptr;
        for (int f = 0; f < frames; ++f) {
            if (v.cursor >= length) {
                if (!s.loop) {
                    v.ended = true;
                    break;
                }
                // Keeps the fraction so the loop has no jump: with length 100, cursor 100.25
                // becomes 0.25.
                v.cursor = std::fmod(v.cursor, length);
            }
            // Linear interpolation between neighbouring frames; a loop reads its start after its end.
            const auto i0 = static_cast<std::size_t>(v.cursor);
            // A one-off has nothing after its last frame, so it blends that frame with itself.
            const std::size_t i1 = i0 < last ? i0 + 1 : (s.loop ? 0 : last);
            const auto t = static_cast<float>(v.cursor - static_cast<double>(i0));
            float* o = out + static_cast<std::size_t>(f) * static_cast<std::size_t>(channels);
            if (gain > 0) {
                if (stream) {
                    const float a = streamedFrame(*stream, clip, i0);
                    const float x = (a + (streamedFrame(*stream, clip, i1) - a) * t) * gain;
                    for (int c = 0; c < channels; ++c) o[c] += x;
                } else if (clip.channels() == 1) {
                    const float x = (clip.sample(i0, 0) + (clip.sample(i1, 0) - clip.sample(i0, 0)) * t) * gain;
                    for (int c = 0; c < channels; ++c) o[c] += x;
                } else {
                    const float l = (clip.sample(i0, 0) + (clip.sample(i1, 0) - clip.sample(i0, 0)) * t) * gain;
                    const float r = (clip.sample(i0, 1) + (clip.sample(i1, 1) - clip.sample(i0, 1)) * t) * gain;
                    if (channels == 1) {
                        o[0] += (l + r) * 0.5f;
                    } else {
                        o[0] += l;
                        o[1] += r;
                    }
                }
            }
            v.cursor += step;
        }
    }
    // Works on the finished sum; single voices may go over the ceiling. It runs even with no
    // voices, so the held peak keeps decaying.
    limit(out, frames, channels, rate);

    std::lock_guard lock(mutex_);
    for (const Voice& rendered : scratch_) {
        Voice* v = find(rendered.id);
        // Writing back here would undo the game thread's jump or use a voice that is gone.
        if (!v || v->seeks != rendered.seeks) continue;  // stopped or moved while we rendered
        v->cursor = rendered.cursor;
        v->ended = rendered.ended;
    }
    // Free the decoded blocks of voices that are gone.
    for (Stream& st : streams_)
        if (st.voice != 0 && !find(st.voice)) st.voice = 0;
    // Drop the clip references now rather than on the next mix.
    scratch_.clear();
}

void Mixer::advance(int frames, int rate) {
    assert(frames >= 0 && rate > 0);
    // Waits for a running mix(), which would otherwise overwrite these cursors with its own.
    std::lock_guard mixing(mixMutex_);
    std::lock_guard lock(mutex_);
    if (suspended_) return;
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.clip;
        const auto length = static_cast<double>(clip.frameCount());
        const VoiceSettings& s = v.settings;
        const double step = static_cast<double>(clip.sampleRate()) / rate * std::max(0.f, s.pitch);
        if (s.paused || v.ended || length == 0 || step == 0 || frames == 0) continue;
        // As in mix(): a cursor found past the end either wraps (a loop) or ends the voice.
        if (v.cursor >= length) {
            if (!s.loop) {
                v.ended = true;
                continue;
            }
            v.cursor = std::fmod(v.cursor, length);
        }
        // One jump replaces the per-frame steps: 441 frames at step 0.5 move the cursor by 220.5.
        // A loop may pass its end several times in one call, which fmod folds back.
        v.cursor += step * frames;
        if (v.cursor >= length) {
            if (s.loop) v.cursor = std::fmod(v.cursor, length);
            else v.ended = true;
        }
    }
}

}  // namespace furrow
