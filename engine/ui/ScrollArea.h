#pragma once
// A scrolling view: its own rectangle is the viewport, `content` (a descendant layout, usually a
// child) moves inside it when the player drags, and what lies outside the viewport is neither
// drawn nor hit. The content stays within the viewport: its top edge never comes below the
// viewport's top, its bottom never above the viewport's bottom (no overscroll). Scroll bars
// linked here follow the content and move it when dragged.
//
// Drags reach every DragHandler on this object, so a behaviour beside the area (snapping to a
// level card, say) sees the same began / dragged / ended as the area does.
#include "engine/base/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Widget.h"

namespace furrow {

class RectLayout;
class ScrollBar;

class ScrollArea : public Widget, public DragHandler {
public:
    Ref<RectLayout> content;
    bool horizontal = false;
    bool vertical = true;
    Ref<ScrollBar> verticalScrollBar;
    Ref<ScrollBar> horizontalScrollBar;
    // Raised after the scroll position changed while the area is live.
    SceneEvent onValueChanged;

    // Scroll position, 0..1 on each axis: vertical 1 with the content's top at the viewport's top
    // and 0 at its bottom (as a vertical scroll bar reads); horizontal 0 at the content's left edge.
    // Content that fits the viewport reads 1 vertically and 0 horizontally.
    float verticalPosition() const;
    void setVerticalPosition(float position);
    float horizontalPosition() const;
    void setHorizontalPosition(float position);
    bool isDragging() const { return dragging_; }

    void onDragBegan(const PointerEvent& event) override;
    void onDragged(const PointerEvent& event) override;
    void onDragEnded(const PointerEvent& event) override;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onLateFrame() override;

private:
    // Moves the content by `offset` canvas units, then keeps it inside the viewport.
    void moveContent(glm::vec2 offset);
    void clampContent();
    void syncScrollBars();
    void positionChanged(glm::vec2 before);
    void listenTo(ScrollBar* bar, bool verticalBar);
    void stopListening();

    bool dragging_ = false;
    glm::vec2 dragStart_{0};  // the content's anchored position when the drag began
    bool syncing_ = false;
    Ref<ScrollBar> listenedVertical_, listenedHorizontal_;
    SceneEvent::ListenerId verticalListener_ = 0, horizontalListener_ = 0;
};

}  // namespace furrow
