// Frame-time figures of the desktop front end: percentiles over a window of recent frames.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/FrameStats.h"

#include <gtest/gtest.h>

using furrow::sdl::FrameStats;
using furrow::sdl::medianOf;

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

TEST(FrameStats, BudgetGivesMedianAndP95AsMultiplesOfTheBareSwap) {
    FrameStats stats(100);
    EXPECT_EQ(stats.multiple(0.010), 0) << "no baseline, no multiple";
    EXPECT_EQ(stats.budgetReport(), "bare clear-and-swap not measured; frames 0: no frame was shown");
    // 90 frames of 8 ms and 10 of 12.6 ms: the median is 8 ms and the 95th percentile 12.6 ms.
    for (int i = 0; i < 100; ++i) stats.record(i % 10 == 3 ? 0.0126 : 0.008, 40 + i % 2 * 10, 1000 + i % 2 * 500);
    stats.setBaseline(medianOf({0.0021, 0.0019, 0.0050, 0.0020, 0.0021}));
    EXPECT_DOUBLE_EQ(stats.baseline(), 0.0021) << "an odd count takes the middle one, a stall does not count";
    EXPECT_NEAR(stats.multiple(stats.median()), 8.0 / 2.1, 1e-9);
    EXPECT_NEAR(stats.multiple(stats.percentile(95)), 6.0, 1e-9);
    EXPECT_EQ(stats.budgetReport(), "bare clear-and-swap 2.10 ms; frames 100: median 8.00 ms (3.81x), "
                                    "p95 12.60 ms (6.00x); per frame 45 draw calls, 1250 triangles");
    EXPECT_DOUBLE_EQ(medianOf({0.004, 0.001, 0.003, 0.002}), 0.0025) << "an even count takes the mean of the middle two";
    EXPECT_EQ(medianOf({}), 0);

    // With the main thread's processor time measured the report gives its median too; frames
    // without a measurement (0) do not pull it down.
    for (int i = 0; i < 100; ++i) stats.record(0.008, 45, 1250, i < 10 ? 0 : (i % 2 ? 0.003 : 0.0034));
    EXPECT_DOUBLE_EQ(stats.medianMainThread(), 0.0032);
    EXPECT_EQ(stats.budgetReport(), "bare clear-and-swap 2.10 ms; frames 100: median 8.00 ms (3.81x), "
                                    "p95 8.00 ms (3.81x); per frame 45 draw calls, 1250 triangles; "
                                    "main thread 3.20 ms of processor time a frame");
}

}  // namespace
#endif
