/*
 * Holds a sound in one of several forms and converts to floats on reading, so callers needn't know
 * which form a clip has. The constructor picks the form, and the frame count and rate give the
 * length even when no samples are kept. Streamed clips are cut into blocks that decode
 * independently, so playback can start at any block without the ones before it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ImaAdpcm.h"

#include <algorithm>
#include <cassert>

namespace furrow {

// The count is read before the vector is moved from, because count_ is declared ahead of samples_
// and members initialise in declaration order. Keep that order in the class.
AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), count_(samples.size()), samples_(std::move(samples)) {
    assert((channels == 1 || channels == 2) && "clips are mono or stereo");
    assert(sampleRate > 0);
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0 && "a partial frame of samples");
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), count_(samples.size()), compact_(std::move(samples)) {
    assert((channels == 1 || channels == 2) && "clips are mono or stereo");
    assert(sampleRate > 0);
    assert(compact_.size() % static_cast<std::size_t>(channels) == 0 && "a partial frame of samples");
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames, AdpcmBlocks blocks)
    : name_(std::move(name)), channels_(1), sampleRate_(sampleRate), count_(frames), streamed_(true), adpcm_(std::move(blocks)) {
    assert(sampleRate > 0);
    // A block has a 4-byte header holding its first sample, then two samples a byte: 256 bytes
    // give at most 252 * 2 + 1 = 505.
    assert(adpcm_.blockAlign >= 5 && adpcm_.samplesPerBlock > 0 && adpcm_.samplesPerBlock <= (adpcm_.blockAlign - 4) * 2 + 1);
    assert((frames + adpcm_.samplesPerBlock - 1) / adpcm_.samplesPerBlock * adpcm_.blockAlign <=
               adpcm_.bytes.size() + adpcm_.blockAlign && "fewer blocks than frames");
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames)
    : name_(std::move(name)), channels_(1), sampleRate_(sampleRate), count_(frames) {
    assert(sampleRate > 0);
}

std::size_t AudioClip::memoryBytes() const {
    // The forms a clip doesn't use are empty and add nothing.
    return samples_.size() * sizeof(float) + compact_.size() * sizeof(std::int16_t) + adpcm_.bytes.size();
}

std::uint32_t AudioClip::decodeBlock(std::size_t block, std::int16_t* out) const {
    assert(streamed_);
    const std::size_t at = block * adpcm_.blockAlign;
    const std::size_t first = block * adpcm_.samplesPerBlock;
    if (at >= adpcm_.bytes.size() || first >= count_) return 0;
    // The last block may be partly used: with 1000 frames and 505 a block, block 1 starts at 505
    // and gives 495.
    const auto wanted = static_cast<std::uint32_t>(std::min<std::size_t>(adpcm_.samplesPerBlock, count_ - first));
    return decodeImaAdpcmBlock(adpcm_.bytes.data() + at, std::min<std::size_t>(adpcm_.blockAlign, adpcm_.bytes.size() - at),
                               wanted, out);
}

float AudioClip::blockStart(std::size_t block) const {
    assert(streamed_);
    const std::uint8_t* b = adpcm_.bytes.data() + block * adpcm_.blockAlign;
    // The header value is little-endian and signed: bytes 00 80 make 0x8000, which is -32768 and
    // scales to -1.
    return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)))) * (1.f / 32768.f);
}

float AudioClip::streamedSampleAt(std::size_t index) const {
    const std::size_t block = index / adpcm_.samplesPerBlock;
    const auto within = static_cast<std::uint32_t>(index % adpcm_.samplesPerBlock);
    if (within == 0) return blockStart(block);
    // Each ADPCM sample builds on the one before, so reaching one means decoding the block from
    // its start up to it.
    std::vector<std::int16_t> part(within + 1);
    const std::size_t at = block * adpcm_.blockAlign;
    decodeImaAdpcmBlock(adpcm_.bytes.data() + at, std::min<std::size_t>(adpcm_.blockAlign, adpcm_.bytes.size() - at), within + 1,
                        part.data());
    return static_cast<float>(part[within]) * (1.f / 32768.f);
}

std::vector<float> AudioClip::decoded() const {
    // A clip that is only a length decodes to that many zeros.
    if (!hasSamples()) return std::vector<float>(count_, 0.f);
    if (!streamed_ && compact_.empty()) return samples_;
    std::vector<float> out(count_);
    if (!streamed_) {
        std::transform(compact_.begin(), compact_.end(), out.begin(), [](std::int16_t v) { return static_cast<float>(v) * (1.f / 32768.f); });
        return out;
    }
    std::vector<std::int16_t> block(adpcm_.samplesPerBlock);
    std::size_t written = 0;
    for (std::size_t b = 0; written < count_; ++b) {
        const std::uint32_t n = decodeBlock(b, block.data());
        assert(n > 0);
        for (std::uint32_t i = 0; i < n; ++i) out[written + i] = static_cast<float>(block[i]) * (1.f / 32768.f);
        written += n;
    }
    return out;
}

}  // namespace furrow
