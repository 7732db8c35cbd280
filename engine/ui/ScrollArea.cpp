/*
 * Scrolls by changing the content's anchoredPosition and works the 0..1 position back out from the
 * content and viewport rectangles, so no separate offset is stored. Drags and the position setters
 * note the old position, shift the content and end in positionChanged, which updates the bars and
 * raises the event. A change made on a bar comes back through the listener that listenTo adds. The
 * late frame matches listeners to the linked bars, then clamps, then syncs.
 */
#include "engine/ui/ScrollArea.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollBar.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
// std::clamp passes NaN through, so it is turned into 0 first.
float clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

float ScrollArea::verticalPosition() const {
    const RectLayout* c = content.get();
    if (!c) return 1;
    const UiRect view = rect(), r = c->rect();
    const float range = r.size.y - view.size.y;
    if (range <= 0) return 1;
    // Content 300 high in a view 100 high has range 200; with its top 50 above the view's top this
    // reads 1 - 50/200 = 0.75.
    return clamp01(1 - (view.min.y - r.min.y) / range);
}

void ScrollArea::setVerticalPosition(float position) {
    RectLayout* c = content.get();
    if (!c) return;
    const glm::vec2 before{horizontalPosition(), verticalPosition()};
    const UiRect view = rect(), r = c->rect();
    const float range = r.size.y - view.size.y;
    // Adds the gap between the wanted and the present top edge, since the rectangle moves one for
    // one with anchoredPosition. Position 0.75 with range 200 wants the top 50 above the view's.
    if (range > 0) c->anchoredPosition.y += view.min.y - (1 - clamp01(position)) * range - r.min.y;
    positionChanged(before);
}

float ScrollArea::horizontalPosition() const {
    const RectLayout* c = content.get();
    if (!c) return 0;
    const UiRect view = rect(), r = c->rect();
    const float range = r.size.x - view.size.x;
    if (range <= 0) return 0;
    return clamp01((view.min.x - r.min.x) / range);
}

void ScrollArea::setHorizontalPosition(float position) {
    RectLayout* c = content.get();
    if (!c) return;
    const glm::vec2 before{horizontalPosition(), verticalPosition()};
    const UiRect view = rect(), r = c->rect();
    const float range = r.size.x - view.size.x;
    // Not inverted as the vertical one is: 0 puts the left edges together, 1 the right edges.
    if (range > 0) c->anchoredPosition.x += view.min.x - clamp01(position) * range - r.min.x;
    positionChanged(before);
}

void ScrollArea::onDragBegan(const PointerEvent&) { dragging_ = true; }

// The content follows the finger move by move, so turning back after hitting an end moves it
// again at once.
void ScrollArea::onDragged(const PointerEvent& event) {
    if (!dragging_) return;
    moveContent(event.delta);
}

void ScrollArea::onDragEnded(const PointerEvent&) { dragging_ = false; }

void ScrollArea::moveContent(glm::vec2 offset) {
    RectLayout* c = content.get();
    if (!c) return;
    const glm::vec2 before{horizontalPosition(), verticalPosition()};
    if (horizontal) c->anchoredPosition.x += offset.x;
    if (vertical) c->anchoredPosition.y += offset.y;
    // Clamped before the bars and listeners see the position. Both axes are clamped, including one
    // whose dragging is switched off.
    clampContent();
    positionChanged(before);
}

void ScrollArea::clampContent() {
    RectLayout* c = content.get();
    if (!c) return;
    const UiRect view = rect(), r = c->rect();
    for (int axis = 0; axis < 2; ++axis) {
        // Content smaller than the view gets range 0, which leaves one allowed place: its top or
        // left edge on the view's. With range 200 and a view at 0, the edge may lie from -200 to
        // 0.
        const float range = std::max(0.f, r.size[axis] - view.size[axis]);
        const float target = std::clamp(r.min[axis], view.min[axis] - range, view.min[axis]);
        c->anchoredPosition[axis] += target - r.min[axis];
    }
}

void ScrollArea::positionChanged(glm::vec2 before) {
    syncScrollBars();
    const glm::vec2 now{horizontalPosition(), verticalPosition()};
    // Content that fits the view on both axes reads (0, 1) before and after, so dragging it raises
    // nothing.
    if (now != before && isLive()) onValueChanged.invoke();
}

void ScrollArea::syncScrollBars() {
    const RectLayout* c = content.get();
    if (!c) return;
    const UiRect view = rect(), r = c->rect();
    syncing_ = true;
    if (ScrollBar* bar = verticalScrollBar.get()) {
        // The size goes in first because setValueWithoutNotify places the handle from it. A view
        // of 100 on content of 300 gives a third of the bar.
        bar->size = r.size.y > 0 ? clamp01(view.size.y / r.size.y) : 1.f;
        bar->setValueWithoutNotify(verticalPosition());
    }
    if (ScrollBar* bar = horizontalScrollBar.get()) {
        bar->size = r.size.x > 0 ? clamp01(view.size.x / r.size.x) : 1.f;
        bar->setValueWithoutNotify(horizontalPosition());
    }
    syncing_ = false;
}

void ScrollArea::listenTo(ScrollBar* bar, bool verticalBar) {
    if (!bar) return;
    auto id = bar->onValueChanged.addListener([this, verticalBar] {
        if (syncing_) return;
        // The bar is read through the stored ref and not captured, so a ref that has become empty
        // ends the call.
        const ScrollBar* source = (verticalBar ? listenedVertical_ : listenedHorizontal_).get();
        if (!source) return;
        if (verticalBar) setVerticalPosition(source->value());
        else setHorizontalPosition(source->value());
    });
    (verticalBar ? listenedVertical_ : listenedHorizontal_) = bar;
    (verticalBar ? verticalListener_ : horizontalListener_) = id;
}

void ScrollArea::stopListening() {
    // Removal goes by the bars subscribed to, as the public links may already name others.
    if (ScrollBar* bar = listenedVertical_.get()) bar->onValueChanged.removeListener(verticalListener_);
    if (ScrollBar* bar = listenedHorizontal_.get()) bar->onValueChanged.removeListener(horizontalListener_);
    listenedVertical_ = nullptr;
    listenedHorizontal_ = nullptr;
}

void ScrollArea::onEnabled() {
    listenTo(verticalScrollBar.get(), true);
    listenTo(horizontalScrollBar.get(), false);
    clampContent();
    syncScrollBars();
}

void ScrollArea::onDisabled() {
    stopListening();
    dragging_ = false;
}

// Content that grew or shrank, and bars linked at run time, are taken into account once a frame.
void ScrollArea::onLateFrame() {
    // Both bars are subscribed again when either link changed, because stopListening drops the
    // pair.
    if (verticalScrollBar.get() != listenedVertical_.get() || horizontalScrollBar.get() != listenedHorizontal_.get()) {
        stopListening();
        listenTo(verticalScrollBar.get(), true);
        listenTo(horizontalScrollBar.get(), false);
    }
    clampContent();
    syncScrollBars();
}

void ScrollArea::reflect(TypeRegistry& r) {
    r.component<ScrollArea, Widget>("ScrollArea")
        .field("content", &ScrollArea::content)
        .field("horizontal", &ScrollArea::horizontal)
        .field("vertical", &ScrollArea::vertical)
        .field("verticalScrollBar", &ScrollArea::verticalScrollBar)
        .field("horizontalScrollBar", &ScrollArea::horizontalScrollBar)
        .field("onValueChanged", &ScrollArea::onValueChanged)
        .computed<float>("verticalPosition", [](const ScrollArea& a) { return a.verticalPosition(); },
                         [](ScrollArea& a, float v) { a.setVerticalPosition(v); })
        .computed<float>("horizontalPosition", [](const ScrollArea& a) { return a.horizontalPosition(); },
                         [](ScrollArea& a, float v) { a.setHorizontalPosition(v); });
}

}  // namespace furrow
