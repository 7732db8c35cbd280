/*
 * Stores the value as written and reads it through the current range. A press or drag becomes a
 * fraction of the slider's length, then a value for setValue, which notifies listeners if the
 * value as read has changed. updateVisuals goes the other way, from value to fraction to the
 * anchors of fill and handle. It also runs on late frames, so a changed range or direction shows
 * without a setter call.
 */
#include "engine/ui/Slider.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>

namespace furrow {

float Slider::normalise(float v) const {
    // Put in order first, as std::clamp needs a lower bound that is not above the upper one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        const float wholeLo = std::ceil(lo), wholeHi = std::floor(hi);
        // A range of 0.5 to 3.2 allows 1 to 3, so 3.2 reads as 3. A range of 0.2 to 0.8 holds no
        // whole number (1 > 0), and the fraction is kept.
        if (wholeLo <= wholeHi) v = std::clamp(std::round(v), wholeLo, wholeHi);
    }
    return v;
}

void Slider::setValue(float v) {
    const float before = value();
    setValueWithoutNotify(v);
    // Compares values as read: with wholeNumbers on a 0 to 10 range, going from 2.1 to 2.4 is 2
    // both times and raises nothing.
    if (value() != before && isLive()) onValueChanged.invoke();
}

void Slider::setValueWithoutNotify(float v) {
    // Kept as written and normalised on reading, so a scene file may give the value before the
    // range it belongs to.
    value_ = v;
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // A reversed range works as well: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f)); }

void Slider::setFromPointer(glm::vec2 p) {
    const UiRect r = rect();
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight: t = r.size.x > 0 ? (p.x - r.min.x) / r.size.x : 0; break;
        case SliderDirection::RightToLeft: t = r.size.x > 0 ? (r.max().x - p.x) / r.size.x : 0; break;
        case SliderDirection::BottomToTop: t = r.size.y > 0 ? (r.max().y - p.y) / r.size.y : 0; break;
        case SliderDirection::TopToBottom: t = r.size.y > 0 ? (p.y - r.min.y) / r.size.y : 0; break;
    }
    // A drag may run past the slider's ends, so t can lie outside 0..1 until setNormalizedValue
    // clamps it.
    setNormalizedValue(t);
}

void Slider::onPointerPressed(const PointerEvent& event) {
    Selectable::onPointerPressed(event);
    if (interactable) setFromPointer(event.position);
}

void Slider::onDragged(const PointerEvent& event) {
    if (interactable) setFromPointer(event.position);
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    // y grows down, so a bottom-to-top slider fills from anchor 1 up to 1 - t.
    auto place = [&](RectLayout& layout, bool isFill) {
        // Only the anchors along the slider are set. The fill spans from the starting edge to t,
        // while the handle gets two equal anchors and so keeps its own length; left to right at t
        // = 0.3, that is 0 to 0.3 and 0.3 to 0.3.
        switch (direction) {
            case SliderDirection::LeftToRight:
                layout.anchorMin.x = isFill ? 0 : t;
                layout.anchorMax.x = t;
                break;
            case SliderDirection::RightToLeft:
                layout.anchorMin.x = 1 - t;
                layout.anchorMax.x = isFill ? 1 : 1 - t;
                break;
            case SliderDirection::BottomToTop:
                layout.anchorMin.y = 1 - t;
                layout.anchorMax.y = isFill ? 1 : 1 - t;
                break;
            case SliderDirection::TopToBottom:
                layout.anchorMin.y = isFill ? 0 : t;
                layout.anchorMax.y = t;
                break;
        }
    };
    if (RectLayout* fill = fillRect.get()) place(*fill, true);
    if (RectLayout* handle = handleRect.get()) place(*handle, false);
}

void Slider::reflect(TypeRegistry& r) {
    r.enumeration<SliderDirection>("SliderDirection",
                                   {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
    r.component<Slider, Selectable>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .property("value", &Slider::value, &Slider::setValue)
        .property("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue)
        // Copies of objects carry plain fields only; this one carries the value.
        .field("_value", &Slider::value_);
}

}  // namespace furrow
