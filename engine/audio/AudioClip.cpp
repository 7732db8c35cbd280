#include "engine/audio/AudioClip.h"

#include <cassert>

namespace furrow {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    assert((channels == 1 || channels == 2) && "clips are mono or stereo");
    assert(sampleRate > 0);
    assert(samples_.size() % static_cast<std::size_t>(channels) == 0 && "a partial frame of samples");
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), compact_(std::move(samples)) {
    assert((channels == 1 || channels == 2) && "clips are mono or stereo");
    assert(sampleRate > 0);
    assert(compact_.size() % static_cast<std::size_t>(channels) == 0 && "a partial frame of samples");
}

}  // namespace furrow
