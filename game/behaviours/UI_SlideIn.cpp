/*
 * Moves a panel along one axis by easing startingPosition, the place it stands, towards goal_ and
 * copying it to the RectLayout each frame. Enabling aims goal_ at the rest position, puts the
 * panel one screen away and starts the delay routine, which then sets startAnimate; CloseWindow
 * aims goal_ outside the screen and sets it at once. onCreated has to run first, as it reads the
 * rest position from the layout.
 */
#include "game/behaviours/UI_SlideIn.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

#include <algorithm>

namespace furrow {

void UI_SlideIn::onCreated() {
    rectObject = get<RectLayout>();
    // The layout's position at creation becomes the rest position, replacing whatever these fields
    // held; without a layout they keep their values.
    if (RectLayout* rect = rectObject.get()) anchoredPosition = startingPosition = goal_ = rect->anchoredPosition;
}

// The canvas in its own units, which the panel's position is measured in.
glm::vec2 UI_SlideIn::screen() const {
    if (const Canvas* canvas = object().getInParents<Canvas>()) return canvas->size();
    return Canvas::defaultScreenSize();
}

void UI_SlideIn::onEnabled() {
    // Stamped here so that the first real-time step does not count the time spent disabled.
    m_LastRealTime = static_cast<float>(time().realTime());
    goal_ = anchoredPosition;
    OpenWindow();
    startRoutine(StartAfterDelay());
}

Routine UI_SlideIn::StartAfterDelay() {
    co_await wait::realSeconds(startDelay);
    startAnimate = true;
}

void UI_SlideIn::onDisabled() { startAnimate = false; }

void UI_SlideIn::OpenWindow() {
    const glm::vec2 size = screen();
    // The UI's y grows downwards: "from the bottom" starts one screen lower.
    switch (slideType) {
        // On a canvas 1080 high, a rest y of 100 starts at 1180; x is left alone.
        case SlideType::FromBottom: startingPosition.y = anchoredPosition.y + size.y; break;
        case SlideType::FromTop: startingPosition.y = anchoredPosition.y - size.y; break;
        case SlideType::FromLeft: startingPosition.x = anchoredPosition.x - size.x; break;
        case SlideType::FromRight: startingPosition.x = anchoredPosition.x + size.x; break;
    }
    if (RectLayout* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
    else warning_.warn(*this, "UI_SlideIn needs a RectLayout on its object; nothing slides");
}

void UI_SlideIn::CloseWindow() {
    // Out over the top (vertical slides) or back out of its own side (horizontal ones), without
    // touching the rest position the next showing slides in to.
    const glm::vec2 size = screen();
    goal_ = anchoredPosition;
    // A quarter screen beyond a full one: rest y 100 and height 1080 give 100 - 1350 = -1250.
    if (!horizontal()) goal_.y = anchoredPosition.y - 1.25f * size.y;
    else goal_.x = anchoredPosition.x + (slideType == SlideType::FromLeft ? -1.25f : 1.25f) * size.x;
    startAnimate = true;
}

void UI_SlideIn::onFrame() {
    // The clock stamp is kept up even before startAnimate is set, so the start delay does not
    // arrive as one large first step.
    if (ignoreTimescale) {
        const auto now = static_cast<float>(time().realTime());
        deltaTime = now - m_LastRealTime;
        m_LastRealTime = now;
    } else {
        deltaTime = time().delta();
    }
    if (!startAnimate) return;
    // At speed 0.3 a step of 0.02 s covers 0.006 of the remaining way, 6 of 1000 units, so the
    // slide slows as it nears its goal. The clamp at 1 keeps a long step from overshooting.
    const float fraction = std::clamp(deltaTime * transitionSpeed, 0.f, 1.f);
    if (horizontal()) startingPosition.x += (goal_.x - startingPosition.x) * fraction;
    else startingPosition.y += (goal_.y - startingPosition.y) * fraction;
    if (RectLayout* rect = rectObject.get()) rect->anchoredPosition = startingPosition;
}

void UI_SlideIn::reflect(TypeRegistry& r) {
    r.enumeration<SlideType>("UI_SlideIn.SlideType", {{"FromBottom", 0}, {"FromTop", 1}, {"FromLeft", 2}, {"FromRight", 3}});
    r.component<UI_SlideIn>("UI_SlideIn")
        .field("slideType", &UI_SlideIn::slideType)
        .field("startDelay", &UI_SlideIn::startDelay)
        .field("transitionSpeed", &UI_SlideIn::transitionSpeed)
        .field("rectObject", &UI_SlideIn::rectObject)
        .field("anchoredPosition", &UI_SlideIn::anchoredPosition)
        .field("startingPosition", &UI_SlideIn::startingPosition)
        .field("startAnimate", &UI_SlideIn::startAnimate)
        .field("ignoreTimescale", &UI_SlideIn::ignoreTimescale)
        .field("deltaTime", &UI_SlideIn::deltaTime)
        .field("m_LastRealTime", &UI_SlideIn::m_LastRealTime)
        .operation("OpenWindow", &UI_SlideIn::OpenWindow)
        .operation("CloseWindow", &UI_SlideIn::CloseWindow);
}

}  // namespace furrow
