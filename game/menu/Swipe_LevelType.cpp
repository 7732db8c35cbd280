/*
 * Spreads the cards' positions evenly over 0..1 each frame, finds the one whose interval holds the
 * scroll bar's value, and scales it up while setting the others back to 1.
 */
#include "game/menu/Swipe_LevelType.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ScrollBar.h"

namespace furrow {

void Swipe_LevelType::onEnabled() {
    // Sized once per enabling. If children are added or removed later, onFrame sees the mismatch
    // and does nothing until the next enabling.
    pos.assign(object().childCount(), 0.f);
    SceneObject* bar = scrollbar.get();
    _scrollbar = bar ? bar->get<ScrollBar>() : nullptr;
    // Called by name, so the string must match the operation registered in reflect.
    callLater("EnableStart", 2);
}

void Swipe_LevelType::EnableStart() { isStarted = true; }

void Swipe_LevelType::onFrame() {
    const std::size_t n = object().childCount();
    // Fewer than two cards would divide by zero below.
    if (!isStarted || n < 2 || pos.size() != n) return;
    // With 5 cards the step is 0.25 and the positions are 0, 0.25, 0.5, 0.75 and 1.
    const float a = 1.f / static_cast<float>(n - 1);
    for (std::size_t i = 0; i < n; ++i) pos[i] = a * static_cast<float>(i);
    // Without a bar, the last scroll_pos stays in use.
    if (ScrollBar* bar = _scrollbar.get()) scroll_pos = bar->value();
    for (std::size_t k = 0; k < n; ++k) {
        // Each card owns half a step either side, ends excluded. With 5 cards, 0.3 lies in
        // 0.125..0.375 and picks card 1; exactly 0.125 picks none, and the scales stay as they
        // were.
        if (!(scroll_pos < pos[k] + a / 2 && scroll_pos > pos[k] - a / 2)) continue;
        for (std::size_t j = 0; j < n; ++j) {
            const float s = j == k ? enlargedScale : 1.f;
            // z stays 1: a zero depth scale would make the transform singular for nothing (cards are flat).
            object().child(j)->transform().setLocalScale({s, s, 1});
        }
    }
}

void Swipe_LevelType::reflect(TypeRegistry& r) {
    using S = Swipe_LevelType;
    r.component<S>("Swipe_LevelType")
        .field("scrollbar", &S::scrollbar)
        .field("scroll_pos", &S::scroll_pos)
        .field("pos", &S::pos)
        .field("isStarted", &S::isStarted)
        .operation("EnableStart", &S::EnableStart);
}

}  // namespace furrow
