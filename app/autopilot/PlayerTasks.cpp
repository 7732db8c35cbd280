/*
 * Follows the game's task list and turns each task into a plan to drive. watchTask() compares the
 * sequencer with what it saw last, tells the differences and calls plan() when the task changes;
 * plan() measures the vehicle, drops the lanes already driven and hands over to the field or the
 * zone planner. The remaining methods supply measurements taken from colliders and lists of
 * obstacles or tagged objects. Those lists are kept and refilled, so a result holds only until the
 * next call that fills the same list.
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
#include <cctype>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace furrow {

using namespace autopilot;

// ---- tasks ----
void Autopilot::Impl::watchTask(ToolsController& tasks, sdk::VehicleController& car, double t) {
    // The counter is one ahead of the index; at 0 no task has begun and there is nothing to watch.
    const int index = tasks.taskCounter - 1;
    if (index < 0 || tasks.task.empty()) return;
    // The tool's first lowering and raising in each task are told; turns outside a field
    // raise and lower it on every lane, which is not worth a line each.
    const PullType tool = tasks.ToolCurrentStatus();
    // Runs before the task change below, so a tool that moves in the same step is judged by the
    // old task's kind. The first status after None is stored without being told.
    if (tool != toolSeen) {
        if (toolSeen != PullType::None && tool != PullType::None && !(isFieldTask(kind) && tool == PullType::Up)) {
            int& told = tool == PullType::Down ? toldDown : toldUp;
            if (told++ == 0) say(tool == PullType::Down ? "  tool down" : "  tool up");
        }
        toolSeen = tool;
    }
    if (index != taskIndex) {
        if (taskIndex >= 0) sayf("  task done in {:.1f} s", t - taskStarted);
        taskIndex = index;
        toldDown = toldUp = 0;
        kind = tasks.currentTask.taskType;
        lastCounter = tasks.Counter;
        lastQuarter = 0;
        taskStarted = lastProgress = t;
        const std::string& msg = tasks.currentTask.taskMsg;
        sayf("task {}/{} {}: {}{}{}({} step{})", index + 1, tasks.task.size(), taskName(kind),
             msg.empty() ? "" : "\"", msg, msg.empty() ? "" : "\" ", tasks.GetMaxLife(),
             tasks.GetMaxLife() == 1 ? "" : "s");
        // Comes last because plan() chooses the planner by `kind`, which was set just above.
        plan(tasks, car, true);
    }
    if (tasks.Counter != lastCounter) {
        lastCounter = tasks.Counter;
        lastProgress = t;
        const int life = std::max(1, tasks.GetMaxLife());
        // Whole quarters, rounded down: 7 of 12 steps gives 28 / 12 = 2, told as 50%. A jump over
        // several quarters gives one line, and tasks of fewer than 4 steps give none.
        const int quarter = std::min(4, tasks.Counter * 4 / life);
        if (quarter > lastQuarter && life >= 4) {
            lastQuarter = quarter;
            sayf("  progress {}% ({}/{})", quarter * 25, tasks.Counter, life);
        }
    }
    // The counter stays on the last task when it is done, so no index change reports it;
    // isCompleted() has to be asked.
    if (!allTasksDone && tasks.taskCounter >= static_cast<int>(tasks.task.size()) && tasks.isCompleted()) {
        allTasksDone = true;
        sayf("  task done in {:.1f} s; every task is done", t - taskStarted);
    }
}

// The obstacles on the way: the field areas (crossing one would work the wrong field, or
// show the objective again) but `except`, and whatever solid stands on the ground (buildings,
// bales, people).
void Autopilot::Impl::obstaclesBut(const FieldAreaTrigger* except, std::vector<Rect>& out) {
    out.clear();
    world().forEachLive<FieldAreaTrigger>([&](const FieldAreaTrigger* trigger) {
        if (trigger == except) return;
        // The margin makes room for the vehicle's body around a path laid for its centre: with a
        // halfWidth of 1.2 m a field area grows by 3.2 m, a solid below by 2.7 m. halfWidth must
        // therefore be measured first, as plan() does.
        if (const Collider* c = trigger->get<Collider>())
            if (auto r = footprint(*c)) out.push_back(r->inflated(halfWidth + 2.f));
    });
    const sdk::VehicleController* car = vehicle();
    world().forEachLive<Collider>([&](const Collider* c) {
        if (c->isTrigger || c->attachedBody()) return;
        // Without this the vehicle and the parts under it would be obstacles to its own path.
        if (car && (&car->object() == &c->object() || car->object().isAncestorOf(c->object()))) return;
        if (c->worldBounds().max.y < 0.3f) return;  // flat on the ground: driven over
        // Both extents must be under 80, so a very wide collider does not become one huge
        // obstacle.
        if (auto r = footprint(*c); r && r->hu < 80 && r->hw < 80) out.push_back(r->inflated(halfWidth + 1.5f));
    });
}

void Autopilot::Impl::roomForObstacles() {
    // An upper bound: flat and very large colliders are counted too, though obstaclesBut() leaves
    // them out.
    std::size_t count = 1;  // the worked field's area, added by the field plan
    world().visitObjects([&](SceneObject& o) {
        if (o.get<FieldAreaTrigger>()) ++count;
        o.visitAll<Collider>([&](const Collider* c) { count += !c->isTrigger && !c->attachedBody(); });
        return false;
    });
    scratch.obstacles.reserve(count);
    scratch.all.reserve(count);
    scratch.route.reserve(count);
}

// The result is scratch.objects itself, so a second call overwrites the first one's list.
const std::vector<SceneObject*>& Autopilot::Impl::tagged(std::string_view tag) {
    scratch.objects.clear();
    world().visitObjects([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) scratch.objects.push_back(&o);
        return false;
    });
    return scratch.objects;
}

void Autopilot::Impl::measureVehicle(const sdk::VehicleController& car) {
    // Radius is speed over yaw rate: 15 km/h is 4.17 m/s and 50 degrees per second is 0.873 rad/s,
    // which gives 4.77 m. The lower bound keeps a yaw rate of 0 from dividing by zero.
    const float rMin = (car.fullSteerSpeed * kmh) / std::max(glm::radians(car.maxYawRate), 1e-3f);
    // 15% wider than the tightest turn (4.77 m becomes 5.49 m), which leaves some steering in hand
    // to correct with.
    turnRadius = rMin * 1.15f;
    scratch.trial.reserve(trialTurnRoom(turnRadius));
    yawRate = glm::radians(car.maxYawRate);
    // 3 km/h below top speed, kept between 12 and 35: a top speed of 30 gives 27, one of 50 gives
    // 35.
    cruise = std::max(12.f, std::min(car.maxSpeed - 3, 35.f));
    // These stand when the vehicle has no solid box.
    halfLength = 2.5f;
    halfWidth = 1.2f;
    bool measured = false;  // by the first solid box of the vehicle's own object
    car.object().visitAll<Collider>([&](const Collider* c) {
        if (measured || c->isTrigger) return;
        const WorldShape s = c->worldShape();
        if (s.kind != WorldShape::Kind::Box) return;
        const V2 f = flat(car.object().transform().forward()), r = rightOf(unit(f));
        float along = 0, across = 0;
        for (int i = 0; i < 3; ++i) {
            // Adding each axis' share gives the half extent along a direction however the box is
            // turned. For half sizes 1.2, 0.8 and 2.5 in line with the vehicle, `along` is 2.5 and
            // `across` 1.2, the upright axis adding nothing.
            along += std::abs(glm::dot(flat(s.box.axis[i]), unit(f))) * s.box.half[i];
            across += std::abs(glm::dot(flat(s.box.axis[i]), r)) * s.box.half[i];
        }
        halfLength = along;
        halfWidth = across;
        measured = true;
    });
}

// How wide the implement works and how far behind the vehicle's centre it reaches.
void Autopilot::Impl::measureTool(const ToolsController& tasks, const sdk::VehicleController& car) {
    const V2 pos = flat(car.object().transform().position());
    const V2 f = unit(flat(car.object().transform().forward())), r = rightOf(f);
    float width = 0, back = -1e9f, front = -1e9f;
    bool any = false;
    for (const Ref<Collider>& ref : tasks.currentTool.colliders) {
        const Collider* c = ref.get();
        if (!c) continue;
        const WorldShape s = c->worldShape();
        float lo = 1e9f, hi = -1e9f, rear = 1e9f, ahead = -1e9f;
        // Widens the ranges by one corner, measured from the vehicle's centre: to the right for
        // `lo` and `hi`, forwards for `rear` and `ahead`.
        auto take = [&](glm::vec3 corner) {
            const V2 d = flat(corner) - pos;
            lo = std::min(lo, glm::dot(d, r));
            hi = std::max(hi, glm::dot(d, r));
            rear = std::min(rear, glm::dot(d, f));
            ahead = std::max(ahead, glm::dot(d, f));
        };
        if (s.kind == WorldShape::Kind::Sphere) {
            take(s.sphere.centre + glm::vec3(s.sphere.radius, 0, s.sphere.radius));
            take(s.sphere.centre - glm::vec3(s.sphere.radius, 0, s.sphere.radius));
        } else {
            // All eight corners, one for each choice of signs, since a tilted box can reach
            // furthest with any of them.
            for (float a : {-1.f, 1.f})
                for (float b : {-1.f, 1.f})
                    for (float d : {-1.f, 1.f})
                        take(s.box.centre + s.box.axis[0] * (a * s.box.half[0]) +
                             s.box.axis[1] * (b * s.box.half[1]) + s.box.axis[2] * (d * s.box.half[2]));
        }
        const float w = hi - lo;
        // Slivers under 0.3 m do not count, and of equal widths the first stays: 0.2, 2.8 and 1.0
        // leave 2.8.
        if (w < 0.3f || (any && w <= width)) continue;
        // The widest working zone sets the lanes (a narrow one behind only tidies up).
        width = w;
        // Offsets behind the centre are negative, so a rear of -4.2 becomes a toolBack of 4.2.
        // toolFront keeps its sign and is negative when the whole zone lies behind the centre.
        back = -rear;
        front = ahead;
        any = true;
    }
    // With no usable collider the defaults keep planning possible: 3 m of width gives lanes 2.55 m
    // apart.
    toolWidth = any ? width : 3.f;
    toolBack = any ? back : 4.f;
    toolFront = any ? front : 0.f;
}

void Autopilot::Impl::plan(ToolsController& tasks, sdk::VehicleController& car, bool fresh) {
    // Must come first: startPath() takes its radius from here, and overrun() the half length.
    measureVehicle(car);
    stuckSince = -1;
    creeping = false;
    if (fresh) {
        pass = 0;
        zoneTries = 0;
        lanes.clear();
    } else if (const int done = follower.lane(); done > 0 && done <= static_cast<int>(lanes.size())) {
        // lane() still refers to the old path, so it is read before a new one replaces it. On lane
        // 2 of five, lanes 0 and 1 go and the unfinished lane 2 becomes the first. On a way
        // between lanes it is -1 and nothing is dropped.
        lanes.erase(lanes.begin(), lanes.begin() + done);  // replanning mid-sweep: the lanes behind are done
    }
    if (isFieldTask(kind)) planField(tasks, car, fresh);
    else planZone(tasks, car);
    // Progress is timed anew, so that time spent at a point of the old path does not count against
    // the new one.
    lastIndex = 0;
    indexSince = now();
}

}  // namespace furrow
