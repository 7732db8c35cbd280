#pragma once
// The date and time the game sees: the system's UTC clock, moved by an offset that tests and the
// script console set (advance), or frozen at a fixed moment (tests). Dates are written and read
// as "YYYY-MM-DD HH:MM:SS" in UTC, so neither the device's language nor a change of daylight
// saving moves a stored moment. Each world owns one (World::wallClock()).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace furrow {

class WallClock {
public:
    using TimePoint = std::chrono::sys_seconds;

    // Now, to the second.
    TimePoint now() const;
    std::string nowText() const { return format(now()); }

    // Moves the clock by `seconds` (negative moves it back); kept to the millisecond.
    void advance(double seconds);
    // Stops the clock at `moment` (advance still moves it); unfreeze() lets it run again from
    // the system clock with the offset it had.
    void freezeAt(TimePoint moment);
    void unfreeze() { frozen_.reset(); }
    bool frozen() const { return frozen_.has_value(); }
    // Back to the system clock: no offset, not frozen.
    void reset();
    // How far the clock stands from the system clock's now (0 when frozen at it).
    std::chrono::milliseconds offset() const { return offset_; }

    // "YYYY-MM-DD HH:MM:SS", UTC.
    static std::string format(TimePoint moment);
    // The inverse of format; nullopt for anything else (other layouts, impossible dates, text
    // around it). Years 1970 to 9999.
    static std::optional<TimePoint> parse(std::string_view text);

private:
    std::chrono::milliseconds offset_{0};
    std::optional<std::chrono::sys_time<std::chrono::milliseconds>> frozen_;
};

}  // namespace furrow
