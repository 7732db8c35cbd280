// The world's random source: the same numbers from one seed on every platform, and ranges that
// stay inside their bounds without favouring any value.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

namespace furrow {
namespace {

TEST(RandomTest, MatchesTheReferenceSequenceOfItsGenerator) {
    // The first outputs of PCG32 for seed 42, stream 54, as its reference implementation prints.
    Random r(42, 54);
    const std::array<std::uint32_t, 6> expected{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (std::uint32_t value : expected) EXPECT_EQ(r.next(), value);
}

TEST(RandomTest, RangesArePinnedForASeedAndStayInsideTheirBounds) {
    // Drawn by our own code, so these hold for any standard library.
    Random r(7);
    for (int expected : {3, 9, 4, 2, 8, 5, 1, 2}) EXPECT_EQ(r.range(0, 9), expected);

    struct Case { int lo, hi; };
    for (const Case c : {Case{0, 0}, Case{-3, 3}, Case{5, 6}, Case{INT32_MIN, INT32_MAX}}) {
        for (int i = 0; i < 200; ++i) {
            const int v = r.range(c.lo, c.hi);
            EXPECT_TRUE(v >= c.lo && v <= c.hi) << v << " outside " << c.lo << ".." << c.hi;
        }
    }
    for (int i = 0; i < 200; ++i) {
        const float u = r.unit();
        EXPECT_TRUE(u >= 0.f && u < 1.f) << u;
    }
}

TEST(RandomTest, EveryIndexComesUpAboutEquallyOften) {
    Random r(3);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) ++counts[r.index(3)];
    for (int c : counts) EXPECT_NEAR(c, 10000, 400);
    std::set<std::size_t> seen;
    for (int i = 0; i < 100; ++i) seen.insert(r.index(2));
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace furrow
