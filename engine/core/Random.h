#pragma once
// The random source of a world. The generator (PCG32) and the way ranges are drawn from it are
// ours, not the standard library's distributions, whose results differ between implementations:
// one seed gives the same sequence, and so the same game, on every platform.
#include <cstddef>
#include <cstdint>

namespace furrow {

class Random {
public:
    static constexpr std::uint64_t defaultSeed = 0x853c49e6748fea9bull;
    static constexpr std::uint64_t defaultStream = 0xda3e39cb94b95bdbull;

    explicit Random(std::uint64_t seed = defaultSeed, std::uint64_t stream = defaultStream) { reseed(seed, stream); }
    void reseed(std::uint64_t seed, std::uint64_t stream = defaultStream);

    // The next 32 raw bits.
    std::uint32_t next();
    // Uniform in [0, bound); bound must be above 0. Unbiased.
    std::uint32_t below(std::uint32_t bound);
    // Uniform in 0 .. count - 1; count must be above 0.
    std::size_t index(std::size_t count);
    // Uniform in lo .. hi, both included; lo <= hi.
    int range(int lo, int hi);
    // Uniform in [0, 1).
    float unit();
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t state_ = 0, increment_ = 0;
};

}  // namespace furrow
