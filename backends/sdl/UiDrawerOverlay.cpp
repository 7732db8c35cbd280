// UiDrawer: the platform's overlay (engine/app/ScreenOverlay): banner strips at their edge or
// corner, and a full-screen panel with its close button, over the game's own interface.
#include "backends/sdl/UiDrawer.h"
#include "engine/app/ScreenOverlay.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdl {

// Stretches the whole picture over `r`, untinted and unclipped. It returns false before queuing
// any quad, so a caller can move the text beside it only when a picture is really there.
bool UiDrawer::picture(const std::string& name, const UiRect& r) {
    if (name.empty()) return false;
    const GlTexture* texture = textures_->picture(name);
    if (!texture) return false;
    use(texture->id, {});
    // A bottom-up picture has its top row at v = 1, so v runs from 1 to 0 down the quad to keep it
    // upright.
    quad(r.min, r.max(), {0, texture->bottomUp ? 1.f : 0.f}, {1, texture->bottomUp ? 0.f : 1.f}, {1, 1, 1, 1});
    return true;
}

void UiDrawer::screenOverlay(const ScreenOverlay& overlay, glm::ivec2 fb) {
    const glm::vec2 screen(fb);
    const float p = std::max(1.f, screen.y / 360.f);  // one point
    // Font sizes must be whole pixels: 13 points at p = 1.5 give 19.5, rounded to 20.
    auto px = [&](float points) { return std::max(10, static_cast<int>(std::lround(points * p))); };

    for (const ScreenOverlay::Strip& strip : overlay.strips) {
        const ScreenOverlay::Box b = ScreenOverlay::stripBox(strip, screen);
        const UiRect r{b.min, b.size};
        rect(r, {0.97f, 0.97f, 0.94f, 1});
        rect({r.min, {r.size.x, std::max(1.f, p)}}, {0.75f, 0.75f, 0.7f, 1});
        const UiRect badge{r.min + glm::vec2(4 * p), {22 * p, 14 * p}};
        rect(badge, {0.95f, 0.75f, 0.1f, 1});
        text("Ad", "", px(10), badge, TextAlignment::Centre, false, {0.1f, 0.1f, 0.1f, 1}, {});
        // The badge ends at 4 + 22 = 26 points; 6 more are the gap.
        float left = 32 * p;
        // The picture is a square with 6 points free above and below; `left` grows by its side
        // plus 8 points. In a strip 50 points high that is 38 + 8, so the text starts at 78
        // instead of 32.
        if (picture(strip.picture, {r.min + glm::vec2(left, 6 * p), glm::vec2(r.size.y - 12 * p)})) left += r.size.y - 4 * p;
        text(strip.text, "", px(13), {r.min + glm::vec2(left, 4 * p), r.size - glm::vec2(left + 6 * p, 8 * p)},
             TextAlignment::Left, true, {0.12f, 0.12f, 0.12f, 1}, {});
    }

    if (!overlay.panel) return;
    const ScreenOverlay::Panel& panel = *overlay.panel;
    // Opaque and drawn after the strips, so it covers them.
    rect({{0, 0}, screen}, {0.07f, 0.1f, 0.16f, 1});
    // The advertiser's "creative": a card with a bright band, the headline and the kind of ad.
    const glm::vec2 cardSize = glm::min(glm::vec2(400 * p, 220 * p), screen * 0.9f);
    // In a 1080 x 1920 window p is 5.33, so the 2133 pixel width is cut to 972 while the height
    // stays 1173.
    const UiRect card{(screen - cardSize) * 0.5f, cardSize};
    rect(card, {0.96f, 0.95f, 0.9f, 1});
    rect({card.min, {card.size.x, 54 * p}}, {0.2f, 0.55f, 0.85f, 1});
    text("SPONSORED", "", px(16), {card.min + glm::vec2(16 * p, 0), {card.size.x - 32 * p, 54 * p}},
         TextAlignment::Left, false, {1, 1, 1, 1}, {});
    float left = 16 * p;
    if (picture(panel.picture, {card.min + glm::vec2(16 * p, 70 * p), glm::vec2(80 * p)})) left += 96 * p;
    text(panel.title, "", px(24), {card.min + glm::vec2(left, 66 * p), {card.size.x - left - 16 * p, 100 * p}},
         TextAlignment::TopLeft, true, {0.1f, 0.1f, 0.1f, 1}, {});
    // Measured up from the card's bottom edge, so it follows a card whose height was cut.
    text(panel.body, "", px(13), {card.min + glm::vec2(16 * p, card.size.y - 40 * p), {card.size.x - 32 * p, 30 * p}},
         TextAlignment::Left, false, {0.35f, 0.35f, 0.35f, 1}, {});

    const ScreenOverlay::Box b = ScreenOverlay::closeButtonBox(screen);
    const UiRect close{b.min, b.size};
    // `closeUsable` changes only the colours here; button and label are drawn either way.
    rect(close, panel.closeUsable ? glm::vec4(0.92f, 0.92f, 0.92f, 1) : glm::vec4(0.35f, 0.38f, 0.42f, 1));
    text(panel.closeLabel, "", px(13), close, TextAlignment::Centre, false,
         panel.closeUsable ? glm::vec4(0.05f, 0.05f, 0.05f, 1) : glm::vec4(0.8f, 0.8f, 0.8f, 1), {});
}

}  // namespace furrow::sdl
