#pragma once
// What the platform itself shows over the game, outside any scene: a full-screen panel (another
// activity, such as an ad, covering the app) and strips pinned to an edge or corner of the screen
// (banners). Services outside the scene fill it every frame; the front end draws it above the
// game's own interface and gives it the pointer first. The layout lives here, so what is drawn
// and what is clicked agree, and tests can click without a window.
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

class ScreenOverlay {
public:
    struct Panel {
        std::string title;        // the advertiser's line
        std::string body;         // what kind of ad, from whom
        std::string closeLabel;   // "Close" or "Close in 3"
        std::string picture;      // the advertiser's icon (a picture name), may be empty
        bool closeUsable = false;
        std::function<void()> onClose;
    };
    struct Strip {
        glm::vec2 anchor{0.5f, 1};  // 0..1 across and down the screen: where the strip is pinned
        glm::vec2 size{320, 50};    // in density-independent points (1 point = screen height / 360)
        std::string text;
        std::string picture;  // may be empty
        std::function<void()> onClick;
    };
    struct Box {
        glm::vec2 min{0}, size{0};
        bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y; }
    };

    void clear() {
        panel.reset();
        strips.clear();
    }
    bool empty() const { return !panel && strips.empty(); }

    // Boxes in pixels of a screen `screen` pixels large, y down.
    static Box stripBox(const Strip& strip, glm::vec2 screen);
    static Box closeButtonBox(glm::vec2 screen);

    // A press at `point` (pixels): true when the overlay takes it. A panel takes every press (it
    // covers the screen) and closes when the press is on its usable close button; a strip takes
    // the presses on it.
    bool press(glm::vec2 point, glm::vec2 screen) const;

    std::optional<Panel> panel;
    std::vector<Strip> strips;
};

}  // namespace furrow
