#pragma once
// A scroll bar: value 0..1 where a vertical bar reads 1 at the top and 0 at the bottom, and a
// horizontal one 0 at the left and 1 at the right. Pressing or dragging moves the handle under
// the pointer. It sets the anchors of its handle layout; the front end draws the handle.
#include "engine/base/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace furrow {

class RectLayout;

enum class ScrollBarDirection { Vertical, Horizontal };

class ScrollBar : public Selectable, public DragHandler {
public:
    ScrollBarDirection direction = ScrollBarDirection::Vertical;
    // The handle's share of the bar's length, 0..1 (a scroll area sets it from its content).
    float size = 0.2f;
    Ref<RectLayout> handleRect;
    // Raised after the value changed while the bar is live; listeners read value().
    SceneEvent onValueChanged;

    // Clamped to 0..1 on every write (NaN reads as 0).
    float value() const;
    void setValue(float value);
    void setValueWithoutNotify(float value);

    void onPointerPressed(const PointerEvent& event) override;
    void onDragged(const PointerEvent& event) override;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override { updateVisuals(); }
    void onLateFrame() override { updateVisuals(); }

private:
    void setFromPointer(glm::vec2 position);
    void updateVisuals();

    float value_ = 1;  // a list starts at its top; reads clamp too
};

}  // namespace furrow
