/*
 * Places overlay boxes in pixels and routes presses to them, computing each box afresh from the
 * screen size, so nothing needs updating on a resize.
 */
#include "engine/app/ScreenOverlay.h"

#include <algorithm>

namespace furrow {

namespace {
float pointSize(glm::vec2 screen) { return std::max(1.f, screen.y / 360.f); }
}  // namespace

ScreenOverlay::Box ScreenOverlay::stripBox(const Strip& strip, glm::vec2 screen) {
    // At 1920x1080 a point is 3 pixels, so a 320x50 strip becomes 960x150; anchor (0.5, 1) then
    // puts its corner at (480, 930).
    const glm::vec2 size = glm::min(strip.size * pointSize(screen), screen);
    const glm::vec2 a = glm::clamp(strip.anchor, glm::vec2(0), glm::vec2(1));
    return {(screen - size) * a, size};
}

ScreenOverlay::Box ScreenOverlay::closeButtonBox(glm::vec2 screen) {
    const float p = pointSize(screen);
    const glm::vec2 size(110 * p, 30 * p);
    return {{screen.x - size.x - 12 * p, 12 * p}, size};
}

bool ScreenOverlay::press(glm::vec2 point, glm::vec2 screen) const {
    if (panel) {
        if (panel->closeUsable && panel->onClose && closeButtonBox(screen).contains(point)) panel->onClose();
        return true;
    }
    for (const Strip& s : strips)
        if (stripBox(s, screen).contains(point)) {
            if (s.onClick) s.onClick();
            return true;
        }
    return false;
}

}  // namespace furrow
