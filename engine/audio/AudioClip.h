#pragma once
// A sound in memory: interleaved samples (-1..1), one or two channels, at its own rate. A clip
// holds floats, or 16-bit values (value / 32768) at half the memory, as the long loops do.
// Clips never change once made, so the mixer thread reads them without a lock.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace furrow {

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return compact_.empty() ? samples_.size() : compact_.size(); }
    std::size_t frameCount() const { return sampleCount() / static_cast<std::size_t>(channels_); }
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
    // The samples of a clip made of floats (empty for a 16-bit clip: read sampleAt).
    const std::vector<float>& samples() const { return samples_; }
    bool isCompact() const { return !compact_.empty(); }
    // Interleaved sample `index`, whatever the clip holds.
    float sampleAt(std::size_t index) const {
        return compact_.empty() ? samples_[index] : static_cast<float>(compact_[index]) * (1.f / 32768.f);
    }
    float sample(std::size_t frame, int channel) const {
        return sampleAt(frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel));
    }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
    std::vector<std::int16_t> compact_;
};

}  // namespace furrow
