#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider. It moves
// the anchors of its fill and handle layouts to show the value; the front end draws those.
#include "engine/base/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace furrow {

class RectLayout;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectLayout> fillRect;
    Ref<RectLayout> handleRect;
    // Raised after the value changed while the slider is live; listeners read value().
    SceneEvent onValueChanged;

    // Always within [minValue, maxValue] (either order) and whole when wholeNumbers is set: the
    // value written is kept and read through the current range.
    float value() const { return normalise(value_); }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onPointerPressed(const PointerEvent& event) override;
    void onDragged(const PointerEvent& event) override;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override { updateVisuals(); }
    void onLateFrame() override { updateVisuals(); }

private:
    float normalise(float v) const;
    void setFromPointer(glm::vec2 position);
    void updateVisuals();

    float value_ = 0;  // as written; see value()
};

}  // namespace furrow
