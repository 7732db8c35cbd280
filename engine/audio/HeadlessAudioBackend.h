#pragma once
// The device of a run without sound. By default it moves the mixer's voices on by each frame's
// worth of samples without rendering them, since nobody hears them. A mixing one renders the
// frame into a scratch buffer and keeps it, so tests and scripts can tell what was audible.
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <vector>

namespace furrow {

class HeadlessAudioBackend : public AudioBackend {
public:
    enum class Output { Advance, Mix };

    explicit HeadlessAudioBackend(Output output = Output::Advance, int sampleRate = 44100, int channels = 2)
        : output_(output), sampleRate_(sampleRate), channels_(channels) {}

    bool open(Mixer& mixer) override;
    void close() override { mixer_ = nullptr; }
    void frame(double realSeconds) override;
    std::string name() const override { return "headless"; }
    bool rendersSamples() const override { return output_ == Output::Mix; }

    Output output() const { return output_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // The loudest sample of the last frame's mix (0 when this backend does not mix).
    float lastPeak() const;
    std::int64_t framesMixed() const { return framesMixed_; }

private:
    Output output_;
    int sampleRate_;
    int channels_;
    Mixer* mixer_ = nullptr;
    double owed_ = 0;  // fraction of a sample frame carried to the next frame
    std::int64_t framesMixed_ = 0;
    std::vector<float> buffer_;  // the last frame's mix
};

}  // namespace furrow
