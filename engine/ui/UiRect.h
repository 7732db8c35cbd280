#pragma once
// Rectangles of the UI. Screen and canvas coordinates both have their origin at the top-left
// corner, x growing right and y growing down, so pointer positions from the backend need no flip.
#include <glm/glm.hpp>

#include <algorithm>

namespace furrow {

struct UiRect {
    glm::vec2 min{0};
    glm::vec2 size{0};

    glm::vec2 max() const { return min + size; }
    glm::vec2 centre() const { return min + size * 0.5f; }
    // Half-open, so two widgets that share an edge never both take a point on it.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
    }
    UiRect intersect(const UiRect& other) const {
        const glm::vec2 lo = glm::max(min, other.min);
        const glm::vec2 hi = glm::min(max(), other.max());
        return {lo, glm::max(hi - lo, glm::vec2(0))};
    }
    UiRect scaled(float factor) const { return {min * factor, size * factor}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace furrow
