#pragma once
// Interfaces that components implement to receive pointer events from the EventSystem. Any
// component on the widget's object (or on the nearest ancestor that has one) may implement them,
// alongside its Component base:
//
//   class EngineStartButton : public Component, public PointerHandler {
//       void onPointerPressed(const PointerEvent&) override { holding = true; }
//       void onPointerReleased(const PointerEvent&) override { holding = false; }
//   };
//
// Only live components (enabled, object active in the hierarchy) receive them.
#include <glm/glm.hpp>

namespace furrow {

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 screenPosition{0};  // pixels
    // In the units of the receiving object's canvas (its reference resolution).
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};  // where this pointer went down
    glm::vec2 delta{0};          // movement since the previous event of this pointer
    bool synthetic = false;      // made by EventSystem::click/press/release, not by a device
};

// Press, release and click. The press goes to the nearest object, from the widget under the
// pointer upwards, that has a PointerHandler; the release goes to the same object wherever the
// pointer is then; a click follows the release when it happens over that same object.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerPressed(const PointerEvent&) {}
    virtual void onPointerReleased(const PointerEvent&) {}
    virtual void onPointerClicked(const PointerEvent&) {}
};

// Drags: once a held pointer moves past the EventSystem's drag threshold, the nearest object
// (from the pressed widget upwards) that has a DragHandler gets began, then dragged on every
// move, then ended at release. A drag taken by another object than the pressed one cancels
// the click, so a list scrolls instead of clicking the item the finger started on.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDragBegan(const PointerEvent&) {}
    virtual void onDragged(const PointerEvent&) {}
    virtual void onDragEnded(const PointerEvent&) {}
};

}  // namespace furrow
