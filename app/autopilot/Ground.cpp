/*
 * Turns colliders into flat rectangles and finds ways between them on the ground. The route search
 * tries the straight line first, and otherwise runs Dijkstra's algorithm over the obstacles'
 * corners, testing each leg with the segment clipping. Its working lists belong to the caller, so
 * a returned way holds only until the next search with the same lists.
 */
#include "app/autopilot/Ground.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <array>
#include <limits>

namespace furrow::autopilot {

std::optional<Rect> footprint(const Collider& collider) {
    const WorldShape shape = collider.worldShape();
    Rect r;
    if (shape.kind == WorldShape::Kind::Sphere) {
        r.centre = flat(shape.sphere.centre);
        r.hu = r.hw = shape.sphere.radius;
        return r;
    }
    const OrientedBox& box = shape.box;
    std::array<int, 3> axes{0, 1, 2};
    // The two axes that lie most along the ground span the footprint.
    std::sort(axes.begin(), axes.end(),
              [&](int a, int b) { return std::abs(box.axis[a].y) < std::abs(box.axis[b].y); });
    V2 a = flat(box.axis[axes[0]]), b = flat(box.axis[axes[1]]);
    if (glm::length(a) < 1e-3f || glm::length(b) < 1e-3f) return std::nullopt;
    // Flattening a tilted axis shortens it, and the extent with it: a half extent of 2 m tilted 60
    // degrees covers 1 m of ground.
    float ha = box.half[axes[0]] * glm::length(a), hb = box.half[axes[1]] * glm::length(b);
    a = unit(a);
    b = unit(b);
    // Rect's u must be the long axis.
    if (ha < hb) {
        std::swap(a, b);
        std::swap(ha, hb);
    }
    r.centre = flat(box.centre);
    r.u = a;
    r.w = b;
    r.hu = ha;
    r.hw = hb;
    return r;
}

bool crosses(const Rect& r, V2 a, V2 b) {
    // In the rectangle's own axes its sides are plain limits on x and y, and t runs from 0 at a to
    // 1 at b. With hu 2 and hw 1, a segment from (-4, 0) to (4, 0) is inside from t 0.25 to 0.75.
    const V2 p = r.local(a), d = r.local(b) - p;
    float t0 = 0, t1 = 1;
    auto clip = [&](float den, float num) {  // keeps den * t <= num
        if (std::abs(den) < 1e-9f) return num >= 0;
        const float t = num / den;
        if (den > 0) t1 = std::min(t1, t);
        else t0 = std::max(t0, t);
        return t0 <= t1;
    };
    // Merely touching a corner leaves an interval of no length, which does not count as crossing.
    return clip(-d.x, p.x + r.hu) && clip(d.x, r.hu - p.x) && clip(-d.y, p.y + r.hw) && clip(d.y, r.hw - p.y) &&
           t1 - t0 > 1e-4f;
}

void RouteLists::reserve(std::size_t obstacles) {
    const std::size_t n = 2 + 4 * obstacles;  // start, goal and every obstacle's corners
    nodes.reserve(n);
    way.reserve(n);
    cost.reserve(n);
    previous.reserve(n);
    done.reserve(n);
}

const std::vector<V2>& routeAround(V2 from, V2 to, const std::vector<Rect>& obstacles, RouteLists& lists) {
    // An obstacle holding the start only bars the ways that come back into it (the way out of a
    // rectangle never re-enters it); one holding the goal only the ways that leave it again.
    auto clear = [&](V2 a, V2 b, bool fromStart, bool toGoal) {
        for (const Rect& r : obstacles) {
            if ((fromStart && r.contains(from)) || (toGoal && r.contains(to))) continue;
            if (crosses(r, a, b)) return false;
        }
        return true;
    };
    std::vector<V2>& way = lists.way;
    // Both the clear straight line and the failed search return this one-point way.
    way.assign(1, to);
    if (clear(from, to, true, true)) return way;
    std::vector<V2>& nodes = lists.nodes;
    nodes.assign({from, to});
    for (const Rect& r : obstacles)
        for (float su : {-1.f, 1.f})
            for (float sw : {-1.f, 1.f}) {
                // Half a metre out, so that a leg along a side does not cross the obstacle it goes
                // round.
                const V2 corner = r.at(su * (r.hu + 0.5f), sw * (r.hw + 0.5f));
                if (std::none_of(obstacles.begin(), obstacles.end(), [&](const Rect& o) { return o.contains(corner); }))
                    nodes.push_back(corner);
            }
    const std::size_t n = nodes.size();
    std::vector<float>& cost = lists.cost;
    std::vector<int>& previous = lists.previous;
    std::vector<unsigned char>& done = lists.done;
    cost.assign(n, std::numeric_limits<float>::infinity());
    previous.assign(n, -1);
    done.assign(n, 0);
    cost[0] = 0;
    for (std::size_t round = 0; round < n; ++round) {
        std::size_t best = n;
        for (std::size_t i = 0; i < n; ++i)
            if (!done[i] && std::isfinite(cost[i]) && (best == n || cost[i] < cost[best])) best = i;
        // Either nothing more can be reached, or the goal is the cheapest open node and its cost
        // can't fall any further.
        if (best == n || best == 1) break;
        done[best] = 1;
        for (std::size_t i = 0; i < n; ++i) {
            if (done[i]) continue;
            const float c = cost[best] + glm::length(nodes[i] - nodes[best]);
            // The cost is compared first because the clearance test goes through the obstacles.
            if (c < cost[i] && clear(nodes[best], nodes[i], best == 0, i == 1)) {
                cost[i] = c;
                previous[i] = static_cast<int>(best);
            }
        }
    }
    if (previous[1] < 0) return way;  // boxed in: go straight and let the stuck recovery work
    way.clear();
    // Walks back from the goal (node 1) and stops at the start (node 0), which is left out of the
    // way.
    for (int i = 1; i > 0; i = previous[static_cast<std::size_t>(i)]) way.push_back(nodes[static_cast<std::size_t>(i)]);
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace furrow::autopilot
