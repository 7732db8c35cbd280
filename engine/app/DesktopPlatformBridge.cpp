/*
 * Checks toast and vibration requests, logs them and shows toasts on the overlay. An empty text or
 * a duration of zero or less is warned about and dropped.
 */
#include "engine/app/DesktopPlatformBridge.h"

#include "engine/log/Log.h"

namespace furrow {

void DesktopPlatformBridge::showToast(const std::string& text, ToastLength length) {
    if (text.empty()) {
        log::warn("toast without text ignored");
        return;
    }
    log::info("toast: {}", text);
    overlay_.show(text, length == ToastLength::Long ? ToastOverlay::longSeconds : ToastOverlay::shortSeconds);
}

void DesktopPlatformBridge::vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        log::warn("vibrate: {} ms refused: the duration must be positive", milliseconds);
        return;
    }
    log::info("vibrate: {} ms", milliseconds);
}

}  // namespace furrow
