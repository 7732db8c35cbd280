#pragma once
// The phone's vibrator, through the platform bridge (the desktop bridge writes it to the log).
#include <cstdint>
#include <vector>

namespace furrow {

class TypeRegistry;

class AndroidVibrate {
public:
    static void Vibrate();  // the platform's default length
    static void Vibrate(std::int64_t milliseconds);
    // Vibrates for the "on" spans of `pattern` (off, on, off, on... in milliseconds); `repeat` is
    // the index to loop from, or -1 for once. The bridge takes one length, so the pattern's total
    // "on" time is passed once, and a repeating pattern is played once (a loop would never end
    // without Cancel, which the bridge cannot stop).
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static bool HasVibrator() { return true; }
    static void Cancel();
    static bool isAndroid() { return true; }

    static constexpr int defaultMilliseconds = 400;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
