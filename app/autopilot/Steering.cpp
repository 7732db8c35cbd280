/*
 * Drives the vehicle for one frame according to the current mode. On a path the follower supplies
 * the controls, and the checks after it notice a vehicle that is stuck or lost; waiting,
 * recovering and idling set the controls themselves. The timers are kept between frames, with -1
 * meaning that a timer is not running.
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

// ---- driving ----
void Autopilot::Impl::stop(sdk::VehicleController& car) {
    const float s = car.signedSpeed();
    // Brakes against forward motion and throttles against rolling back. Within 0.5 of standstill
    // both are released, so the two do not alternate around zero.
    if (s > 0.5f) drive(0, 1, 0);
    else if (s < -0.5f) drive(1, 0, 0);
    else drive(0, 0, 0);
}

void Autopilot::Impl::steer(GamePlayHandler& flow, ToolsController& tasks, sdk::VehicleController& car, double t) {
    const double dt = world().time().delta();
    const bool isHeld = held(car);
    const V2 pos = flat(car.object().transform().position());
    const V2 fwd = unit(flat(car.object().transform().forward()));
    if (isHeld) {
        // Held by the game (objective shown, trolley stop): nothing to do but wait.
        stuckSince = -1;
        // Without this, a hold of more than 12 seconds would count as having lost the way.
        indexSince = t;
        waitSince += dt;  // a hold counts as waiting, not as trying
    }

    // A field task with the tool raised in the field: the tool button lowers it.
    if (isFieldTask(kind) && fieldArea && area.contains(pos, -1.f) && tasks.ToolCurrentStatus() == PullType::Up) {
        // The tool must stay up in the field for over a second without a break before the button
        // is tapped.
        if (insideUpSince < 0) insideUpSince = t;
        if (t - insideUpSince > 1.0)
            if (Button* b = toolButton(flow))
                if (tap(*b)) say("  tapped the tool button: the tool was up in the field");
    } else {
        insideUpSince = -1;
    }

    switch (mode) {
        case Mode::Idle: stop(car); return;
        case Mode::Recover:
            if (t < recoverUntil) {
                drive(-1, 0, recoverSteer);
                return;
            }
            plan(tasks, car, false);
            return;
        case Mode::Wait: {
            stop(car);
            if (isHeld) return;
            // Counts from the later of the last progress and the start of the wait. With progress
            // at 10 and the wait begun at 12, time 13.6 gives 1.6: enough to tap the tool button,
            // too early to creep.
            const double quiet = t - std::max(lastProgress, waitSince);
            if (quiet > 1.5)
                if (Button* b = toolButton(flow))
                    if (tap(*b)) say("  tapped the tool button");
            if (quiet > 3.0) {
                // An even zoneTries allows a creep first; if that brings nothing, or the number is
                // odd, zoneTries goes up, and planZone() uses it to pick the approach.
                if (!creeping && zoneTries % 2 == 0) {
                    say("  nothing happens here: creeping on");
                    creep(car);
                } else {
                    ++zoneTries;
                    say("  still nothing: trying another way in");
                    plan(tasks, car, false);
                }
            }
            return;
        }
        case Mode::Path: break;
    }

    const Follower::Controls c = follower.update(pos, fwd, car.signedSpeed(), car.maxYawRate, car.fullSteerSpeed);
    if (follower.finished) {
        if (isFieldTask(kind)) {
            // The sweep is over and the task is not: sweep again.
            ++pass;
            lanes.clear();
            plan(tasks, car, false);
        } else {
            if (!creeping) sayf("  stopped at the destination after {:.1f} s", t - taskStarted);
            mode = Mode::Wait;
            waitSince = t;
            stop(car);
        }
        return;
    }
    drive(c.throttle, c.brake, c.steer);
    // A held vehicle stands still however much throttle it gets, which the checks below would take
    // for being stuck.
    if (isHeld) return;

    // Stuck against something: back off and think again.
    if (c.targetSpeed > 2 && std::abs(car.signedSpeed()) < 0.7f) {
        if (stuckSince < 0) stuckSince = t;
        // Blocked from time 20, the vehicle starts backing off just after 21.5 and keeps at it for
        // 1.8 seconds.
        if (t - stuckSince > 1.5) {
            mode = Mode::Recover;
            recoverUntil = t + 1.8;
            // Reverses with the wheel on the opposite side to the one that got stuck; a straight
            // wheel gets 1.
            recoverSteer = c.steer > 0 ? -1.f : 1.f;
            stuckSince = -1;
            say("  stuck: backing off");
        }
    } else {
        stuckSince = -1;
    }
    // Going round in circles without getting along the path: plan afresh.
    if (follower.index != lastIndex) {
        lastIndex = follower.index;
        indexSince = t;
    } else if (t - indexSince > 12) {
        say("  lost the way: planning afresh");
        plan(tasks, car, false);
    }
}

}  // namespace furrow
