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
    lastPeak_ = 0;
    if (!mixer_ || realSeconds <= 0) return;
    const double wanted = realSeconds * sampleRate_ + owed_;
    const auto frames = static_cast<int>(wanted);
    owed_ = wanted - frames;
    if (frames == 0) return;
    buffer_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
    mixer_->mix(buffer_.data(), frames, channels_, sampleRate_);
    for (float s : buffer_) lastPeak_ = std::max(lastPeak_, std::fabs(s));
    framesMixed_ += frames;
}

}  // namespace furrow
