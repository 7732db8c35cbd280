#pragma once
// A sound in memory: interleaved samples (-1..1), one or two channels, at its own rate. A clip
// holds floats, or 16-bit values (value / 32768) at half the memory, or mono IMA ADPCM blocks
// (the long loops: a quarter of 16-bit) decoded block by block as they are played.
// Clips never change once made, so the mixer thread reads them without a lock.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace furrow {

// Checked IMA ADPCM blocks (see ImaAdpcm.h), as a streamed clip keeps them.
struct AdpcmBlocks {
    std::vector<std::uint8_t> bytes;
    std::uint32_t blockAlign = 0;
    std::uint32_t samplesPerBlock = 0;
};

class AudioClip {
public:
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);
    // A mono clip of `frames` frames kept compressed; `blocks` holds at least that many.
    AudioClip(std::string name, int sampleRate, std::size_t frames, AdpcmBlocks blocks);
    // A mono clip of `frames` frames without samples: its length for a run that renders no sound.
    AudioClip(std::string name, int sampleRate, std::size_t frames);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return count_; }
    std::size_t frameCount() const { return count_ / static_cast<std::size_t>(channels_); }
    double length() const { return static_cast<double>(frameCount()) / sampleRate_; }
    // The samples of a clip made of floats (empty otherwise: read sampleAt or decoded).
    const std::vector<float>& samples() const { return samples_; }
    bool isCompact() const { return !compact_.empty(); }
    bool isStreamed() const { return streamed_; }
    // False for a clip that is only a length (it plays silent).
    bool hasSamples() const { return count_ == 0 || memoryBytes() > 0; }
    // Bytes the clip's samples take in memory.
    std::size_t memoryBytes() const;

    // Interleaved sample `index`, whatever the clip holds (a streamed clip decodes part of a block
    // for it: read a whole one with decodeBlock).
    float sampleAt(std::size_t index) const {
        if (streamed_) return streamedSampleAt(index);
        return compact_.empty() ? samples_[index] : static_cast<float>(compact_[index]) * (1.f / 32768.f);
    }
    float sample(std::size_t frame, int channel) const {
        return sampleAt(frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel));
    }
    // Every sample as floats.
    std::vector<float> decoded() const;

    // A streamed clip's blocks: frame f is sample f % samplesPerBlock() of block f / samplesPerBlock().
    std::uint32_t samplesPerBlock() const { return adpcm_.samplesPerBlock; }
    // Decodes block `block` into `out` (room for samplesPerBlock() values); returns how many of
    // the clip's frames it holds (the last block may hold fewer).
    std::uint32_t decodeBlock(std::size_t block, std::int16_t* out) const;
    // The first sample of a block, read from its header without decoding.
    float blockStart(std::size_t block) const;

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::size_t count_ = 0;
    bool streamed_ = false;
    std::vector<float> samples_;
    std::vector<std::int16_t> compact_;
    AdpcmBlocks adpcm_;

    float streamedSampleAt(std::size_t index) const;
};

}  // namespace furrow
