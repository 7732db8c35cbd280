// Frame-time figures of the desktop front end: percentiles over a window of recent frames.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/FrameStats.h"

#include <gtest/gtest.h>

using furrow::sdl::FrameStats;

namespace {

struct PercentileCase {
    double p;
    double expectedMs;
};

class FrameStatsPercentile : public ::testing::TestWithParam<PercentileCase> {};

// Frames of 1..100 ms in shuffled order: nearest rank makes the p-th percentile p ms.
TEST_P(FrameStatsPercentile, NearestRankOverTheRecordedFrames) {
    FrameStats stats(100);
    for (int i = 0; i < 100; ++i) stats.record(((i * 37) % 100 + 1) / 1000.0);
    EXPECT_NEAR(stats.percentile(GetParam().p) * 1000, GetParam().expectedMs, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameStatsPercentile,
                         ::testing::Values(PercentileCase{0, 1}, PercentileCase{1, 1}, PercentileCase{50, 50},
                                           PercentileCase{90, 90}, PercentileCase{99, 99}, PercentileCase{99.5, 100},
                                           PercentileCase{100, 100}));

TEST(FrameStats, KeepsOnlyTheLastWindowOfFrames) {
    FrameStats stats(4);
    EXPECT_EQ(stats.median(), 0) << "no frames yet";
    for (double t : {1.0, 1.0, 1.0, 1.0, 0.010, 0.020, 0.030}) stats.record(t);
    EXPECT_EQ(stats.count(), 4u);
    EXPECT_DOUBLE_EQ(stats.worst(), 1.0) << "one of the old frames is still inside the window";
    stats.record(0.040);
    EXPECT_DOUBLE_EQ(stats.worst(), 0.040);
    EXPECT_DOUBLE_EQ(stats.median(), 0.020);
    EXPECT_DOUBLE_EQ(stats.mean(), 0.025);
}

TEST(FrameStats, ReportNamesTheFiguresInMilliseconds) {
    FrameStats stats;
    EXPECT_EQ(stats.report(), "frames 0: no frame was shown");
    for (int i = 0; i < 600; ++i) stats.record(i < 593 ? 0.016 : 0.050);
    EXPECT_EQ(stats.report(),
              "frames 600: median 16.00 ms (62.5 fps), p90 16.00 ms, p99 50.00 ms, worst 50.00 ms, mean 16.40 ms");
}

}  // namespace
#endif
