/*
 * Turns anchors, pivot, offset and size into a rectangle inside a given parent. stretch and pin
 * only write those fields, so their effect shows when the rectangle is next computed.
 */
#include "engine/ui/RectLayout.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiTree.h"

namespace furrow {

UiRect RectLayout::computeIn(const UiRect& parent) const {
    const glm::vec2 areaMin = parent.min + anchorMin * parent.size;
    const glm::vec2 areaSize = (anchorMax - anchorMin) * parent.size;
    const glm::vec2 size = areaSize + sizeDelta;
    // Anchors and pivot at 0.5, no offset and sizeDelta (200,100) in an 800x600 parent at the
    // origin: the area is the point (400,300), and stepping back half the size gives min
    // (300,250).
    const glm::vec2 pivotAt = areaMin + areaSize * pivot + anchoredPosition;
    return {pivotAt - size * pivot, size};
}

UiRect RectLayout::rect() const { return layoutRectOf(object()); }

void RectLayout::stretch(float margin) {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    pivot = glm::vec2(0.5f);
    anchoredPosition = glm::vec2(0);
    // The margin comes off both sides, and the centred pivot splits it evenly.
    sizeDelta = glm::vec2(-2 * margin);
}

void RectLayout::pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 position, glm::vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    pivot = pivotPoint;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectLayout::reflect(TypeRegistry& r) {
    r.component<RectLayout>("RectLayout")
        .field("anchorMin", &RectLayout::anchorMin)
        .field("anchorMax", &RectLayout::anchorMax)
        .field("pivot", &RectLayout::pivot)
        .field("anchoredPosition", &RectLayout::anchoredPosition)
        .field("sizeDelta", &RectLayout::sizeDelta);
}

}  // namespace furrow
