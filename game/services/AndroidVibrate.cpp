/*
 * Turns vibration requests into one length in milliseconds and hands it to the platform bridge
 * that ToastHelper holds. Each Vibrate overload ends in vibrateFor, which logs the length when no
 * bridge is attached.
 */
#include "game/services/AndroidVibrate.h"

#include "engine/app/PlatformBridge.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/services/ToastHelper.h"

#include <algorithm>
#include <limits>

namespace furrow {

namespace {
// The bridge takes an int, so the 64-bit length is clamped first: -5 becomes 0, and a length above
// the int maximum becomes that maximum.
void vibrateFor(std::int64_t milliseconds) {
    const auto ms = static_cast<int>(std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<int>::max()));
    if (PlatformBridge* bridge = ToastHelper::attached()) bridge->vibrate(ms);
    else log::info("vibrate {} ms", ms);
}
}  // namespace

void AndroidVibrate::Vibrate() { vibrateFor(defaultMilliseconds); }
void AndroidVibrate::Vibrate(std::int64_t milliseconds) { vibrateFor(milliseconds); }

void AndroidVibrate::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    std::int64_t on = 0;
    // Odd indexes are the "on" spans: {0, 100, 50, 200} gives 100 + 200 = 300 ms. A negative span
    // counts as 0, and an empty pattern gives 0.
    for (std::size_t i = 1; i < pattern.size(); i += 2) on += std::max<std::int64_t>(0, pattern[i]);
    if (repeat >= 0) log::info("vibration pattern repeating from {}: played once", repeat);
    vibrateFor(on);
}

// The bridge has no call to stop a vibration: its vibrations are short and end by themselves.
void AndroidVibrate::Cancel() { log::info("vibration cancelled"); }

// The pattern overload is not registered; scripts reach the default and the single-length forms.
void AndroidVibrate::reflect(TypeRegistry& r) {
    r.object<AndroidVibrate>("AndroidVibrate")
        .operationWith<void>("Vibrate", [](AndroidVibrate&) { Vibrate(); })
        .operationWith<void, int>("Vibrate", [](AndroidVibrate&, int ms) { Vibrate(std::int64_t{ms}); })
        .operationWith<bool>("HasVibrator", [](AndroidVibrate&) { return HasVibrator(); })
        .operationWith<void>("Cancel", [](AndroidVibrate&) { Cancel(); })
        .operationWith<bool>("isAndroid", [](AndroidVibrate&) { return isAndroid(); });
}

}  // namespace furrow
