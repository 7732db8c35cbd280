// The wall clock the daily reward reads: its stored format both ways, refusals, and moving it.
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

namespace furrow {
namespace {

using namespace std::chrono;

TEST(WallClockTest, FormatsAndParsesUtcBothWays) {
    const WallClock::TimePoint moment = sys_days(year(2026) / 3 / 29) + hours(1) + minutes(2) + seconds(3);
    EXPECT_EQ(WallClock::format(moment), "2026-03-29 01:02:03");
    EXPECT_EQ(WallClock::parse("2026-03-29 01:02:03"), moment);
    // 2028 is a leap year, so the 29th of February is accepted here, while the refusals below
    // include the same day in 2027.
    EXPECT_EQ(WallClock::parse("2028-02-29 23:59:59"), sys_days(year(2028) / 2 / 29) + hours(23) + minutes(59) + seconds(59));
}

// Parsing is strict: besides other layouts it refuses days and times that do not exist, a moment
// before 1970 and a space at either end. The last text begins with a full-width digit, which is
// not the ASCII "2".
TEST(WallClockTest, RefusesWhatItDoesNotWrite) {
    for (const char* text : {"", "29/03/2026 01:02:03", "3/29/2026 1:02:03 AM", "2026-03-29T01:02:03", "2026-03-29 01:02",
                             "2026-02-30 00:00:00", "2027-02-29 00:00:00", "2026-13-01 00:00:00", "2026-01-01 24:00:00",
                             "2026-01-01 00:60:00", "1969-12-31 23:59:59", " 2026-03-29 01:02:03", "2026-03-29 01:02:03 ",
                             "２026-03-29 01:02:03"})
        EXPECT_FALSE(WallClock::parse(text)) << text;
}

TEST(WallClockTest, AdvanceMovesAFrozenOrRunningClockBothWays) {
    WallClock clock;
    const WallClock::TimePoint start = *WallClock::parse("2026-10-25 00:30:00");  // a daylight-saving night in Europe
    clock.freezeAt(start);
    clock.advance(3 * 3600);
    EXPECT_EQ(clock.nowText(), "2026-10-25 03:30:00") << "UTC knows no daylight saving";
    // Going back a day and half a second gives 03:29:59.5, and the text drops the fraction instead
    // of rounding it up.
    clock.advance(-86400.5);
    EXPECT_EQ(clock.nowText(), "2026-10-24 03:29:59");

    WallClock running;
    const auto before = running.now();
    running.advance(48 * 3600);
    // A running clock keeps ticking between the two readings, so the difference is checked as a
    // range, with a minute allowed for a slow machine.
    EXPECT_GE(running.now() - before, hours(48));
    EXPECT_LT(running.now() - before, hours(48) + minutes(1));
    running.reset();
    EXPECT_EQ(running.offset(), milliseconds(0));
}

}  // namespace
}  // namespace furrow
