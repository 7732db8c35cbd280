#pragma once
// Where a widget sits in its parent's rectangle. Coordinates grow right and down from the
// parent's top-left corner, in canvas units:
//   - anchorMin/anchorMax (0..1 of the parent) mark a reference area: equal anchors pin the widget
//     to one point of the parent, anchors apart stretch it with the parent;
//   - sizeDelta is the widget's size minus the anchor area's size (for pinned widgets: its size);
//   - pivot (0..1 of the widget) is the widget's own point that anchoredPosition places, measured
//     from the point of the anchor area at the same fraction.
// So a centred 200x100 button is anchors (0.5,0.5), pivot (0.5,0.5), size (200,100); a panel
// filling its parent with a 20-unit margin is anchors (0,0)-(1,1), sizeDelta (-40,-40).
// Objects without a RectLayout fill their parent; the root canvas fills the screen.
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace furrow {

class TypeRegistry;

class RectLayout : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0};
    glm::vec2 sizeDelta{100, 100};

    // This layout's rectangle inside `parent`.
    UiRect computeIn(const UiRect& parent) const;
    // The rectangle in its canvas, through the parent chain.
    UiRect rect() const;

    // Fills the parent, keeping `margin` units free on every side.
    void stretch(float margin = 0);
    // Pins to `anchor` of the parent with the given pivot, offset and size.
    void pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0), glm::vec2 pivotPoint = glm::vec2(0.5f));

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
