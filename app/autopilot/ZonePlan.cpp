/*
 * Plans the drive into a task's destination zone and the slow move onward inside it. The zone
 * comes from the destination's trigger colliders; the approach is one whose last stretch is free
 * of obstacles, if there is one, and the path ends at speed zero. The stopping point is shifted by
 * payloadBack, so that a trolley behind, not the vehicle, comes to rest on the zone's centre.
 * steer() raises zoneTries after a fruitless wait, which makes the next plan move on to another
 * approach.
 */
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
#include <cassert>
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace furrow {

using namespace autopilot;

// ---- zone tasks ----
namespace {
// The few ways into a zone, on the stack.
struct Ways {
    // Six covers the most planZone() can add: one from the helper, two along the long side, one
    // straight and two across. A further way needs a larger array, since the assert is gone in
    // builds with NDEBUG.
    std::array<V2, 6> items{};
    std::size_t count = 0;
    void push_back(V2 v) {
        assert(count < items.size());
        items[count++] = v;
    }
    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    const V2* begin() const { return items.data(); }
    const V2* end() const { return items.data() + count; }
    V2 operator[](std::size_t i) const { return items[i]; }
};
}  // namespace

// The part of the vehicle a zone task brings in: the trolley, for the trolley's tasks.
float Autopilot::Impl::payloadOffset(const ToolsController& tasks, const sdk::VehicleController& car) const {
    const bool trolley = tasks.currentTool.toolType == ToolsType::Trolly &&
                         (kind == TaskType::Trolly_to_Harvester || kind == TaskType::Trolly_to_WareHouse ||
                          kind == TaskType::Graining);
    const SceneObject* model = tasks.currentTool.tool.get();
    if (!trolley || !model) return 0;
    const V2 pos = flat(car.object().transform().position());
    const V2 f = unit(flat(car.object().transform().forward()));
    float sum = 0;
    int n = 0;
    model->visitAllInChildren<Collider>(
        [&](const Collider* c) {
            // Takes the middle of each collider's bounds and measures it along the vehicle's
            // forward axis, negative when behind. Middles at -4 and -6 average to -5, so the
            // offset returned is 5.
            sum += glm::dot(flat(c->worldShape().bounds().min + c->worldShape().bounds().max) * 0.5f - pos, f);
            ++n;
        },
        true);
    const float along =
        n > 0 ? sum / static_cast<float>(n) : glm::dot(flat(model->transform().position()) - pos, f);
    // A payload level with the vehicle's centre or ahead of it needs no shift.
    return std::max(0.f, -along);
}

void Autopilot::Impl::planZone(ToolsController& tasks, sdk::VehicleController& car) {
    const V2 pos = flat(car.object().transform().position());
    const V2 fwd = unit(flat(car.object().transform().forward()));
    SceneObject* dest = tasks.currentTask.taskDestination.get();
    SceneObject* helper = tasks.currentTask.taskHelper.get();
    // The helper stands in for a destination that is absent or inactive. Afterwards helper may be
    // null, which the guide arrow test below allows for.
    if (!dest || !dest->activeInHierarchy()) std::swap(dest, helper);
    if (!dest) {
        say("  this task shows no destination: waiting");
        mode = Mode::Idle;
        return;
    }
    zoneIsArea = false;
    std::vector<Collider*>& volumes = scratch.colliders;
    volumes.clear();
    dest->getAllInChildren<Collider>(volumes);
    float biggest = 0;
    for (const Collider* c : volumes) {
        if (!c->isTrigger) continue;
        // Keeps the trigger with the largest footprint, the first one if two are equal. A
        // footprint of zero size never passes, so the zone then stays a mere point.
        if (auto r = footprint(*c); r && r->hu * r->hw > biggest) {
            biggest = r->hu * r->hw;
            zone = *r;
            zoneIsArea = true;
        }
    }
    if (!zoneIsArea) {
        zone = Rect{};
        zone.centre = flat(dest->transform().position());
    }
    payloadBack = payloadOffset(tasks, car);
    const V2 payload = pos - fwd * payloadBack;
    // Only the first try may end here. After a failed wait the vehicle may well be inside the zone
    // already, and has to drive in afresh.
    if (zoneIsArea && zone.contains(payload, -0.3f) && zoneTries == 0) {
        // Already there (the last task ended in the same place).
        mode = Mode::Wait;
        waitSince = now();
        return;
    }
    const V2 c = zone.centre;
    std::vector<Rect>& obstacles = scratch.obstacles;
    std::vector<Rect>& all = scratch.all;
    obstacles.clear();
    obstaclesBut(nullptr, all);
    // Every way ends at the zone's centre, so an obstacle containing that centre would block them
    // all; such obstacles are left out.
    for (const Rect& r : all)
        if (!r.contains(c)) obstacles.push_back(r);

    // The way in: along the guide arrow when the task shows one, else along the zone's long
    // side from the nearer end, else straight from here; the first of these whose last
    // stretch is clear.
    Ways ways;
    if (helper && helper != dest && glm::length(c - flat(helper->transform().position())) > 3)
        ways.push_back(unit(c - flat(helper->transform().position())));
    if (zoneIsArea && zone.hu > 1.3f * zone.hw) {
        // Picks the direction of travel that enters from the vehicle's side: if the centre lies 10
        // further along zone.u than the vehicle, the way in is +zone.u. The opposite way follows
        // as second choice.
        const float side = glm::dot(c - pos, zone.u) >= 0 ? 1.f : -1.f;
        ways.push_back(zone.u * side);
        ways.push_back(-zone.u * side);
    }
    ways.push_back(unit(c - pos));
    if (zoneIsArea) {
        ways.push_back(zone.w);
        ways.push_back(-zone.w);
    }
    // Leaves room to turn and straighten out before the zone. With hu 5, halfLength 2, payloadBack
    // 3 and turnRadius 6 it is 5 + 2 + 3 + 12 + 2 = 24.
    const float runIn = (zoneIsArea ? zone.hu : 0) + halfLength + payloadBack + 2 * turnRadius + 2;
    Ways clearWays;
    for (V2 a : ways) {
        const V2 before = c - a * runIn;
        const bool blocked = std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& r) {
            return r.contains(before) || crosses(r, before, c);
        });
        if (!blocked) clearWays.push_back(a);
    }
    // If every way is blocked they all stay in play, which also keeps the modulo below from
    // dividing by zero.
    if (clearWays.empty()) clearWays = ways;
    // With three clear ways, tries 0, 1, 2 and 3 take the first, second, third and first again.
    const V2 approach = clearWays[static_cast<std::size_t>(zoneTries) % clearWays.size()];
    const V2 goal = c + approach * payloadBack;  // where the vehicle's centre stops
    const float turnSpeed = 11, arriveSpeed = 8;

    PathBuilder b = startPath(pos, fwd);
    const V2 before = c - approach * runIn;
    // The detour to the start of the run-in is skipped only when the goal is near and the vehicle
    // already points within about 45 degrees of the approach.
    if (glm::length(goal - pos) > runIn + 2 || glm::dot(fwd, approach) < 0.7f) {
        const float fieldCap = GameManager::Instance().playerType == PlayerType::Tractor
                                   ? ToolsController::tractorSpeedCap
                                   : ToolsController::harvesterSpeedCap;
        leaveAreas(b, obstacles, before, halfLength + 2.5f, std::min(cruise, fieldCap - 2), turnSpeed, scratch.trial);
        for (V2 p : routeAround(b.pos, before, obstacles, scratch.route)) b.to(p, cruise, turnSpeed);
    }
    b.to(goal, std::min(cruise, 20.f), turnSpeed);
    // The last metres slowly, to stop in the zone.
    for (auto it = b.points.rbegin(); it != b.points.rend() && glm::length(it->p - goal) < 6; ++it)
        it->speed = std::min(it->speed, arriveSpeed);
    if (!b.points.empty()) b.points.back().speed = 0;
    followPath(b);
    mode = Mode::Path;
    sayf("  driving to {} ({:.0f} m away)", dest->name(), glm::length(goal - pos));
}

// Moves on slowly through the zone, for zones that want a part of the vehicle (a hitch, a
// trolley behind) where the centre stopped short of it.
void Autopilot::Impl::creep(sdk::VehicleController& car) {
    PathBuilder b = startPath(flat(car.object().transform().position()), unit(flat(car.object().transform().forward())));
    // With halfLength 2.5 and hu 3 this is 8 onward; a point zone gives just the vehicle's own
    // length, and never less than 4.
    b.straight(std::max(4.f, 2 * halfLength + (zoneIsArea ? zone.hu : 0)), 5);
    if (!b.points.empty()) b.points.back().speed = 0;
    followPath(b);
    mode = Mode::Path;
    // Tells steer() that the creep has been used, so that the next fruitless wait tries another
    // way in.
    creeping = true;
}

}  // namespace furrow
