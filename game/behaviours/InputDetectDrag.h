#pragma once
// Tells whether the player has dragged the scroll area it sits on: false when a drag begins, true
// from its first movement until the next drag begins or a reader clears it.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {

class InputDetectDrag : public Component, public DragHandler {
public:
    bool isDragging = false;

    void onDragBegan(const PointerEvent&) override { isDragging = false; }
    void onDragged(const PointerEvent&) override { isDragging = true; }
    void onDragEnded(const PointerEvent&) override { isDragging = true; }

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
