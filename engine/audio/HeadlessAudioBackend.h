#pragma once
// Mixes the frame's worth of sound each frame into a scratch buffer and drops it. It keeps the
// loudest sample of the last frame, so tests and scripts can tell that something was audible.
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <vector>

namespace furrow {

class HeadlessAudioBackend : public AudioBackend {
public:
    explicit HeadlessAudioBackend(int sampleRate = 44100, int channels = 2)
        : sampleRate_(sampleRate), channels_(channels) {}

    bool open(Mixer& mixer) override;
    void close() override { mixer_ = nullptr; }
    void frame(double realSeconds) override;
    std::string name() const override { return "headless"; }

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    float lastPeak() const { return lastPeak_; }
    std::int64_t framesMixed() const { return framesMixed_; }

private:
    int sampleRate_;
    int channels_;
    Mixer* mixer_ = nullptr;
    double owed_ = 0;  // fraction of a sample frame carried to the next frame
    float lastPeak_ = 0;
    std::int64_t framesMixed_ = 0;
    std::vector<float> buffer_;
};

}  // namespace furrow
