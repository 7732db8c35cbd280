// Toasts on desktop: shown on the overlay and in the log, gone after their time in real seconds.
#include "engine/app/AppServiceTypes.h"
#include "engine/app/DesktopPlatformBridge.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace furrow {
namespace {

using Texts = std::vector<std::string>;

// Drives the desktop bridge with clocks the tests control and reads the result from its overlay
// and from the log. A toast gets its end time from the bridge's clock, and the overlay leaves it
// out once that clock reaches it, so moving the clock is enough to make toasts disappear. This
// helper looks for a log line by level and text.
bool toastLogged(std::string_view level, std::string_view part) {
    auto lines = log::lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with(level) && line.find(part) != std::string::npos;
    });
}

TEST(ToastTest, ShortAndLongToastsExpireOnTheClock) {
    double now = 100;
    // The clock captures now by reference, so assigning to now moves time for the bridge.
    DesktopPlatformBridge bridge([&] { return now; });
    log::clear();
    bridge.showToast("Field ploughed");
    bridge.showToast("Harvest sold", ToastLength::Long);
    EXPECT_TRUE(toastLogged("[info]", "toast: Field ploughed"));
    EXPECT_EQ(bridge.overlay().texts(), (Texts{"Field ploughed", "Harvest sold"}));

    // At 1.5 s the short toast has 0.5 s left of 2 and the long one 2 s left of 3.5.
    now = 101.5;
    auto lines = bridge.overlay().active();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].remainingSeconds, 0.5f);
    EXPECT_FLOAT_EQ(lines[1].remainingSeconds, 2.0f);

    // Exactly 2 s after it was shown the short toast is already gone: the end time itself no
    // longer counts.
    now = 102.0;
    EXPECT_EQ(bridge.overlay().texts(), Texts{"Harvest sold"});
    now = 103.5;
    EXPECT_TRUE(bridge.overlay().empty());
}

TEST(ToastTest, ABurstKeepsTheNewestAndEmptyTextIsIgnored) {
    double now = 0;
    DesktopPlatformBridge bridge([&] { return now; });
    // The clock stands still, so nothing expires here: t1 and t2 are pushed out because the
    // overlay keeps four.
    for (int i = 1; i <= 6; ++i) bridge.showToast("t" + std::to_string(i));
    EXPECT_EQ(bridge.overlay().texts(), (Texts{"t3", "t4", "t5", "t6"}));

    log::clear();
    bridge.overlay().clear();
    bridge.showToast("");
    EXPECT_TRUE(bridge.overlay().empty());
    EXPECT_TRUE(toastLogged("[warning]", "toast without text"));
}

// A paused game (time scale 0) still lets toasts go: they follow the world's real clock.
TEST(ToastTest, ToastsExpireInRealTimeWhileTheGameIsPaused) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    registerAppServiceTypes(registry);
    World world(registry);
    // Declared after the world, whose clock it reads, so the bridge is destroyed first.
    DesktopPlatformBridge bridge([&world] { return world.time().realTime(); });
    world.time().setScale(0);

    std::string error;
    std::vector<Value> args{Value("Paused")};
    // Only the text is passed, so the toast gets the short length of 2 s.
    registry.call(*registry.find("PlatformBridge"), static_cast<PlatformBridge*>(&bridge), "showToast", args, error);
    ASSERT_EQ(error, "");
    // The two loops stop at 114/60 = 1.9 s and 126/60 = 2.1 s, clear of the 2 s limit on both
    // sides, so rounding in the frame times cannot decide the result.
    for (int frame = 0; frame < 114; ++frame) world.runFrame(1.f / 60);  // 1.9 s
    EXPECT_EQ(bridge.overlay().texts(), Texts{"Paused"});
    for (int frame = 0; frame < 12; ++frame) world.runFrame(1.f / 60);  // 2.1 s
    EXPECT_TRUE(bridge.overlay().empty());
    // Proves that the pause held: game time never moved while the toast ran out.
    EXPECT_EQ(world.time().gameTime(), 0.0);
}

TEST(ToastTest, VibrationIsLoggedAndNonPositiveDurationsRefused) {
    DesktopPlatformBridge bridge;
    log::clear();
    bridge.vibrate(40);
    // Zero is the edge of the refused range, and the refusal is a warning instead of the usual
    // info line.
    bridge.vibrate(0);
    EXPECT_TRUE(toastLogged("[info]", "vibrate: 40 ms"));
    EXPECT_TRUE(toastLogged("[warning]", "vibrate: 0 ms refused"));
}

}  // namespace
}  // namespace furrow
