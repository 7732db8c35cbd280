#pragma once
// The toasts on screen: short messages that vanish after a few seconds of real time (a paused
// game still lets them go). The front end draws `active()`, oldest first; nothing here draws.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace furrow {

class ToastOverlay {
public:
    // Real seconds from any fixed start. The executable passes the world's real clock, so
    // headless runs, which step faster than the wall clock, see toasts expire in their own time.
    using Clock = std::function<double()>;
    static constexpr float shortSeconds = 2.f;
    static constexpr float longSeconds = 3.5f;
    // More toasts than this push out the oldest, so a burst cannot cover the screen.
    static constexpr std::size_t maxToasts = 4;

    struct Line {
        std::string text;
        float remainingSeconds = 0;
    };

    explicit ToastOverlay(Clock realClock);

    void show(std::string text, float seconds);
    // The toasts still showing, oldest first, with their remaining real seconds.
    std::vector<Line> active() const;
    std::vector<std::string> texts() const;
    bool empty() const { return active().empty(); }
    // Forgets expired toasts (show does it too).
    void prune();
    void clear() { toasts_.clear(); }

    // A clock over std::chrono::steady_clock.
    static double steadySeconds();

private:
    struct Toast {
        std::string text;
        double expiresAt;
    };
    Clock clock_;
    std::vector<Toast> toasts_;
};

}  // namespace furrow
