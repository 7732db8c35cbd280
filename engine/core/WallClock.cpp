/*
 * Gives the game its current UTC second from one of two sources, a frozen moment or the system
 * clock plus an offset, and converts such seconds to and from fixed-width text. Moving the clock
 * changes the offset and, if there is one, the frozen moment; reading it uses whichever source
 * applies. Both are held in milliseconds and rounded down only on reading, so small moves add up.
 */
#include "engine/core/WallClock.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>

namespace furrow {

using namespace std::chrono;

WallClock::TimePoint WallClock::now() const {
    const sys_time<milliseconds> base = frozen_ ? *frozen_ : time_point_cast<milliseconds>(system_clock::now()) + offset_;
    return floor<seconds>(base);
}

void WallClock::advance(double secondsToMove) {
    if (!std::isfinite(secondsToMove)) return;
    const milliseconds step(static_cast<long long>(std::llround(secondsToMove * 1000.0)));
    // Both values move, so the step still counts once the clock is unfrozen. Three moves of 0.4 s
    // on a clock frozen at second 10 give 11.2 s, which now() reads as 11.
    if (frozen_) *frozen_ += step;
    offset_ += step;
}

void WallClock::freezeAt(TimePoint moment) { frozen_ = time_point_cast<milliseconds>(moment); }

void WallClock::reset() {
    offset_ = milliseconds(0);
    frozen_.reset();
}

std::string WallClock::format(TimePoint moment) {
    const sys_days day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss<seconds> clock(moment - day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), clock.hours().count(),
                       clock.minutes().count(), clock.seconds().count());
}

std::optional<WallClock::TimePoint> WallClock::parse(std::string_view text) {
    // Exactly 19 characters: digits where digits belong, the separators where they belong.
    constexpr std::string_view layout = "dddd-dd-dd dd:dd:dd";
    if (text.size() != layout.size()) return std::nullopt;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const char c = text[i];
        if (layout[i] == 'd' ? (c < '0' || c > '9') : c != layout[i]) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t digits) {
        int n = 0;
        for (std::size_t i = 0; i < digits; ++i) n = n * 10 + (text[at + i] - '0');
        return n;
    };
    const int y = number(0, 4), mo = number(5, 2), d = number(8, 2);
    const int h = number(11, 2), mi = number(14, 2), s = number(17, 2);
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not. Hour 24 and
    // second 60 are refused.
    if (y < 1970 || !date.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return sys_days(date) + hours(h) + minutes(mi) + seconds(s);
}

}  // namespace furrow
