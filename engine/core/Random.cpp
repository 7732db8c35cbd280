/*
 * Produces random numbers from a 64-bit state that next() advances one step per draw. The bounded
 * integer draws go through below(), which may take several steps, and unit() takes one. Results
 * depend on the order of calls, so an added draw shifts what later callers get.
 */
#include "engine/core/Random.h"

#include <cassert>
#include <limits>

namespace furrow {

void Random::reseed(std::uint64_t seed, std::uint64_t stream) {
    // The reference PCG32 seeding.
    state_ = 0;
    // The increment must be odd for the full period, and the shift drops the stream's top bit.
    increment_ = (stream << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + increment_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps the left shift at 0 when rot is 0, where a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

std::uint32_t Random::below(std::uint32_t bound) {
    assert(bound > 0 && "a random pick needs a range");
    // Rejects the few values that would favour the low results.
    const std::uint32_t threshold = (0u - bound) % bound;
    // For bound 10 the threshold is 6: draws 0 to 5 are repeated, leaving 4294967290 values, a
    // multiple of 10.
    while (true) {
        const std::uint32_t r = next();
        if (r >= threshold) return r % bound;
    }
}

std::size_t Random::index(std::size_t count) {
    assert(count > 0 && count <= std::numeric_limits<std::uint32_t>::max() && "a random pick needs a list");
    return below(static_cast<std::uint32_t>(count));
}

int Random::range(int lo, int hi) {
    assert(lo <= hi && "an empty random range");
    // Widened to 64 bits because hi - lo can overflow int; the full range wraps to 0.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo) + 1u;
    if (span == 0) return static_cast<int>(next());  // the whole int range
    return static_cast<int>(static_cast<std::int64_t>(lo) + below(span));
}

// 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Random::unit() { return static_cast<float>(next() >> 8) * (1.f / 16777216.f); }

}  // namespace furrow
