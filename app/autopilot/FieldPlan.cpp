#include "app/autopilot/Player.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/farming/EngineStartButton.h"
#include "game/farming/FieldAreaTrigger.h"
#include "game/farming/LevelHandlerFarming.h"
#include "game/farming/ToolsController.h"
#include "game/level/GamePlayHandler.h"
#include "game/state/GameManager.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace furrow {

using namespace autopilot;

// ---- field tasks ----
FieldAreaTrigger* Autopilot::Impl::chooseField(const ToolsController& tasks, V2 pos) {
    const SceneObject* marks[] = {tasks.currentTask.taskDestination.get(), tasks.currentTask.taskHelper.get()};
    const std::vector<SceneObject*>& worked = tagged(workedTag(kind));
    FieldAreaTrigger* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    world().forEachLive<FieldAreaTrigger>([&](FieldAreaTrigger* area) {
        const Collider* c = area->get<Collider>();
        if (!c) return;
        const auto r = footprint(*c);
        if (!r) return;
        float score = -glm::length(r->centre - pos);
        for (const SceneObject* m : marks)
            if (m && (m == &area->object() || m->isAncestorOf(area->object()) || area->object().isAncestorOf(*m) ||
                      r->contains(flat(m->transform().position()))))
                score += 1e6f;
        for (const SceneObject* o : worked)
            if (hasLiveCollider(*o) && r->contains(flat(o->transform().position()))) score += 100;
        if (score > bestScore) {
            bestScore = score;
            best = area;
        }
    });
    return best;
}

// The headland turn onto the parallel lane `lateral` metres away: a half circle as wide as
// the jump (driven faster the wider it is) with a straight between when it is wider still, or
// a loop that swings away first when the lanes are closer than the tightest half circle.
Autopilot::Impl::Turn Autopilot::Impl::headlandTurn(float lateral) const {
    const float d = std::abs(lateral);
    Turn t;
    if (d >= 2 * turnRadius) {
        t.radius = std::min(d / 2, 3 * turnRadius);
        t.speed = std::clamp(t.radius * yawRate * 3.6f / 1.25f, 11.f, cruise);
        t.length = pi * t.radius + (d - 2 * t.radius);
    } else {
        const float theta = std::acos(std::clamp((d + 2 * turnRadius) / (4 * turnRadius), -1.f, 1.f));
        t.radius = turnRadius;
        t.speed = 11;
        t.length = turnRadius * (pi + 4 * theta);
    }
    return t;
}

// The order to drive evenly spaced lanes in (indices into them): in sequence, or interleaved
// in blocks (0, m, 1, m+1, ...) so that the turns need no loops; whichever turns least long.
void Autopilot::Impl::laneOrder(const std::vector<float>& offsets, std::vector<std::size_t>& order,
                                std::vector<std::size_t>& candidate) const {
    const std::size_t n = offsets.size();
    auto seconds = [&](const std::vector<std::size_t>& o) {
        float total = 0;
        for (std::size_t i = 1; i < o.size(); ++i) {
            const Turn t = headlandTurn(offsets[o[i]] - offsets[o[i - 1]]);
            total += t.length / (t.speed * kmh);
        }
        return total;
    };
    order.clear();
    for (std::size_t i = 0; i < n; ++i) order.push_back(i);
    if (n < 3) return;
    float best = seconds(order);
    const float gap = std::abs(offsets[1] - offsets[0]);
    const auto k = static_cast<std::size_t>(std::ceil(2 * turnRadius / std::max(gap, 0.1f)));
    for (std::size_t m : {(n + 1) / 2, k, k + 1}) {
        if (m < 2 || m >= n) continue;
        candidate.clear();
        for (std::size_t block = 0; block < n; block += 2 * m)
            for (std::size_t i = 0; i < m; ++i) {
                if (block + i < n) candidate.push_back(block + i);
                if (block + m + i < n) candidate.push_back(block + m + i);
            }
        // The first of the quickest, as tried in this order.
        if (const float s = seconds(candidate); s < best) {
            best = s;
            order.swap(candidate);
        }
    }
}

// The lanes of the next sweep. The first sweep covers the field evenly; later ones drive
// through what is left of the work (it shows on the field), each lane in the direction in
// which the implement reaches those objects, or evenly again, half a lane over, when
// nothing shows (ploughing).
void Autopilot::Impl::planLanes(V2 pos) {
    lanes.clear();
    const float spacing = laneSpacing();
    if (pass > 0 && kind != TaskType::Plowing) {
        // A rear implement stops short of the far edge (it is raised when the vehicle leaves
        // the field); a front one starts late after the near edge (it works a second after
        // the vehicle enters).
        const float farMiss = std::max(0.f, toolBack - halfLength) + 0.5f;
        const float nearMiss = toolFront > halfLength ? entrySpeed * kmh * 1.2f : 0.f;
        std::vector<std::pair<float, float>>& left = scratch.left;
        left.clear();
        for (const SceneObject* o : tagged(workedTag(kind))) {
            const V2 p = flat(o->transform().position());
            if (hasLiveCollider(*o) && area.contains(p)) left.push_back({field.local(p).y, field.local(p).x});
        }
        std::sort(left.begin(), left.end());
        std::vector<Scratch::Row>& rows = scratch.rows;
        rows.clear();
        for (std::size_t i = 0; i < left.size(); ++i) {
            if (rows.empty() || left[i].first - rows.back().offset > spacing * 0.5f)
                rows.push_back({left[i].first, i, i});
            rows.back().last = i + 1;
        }
        for (const Scratch::Row& row : rows) {
            auto reached = [&](float dir, float x) {
                return field.hu - dir * x >= farMiss && field.hu + dir * x >= nearMiss;
            };
            int plus = 0, minus = 0;
            for (std::size_t i = row.first; i < row.last; ++i) {
                plus += reached(1, left[i].second);
                minus += reached(-1, left[i].second);
            }
            bool bothNeeded = false;
            for (std::size_t i = row.first; i < row.last && !bothNeeded; ++i)
                bothNeeded = !reached(plus >= minus ? 1.f : -1.f, left[i].second);
            const float dir = lanes.empty() || lanes.back().dir < 0 ? 1.f : -1.f;  // keep turning where we can
            if (bothNeeded) {
                lanes.push_back({row.offset, dir});
                lanes.push_back({row.offset, -dir});
            } else {
                lanes.push_back({row.offset, plus >= minus ? 1.f : -1.f});
            }
        }
        if (!lanes.empty()) {
            // Start from the end nearer the vehicle.
            const V2 first = field.at(-lanes.front().dir * field.hu, lanes.front().offset);
            const V2 last = field.at(-lanes.back().dir * field.hu, lanes.back().offset);
            if (glm::length(last - pos) < glm::length(first - pos)) std::reverse(lanes.begin(), lanes.end());
            return;
        }
    }
    const float span = 2 * field.hw;
    std::vector<float>& offsets = scratch.offsets;
    std::vector<std::size_t>& order = scratch.order;
    offsets.clear();
    order.clear();
    if (kind == TaskType::Plowing) {
        // The plough counts while it moves over the ploughing ground, wherever: lanes far
        // enough apart for plain turns, to and fro across the field until the work is done.
        const float wide = std::max(spacing, 2 * turnRadius + 0.5f);
        const int n = std::max(1, static_cast<int>(std::floor(span / wide)));
        for (int i = 0; i < n; ++i)
            offsets.push_back(-field.hw + (static_cast<float>(i) + 0.5f) * span / static_cast<float>(n));
        const float stepsPerLane = 2 * field.hu / std::max(laneSpeed * kmh, 1.f) / Time::physicsStep;
        const int left = std::max(1, ploughLeft);
        const int count = static_cast<int>(std::ceil(static_cast<float>(left) / stepsPerLane * 1.3f)) + 1;
        for (int k = 0, i = 0, step = 1; k < count; ++k) {
            order.push_back(static_cast<std::size_t>(i));
            if (n == 1) continue;
            if (i + step < 0 || i + step >= n) step = -step;
            i += step;
        }
    } else {
        const int n = std::max(1, static_cast<int>(std::ceil(span / spacing)));
        const float step = span / static_cast<float>(n);
        const float shift = (pass % 2 == 1 && n > 1) ? step * 0.5f : 0.f;
        for (int i = 0; i < n; ++i)
            offsets.push_back(std::min(field.hw, -field.hw + (static_cast<float>(i) + 0.5f) * step + shift));
        laneOrder(offsets, order, scratch.candidate);
    }
    // Of the four ways to begin (from either side, in either direction), the nearest.
    float best = std::numeric_limits<float>::infinity();
    for (bool mirrored : {false, true})
        for (float dir : {1.f, -1.f}) {
            const float offset = mirrored ? -offsets[order.front()] : offsets[order.front()];
            const float d = glm::length(field.at(-dir * (field.hu + overrun()), offset) - pos);
            if (d >= best) continue;
            best = d;
            lanes.clear();
            float along = dir;
            for (std::size_t i : order) {
                lanes.push_back({mirrored ? -offsets[i] : offsets[i], along});
                along = -along;
            }
        }
}

// Where the work lies in the field area, as the player sees it: the ground the task's field
// objects cover (the lanes run along its longer side); the whole area when none show.
Rect Autopilot::Impl::workRect(const Rect& a) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    // The tagged objects and their colliders are visited in place: no lists are built.
    const std::string_view tag = workedTag(kind);
    world().visitObjects([&](const SceneObject& o) {
        if (!o.activeInHierarchy() || !o.hasTag(tag)) return false;
        o.visitAll<Collider>([&](const Collider* c) {
            if (!c->isLive()) return;
            const auto r = footprint(*c);
            if (!r || !a.contains(r->centre)) return;
            for (float su : {-1.f, 1.f})
                for (float sw : {-1.f, 1.f}) {
                    const V2 l = a.local(r->at(su * r->hu, sw * r->hw));
                    x0 = std::min(x0, l.x);
                    x1 = std::max(x1, l.x);
                    y0 = std::min(y0, l.y);
                    y1 = std::max(y1, l.y);
                }
        });
        return false;
    });
    if (x0 > x1) return a;
    x0 = std::max(x0, -a.hu);
    x1 = std::min(x1, a.hu);
    y0 = std::max(y0, -a.hw);
    y1 = std::min(y1, a.hw);
    Rect w = a;
    w.centre = a.at((x0 + x1) / 2, (y0 + y1) / 2);
    w.hu = std::max(0.5f, (x1 - x0) / 2);
    w.hw = std::max(0.5f, (y1 - y0) / 2);
    if (w.hw > w.hu) {
        std::swap(w.u, w.w);
        std::swap(w.hu, w.hw);
    }
    return w;
}

void Autopilot::Impl::planField(ToolsController& tasks, sdk::VehicleController& car, bool fresh) {
    const V2 pos = flat(car.object().transform().position());
    const V2 fwd = unit(flat(car.object().transform().forward()));
    FieldAreaTrigger* trigger = fresh ? chooseField(tasks, pos) : fieldArea.get();
    if (!trigger) {
        say("  no field area to work: waiting");
        mode = Mode::Idle;
        return;
    }
    fieldArea = trigger;
    area = *footprint(*trigger->get<Collider>());
    measureTool(tasks, car);
    if (fresh) field = workRect(area);

    const float cap = std::min(car.maxSpeed, GameManager::Instance().playerType == PlayerType::Tractor
                                                 ? ToolsController::tractorSpeedCap
                                                 : ToolsController::harvesterSpeedCap);
    const float need = workSpeed(kind);
    laneSpeed = std::max(need + 3, std::min(cap - 3, 26.f));
    entrySpeed = need + 3;
    ploughLeft = tasks.GetMaxLife() - tasks.Counter;

    if (lanes.empty()) {
        planLanes(pos);
        std::vector<float>& offsets = scratch.offsets;
        offsets.clear();
        for (const Lane& lane : lanes) offsets.push_back(lane.offset);
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(
            std::unique(offsets.begin(), offsets.end(), [](float a, float b) { return std::abs(a - b) < 0.1f; }),
            offsets.end());
        fmt::basic_memory_buffer<char, 128> how;
        if (lanes.size() > offsets.size()) fmt::format_to(std::back_inserter(how), "{} runs to and fro on ", lanes.size());
        fmt::format_to(std::back_inserter(how), "{} lane{}", offsets.size(), offsets.size() == 1 ? "" : "s");
        if (offsets.size() > 1) fmt::format_to(std::back_inserter(how), " {:.1f} m apart", offsets[1] - offsets[0]);
        sayf("  {} {:.0f} x {:.0f} m: {}", pass == 0 ? "sweeping the field" : "sweeping again,", 2 * field.hu,
             2 * field.hw, std::string_view(how.data(), how.size()));
    }

    PathBuilder b = startPath(pos, fwd);
    std::vector<Rect>& obstacles = scratch.obstacles;
    obstaclesBut(trigger, obstacles);
    obstacles.push_back(area.inflated(halfWidth + 1.f));
    const float over = overrun();
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const Lane& lane = lanes[i];
        const V2 heading = field.u * lane.dir;
        const V2 entry = field.at(-lane.dir * (field.hu + over), lane.offset);
        // The tool is lowered where the vehicle enters the area and works a second later: the
        // vehicle comes in no faster than lets it work from the edge of the objects on.
        const float margin = distanceOut(area, field.at(-lane.dir * field.hu, lane.offset), -heading);
        const float reach =
            toolFront > halfLength ? margin - (toolFront - halfLength) : margin + toolBack + halfLength;
        const float arrive = std::clamp(reach * 3.6f * 0.8f, need + 3, laneSpeed);
        Turn next;
        if (i + 1 < lanes.size() && lanes[i + 1].dir == -lane.dir)
            next = headlandTurn(lanes[i + 1].offset - lane.offset);
        const bool turned = i > 0 && lanes[i - 1].dir == -lane.dir;
        if (!turned) {
            // From the vehicle, or from the far end of the last lane, round to a point straight
            // before this lane, outside the area, so that the vehicle comes in along the lane.
            const V2 before = entry - heading * (distanceOut(area.inflated(halfWidth + 1.f), entry, -heading) +
                                                 2 * turnRadius + 3);
            if (i > 0 || glm::length(entry - pos) > 2 * turnRadius + 3 || glm::dot(fwd, heading) < 0.9f) {
                if (i == 0) leaveAreas(b, obstacles, before, halfLength + 2.5f, std::min(cruise, cap - 2), 11, scratch.trial);
                for (V2 p : routeAround(b.pos, before, obstacles, scratch.route)) b.to(p, cruise, 11);
            }
            b.to(entry, arrive, 11);
        }
        const float total = 2 * (field.hu + over);
        const int n = static_cast<int>(std::ceil(total / PathBuilder::spacing));
        for (int k = 1; k <= n; ++k) {
            const float run = total * static_cast<float>(k) / static_cast<float>(n);
            const float inside = run - over;  // metres into the worked rectangle
            const float speed = inside < 1              ? arrive
                                : inside < 2 * field.hu ? laneSpeed
                                : next.speed > 0        ? next.speed
                                                        : 11;
            b.pos = field.at(-lane.dir * (field.hu + over) + lane.dir * run, lane.offset);
            b.emit(speed, static_cast<int>(i));
        }
        b.dir = heading;
        if (next.speed > 0) {
            const float lateral = (lanes[i + 1].offset - lane.offset) * glm::dot(field.w, rightOf(heading));
            b.radius = next.radius;
            b.uTurn(lateral, next.speed);
            b.radius = turnRadius;
        }
    }
    b.straight(turnRadius, 11);
    followPath(b);
    mode = Mode::Path;
}

}  // namespace furrow
