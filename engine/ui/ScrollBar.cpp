/*
 * Keeps a 0..1 value and shows it by moving the handle's anchors. setFromPointer turns a press or
 * drag into a value for setValue, which notifies listeners; setValueWithoutNotify lets an owner
 * such as a scroll area update the bar without being called back. Both setters end in
 * updateVisuals, which also runs on late frames to pick up a size written directly.
 */
#include "engine/ui/ScrollBar.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {
float clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }
}  // namespace

// Clamped here too because the reflected _value field exposes value_ without going through a
// setter.
float ScrollBar::value() const { return clamp01(value_); }

void ScrollBar::setValue(float v) {
    const float before = value();
    setValueWithoutNotify(v);
    if (value() != before && isLive()) onValueChanged.invoke();
}

void ScrollBar::setValueWithoutNotify(float v) {
    value_ = clamp01(v);
    updateVisuals();
}

void ScrollBar::setFromPointer(glm::vec2 p) {
    // The handle's centre follows the pointer; it travels the bar's length less its own.
    const UiRect r = rect();
    const bool vertical = direction == ScrollBarDirection::Vertical;
    const float length = vertical ? r.size.y : r.size.x;
    const float handle = length * clamp01(size);
    const float travel = length - handle;
    // A handle as long as the bar has nowhere to go, and the division below would be by zero.
    if (travel <= 0) return;
    // On a bar 200 long with size 0.2 the handle is 40 and the travel 160. A pointer 60 below the
    // top gives 40/160 = 0.25, so a vertical bar reads 0.75.
    const float along = (vertical ? p.y - r.min.y : p.x - r.min.x) - handle / 2;
    const float t = clamp01(along / travel);
    setValue(vertical ? 1 - t : t);
}

void ScrollBar::onPointerPressed(const PointerEvent& event) {
    Selectable::onPointerPressed(event);
    if (interactable) setFromPointer(event.position);
}

void ScrollBar::onDragged(const PointerEvent& event) {
    if (interactable) setFromPointer(event.position);
}

void ScrollBar::updateVisuals() {
    RectLayout* handle = handleRect.get();
    if (!handle) return;
    const float share = clamp01(size);
    if (direction == ScrollBarDirection::Vertical) {
        // Value 0.75 and share 0.2 give anchors 0.2 to 0.4 down from the top. The x anchors are
        // left as laid out.
        const float top = (1 - value()) * (1 - share);
        handle->anchorMin.y = top;
        handle->anchorMax.y = top + share;
    } else {
        const float left = value() * (1 - share);
        handle->anchorMin.x = left;
        handle->anchorMax.x = left + share;
    }
}

void ScrollBar::reflect(TypeRegistry& r) {
    r.enumeration<ScrollBarDirection>("ScrollBarDirection", {{"Vertical", 0}, {"Horizontal", 1}});
    r.component<ScrollBar, Selectable>("ScrollBar")
        .field("direction", &ScrollBar::direction)
        .field("size", &ScrollBar::size)
        .field("handleRect", &ScrollBar::handleRect)
        .field("onValueChanged", &ScrollBar::onValueChanged)
        .property("value", &ScrollBar::value, &ScrollBar::setValue)
        // Copies of objects carry plain fields only; this one carries the value.
        .field("_value", &ScrollBar::value_);
}

}  // namespace furrow
