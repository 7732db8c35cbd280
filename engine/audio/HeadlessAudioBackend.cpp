/*
 * Turns real frame time into whole sample frames and has the mixer render them or just move past
 * them. open() must come first; without a mixer, frame() only empties the buffer.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace furrow {

bool HeadlessAudioBackend::open(Mixer& mixer) {
    mixer_ = &mixer;
    owed_ = 0;
    return true;
}

void HeadlessAudioBackend::frame(double realSeconds) {
    buffer_.clear();
    if (!mixer_ || realSeconds <= 0) return;
    // At 44100 Hz a frame of 1/144 s is worth 306.25: three frames take 306 and the fourth 307.
    const double wanted = realSeconds * sampleRate_ + owed_;
    const auto frames = static_cast<int>(wanted);
    owed_ = wanted - frames;
    if (frames == 0) return;
    if (output_ == Output::Mix) {
        buffer_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
        mixer_->mix(buffer_.data(), frames, channels_, sampleRate_);
    } else {
        mixer_->advance(frames, sampleRate_);
    }
    framesMixed_ += frames;
}

float HeadlessAudioBackend::lastPeak() const {
    float peak = 0;
    for (float s : buffer_) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace furrow
