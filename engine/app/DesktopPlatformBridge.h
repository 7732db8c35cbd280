#pragma once
// The platform bridge of desktop and headless runs: toasts go to the on-screen overlay and the
// log, vibration only to the log.
#include "engine/app/PlatformBridge.h"
#include "engine/app/ToastOverlay.h"

namespace furrow {

class DesktopPlatformBridge : public PlatformBridge {
public:
    explicit DesktopPlatformBridge(ToastOverlay::Clock realClock = &ToastOverlay::steadySeconds)
        : overlay_(std::move(realClock)) {}

    using PlatformBridge::showToast;
    void showToast(const std::string& text, ToastLength length) override;
    void vibrate(int milliseconds) override;

    ToastOverlay& overlay() { return overlay_; }
    const ToastOverlay& overlay() const { return overlay_; }

private:
    ToastOverlay overlay_;
};

}  // namespace furrow
