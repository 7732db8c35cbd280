#pragma once
// Ground geometry for the autopilot. Everything it plans lies on the ground plane: x and z of the world.
#include <glm/glm.hpp>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace furrow {
class Collider;
}

namespace furrow::autopilot {

inline constexpr float pi = std::numbers::pi_v<float>;
inline constexpr float kmh = 1 / 3.6f;  // km/h in m/s

using V2 = glm::vec2;

inline V2 flat(glm::vec3 p) { return {p.x, p.z}; }
// The direction a quarter turn to the right of `d` (forward +z, right +x).
inline V2 rightOf(V2 d) { return {d.y, -d.x}; }
// `d` turned by `angle` radians, to the right when positive.
inline V2 turned(V2 d, float angle) { return d * std::cos(angle) + rightOf(d) * std::sin(angle); }
// The angle from direction `from` to direction `to`, positive when `to` lies to the right.
inline float angleTo(V2 from, V2 to) { return std::atan2(glm::dot(to, rightOf(from)), glm::dot(to, from)); }
inline V2 unit(V2 d) {
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : V2(0, 1);
}

// A rectangle on the ground: a field area, a zone, an obstacle.
struct Rect {
    V2 centre{0}, u{1, 0}, w{0, 1};  // unit axes; u is the long one
    float hu = 0, hw = 0;            // half extents along u and w

    V2 local(V2 p) const {
        const V2 d = p - centre;
        return {glm::dot(d, u), glm::dot(d, w)};
    }
    V2 at(float along, float across) const { return centre + u * along + w * across; }
    bool contains(V2 p, float margin = 0) const {
        const V2 l = local(p);
        return std::abs(l.x) <= hu + margin && std::abs(l.y) <= hw + margin;
    }
    Rect inflated(float margin) const {
        Rect r = *this;
        r.hu += margin;
        r.hw += margin;
        return r;
    }
};

// The ground footprint of a collider as it stands now.
std::optional<Rect> footprint(const Collider& collider);


// Whether the segment a-b passes through the inside of `r` (Liang-Barsky clipping).
bool crosses(const Rect& r, V2 a, V2 b);


// The lists a route search works in, kept from one search to the next: once they have room for
// the level's obstacles (reserve), a search allocates nothing.
struct RouteLists {
    std::vector<V2> nodes, way;
    std::vector<float> cost;
    std::vector<int> previous;
    std::vector<unsigned char> done;
    void reserve(std::size_t obstacles);
};

// The corners to drive by on the way from `from` to `to` around `obstacles` (shortest way
// through the corners of the obstacles), ending with `to`: in `lists.way`, which it returns.
const std::vector<V2>& routeAround(V2 from, V2 to, const std::vector<Rect>& obstacles, RouteLists& lists);

}  // namespace furrow::autopilot
