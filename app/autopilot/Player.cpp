/*
 * Takes one attempt at a level from loading to its outcome. begin() resets the state, loads the
 * scene if asked and checks that the level exists; step() then passes through a fixed row of
 * gates: scene parts present, outcome, time limit, panels, engine, start button, tasks, steering.
 * A gate that is not passed ends the step, so steering is reached only with an enabled vehicle and
 * no panel in the way. finish() closes the attempt, after which step() does nothing. Durations are
 * measured in game time, taps and the overall limit in real time.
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

void Autopilot::Impl::say(std::string_view text) {
    if (narrator) narrator(text);
}

void Autopilot::Impl::finish(bool completed, std::string why) {
    outcome.completed = completed;
    outcome.failure = std::move(why);
    outcome.gameSeconds = now() - started;
    done = true;
    release();
    // `why` has been moved from by now, so the text is read from the outcome.
    if (!completed) sayf("  the level is lost: {}", outcome.failure);
}

// ---- what the vehicle is doing ----
sdk::VehicleController* Autopilot::Impl::vehicle() {
    // Looked up afresh on each call and null without a manager or a vehicle, so callers must test
    // the result.
    sdk::VehicleManager* manager = sdk::VehicleManager::instance();
    return manager ? manager->vehicle() : nullptr;
}

// One of the four conditions is enough. startEngine() looks at enabled() alone, so a vehicle can
// pass it and still count as held here.
bool Autopilot::Impl::held(const sdk::VehicleController& car) {
    const RigidBody* body = car.body();
    return (body && body->isKinematic) || !car.enabled() || !car.canControl || !car.engineRunning;
}

// Does nothing without a vehicle, which lets begin() and finish() call release() whether or not a
// scene is loaded.
void Autopilot::Impl::drive(float throttle, float brake, float steer) {
    if (sdk::VehicleController* car = vehicle()) car->setHeldInput(throttle, brake, steer);
}

void Autopilot::Impl::release() {
    drive(0, 0, 0);
    if (Component* button = heldButton.get())
        if (auto* events = world().service<EventSystem>()) events->release(*button);
    // Dropped even when the widget or the event system is gone, so that startEngine() begins with
    // a new press instead of waiting on an old one.
    heldButton = nullptr;
}

// Taps a widget as a finger would; at most one tap every half second.
bool Autopilot::Impl::tap(Component& widget) {
    // False means that no tap was made; tapPanels() starts its longer pause only on true. After a
    // tap at 10.0 s the next can come at 10.5 s, whichever widget it is for.
    if (real() < nextTap) return false;
    auto* events = world().service<EventSystem>();
    if (!events) return false;
    events->click(widget);
    nextTap = real() + 0.5;
    return true;
}

// ---- the level ----
void Autopilot::Impl::begin(AutopilotLevel level, bool load) {
    // Comes before the reset and the load, while the old vehicle and the held button can still be
    // reached.
    release();
    outcome = {};
    outcome.level = level;
    done = false;
    clockRunning = allTasksDone = completeShown = false;
    heldButton = nullptr;
    engineTries = 0;
    noVehicleSince = -1;
    // No task has index -1, so watchTask() takes the first one it sees as new and plans for it.
    taskIndex = -1;
    kind = TaskType::None;
    toolSeen = PullType::None;
    mode = Mode::Idle;
    scratch.path.clear();
    follower.follow(scratch.path);  // no path; the lists keep their room
    nextTap = nextPanelTap = 0;

    // As the menus do: mode, level and vehicle into the game state, then the scene.
    GameManager& gm = GameManager::Instance();
    if (load) {
        gm.modeType = level.mode;
        gm.currentLevelNumber = level.level;
        gm.selectedPlayer = 0;
    }
    // Read before play starts: the reward is later the difference from this.
    coinsBefore = gm.GetCoins();
    started = now();
    startedReal = real();

    std::string error;
    if (load && !runtime.scenes().loadNow(scene, &error)) {
        // One line: the first error, and how many more the log holds.
        const auto lines = static_cast<int>(std::count(error.begin(), error.end(), '\n') + 1);
        // Without a line break find() gives npos and substr() keeps the whole text. Three lines
        // hold two breaks, so `lines` is 3 and the message ends with "(and 2 more in the log)".
        std::string first = error.substr(0, error.find('\n'));
        if (lines > 1) first += fmt::format(" (and {} more in the log)", lines - 1);
        finish(false, "cannot load the gameplay scene: " + first);
        return;
    }
    // Both clocks are read again so that loading does not count as play; the earlier values serve
    // finish() when the load fails.
    started = now();
    startedReal = real();
    roomForObstacles();
    // Holds the highest level number of each mode. Levels are numbered from 1 and index gameLevels
    // directly, so entry 0 is not counted: 11 entries give levels 1 to 10, and an empty list gives
    // 0.
    levels.clear();
    if (LevelHandlerFarming* setUp = LevelHandlerFarming::Instance())
        for (const GameModes& m : setUp->gameModes)
            levels.push_back(std::max(0, static_cast<int>(m.gameLevels.size()) - 1));
    const int mode = static_cast<int>(level.mode);
    if (mode < 0 || mode >= static_cast<int>(levels.size()) || level.level < 1 ||
        level.level > levels[static_cast<std::size_t>(mode)]) {
        // 0 both for a mode out of range and for one without levels; the two share the second
        // message.
        const int have =
            mode >= 0 && mode < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(mode)] : 0;
        finish(false, have > 0 ? fmt::format("the gameplay scene has no such level ({} has levels 1 to {})",
                                             modeName(level.mode), have)
                               : fmt::format("the gameplay scene has no levels of {}", modeName(level.mode)));
        return;
    }
    // Instance() cannot be null here: without a level handler `levels` stays empty and the check
    // above has already returned.
    const std::size_t tasks = LevelHandlerFarming::Instance()
                                  ->gameModes[static_cast<std::size_t>(mode)]
                                  .gameLevels[static_cast<std::size_t>(level.level)]
                                  .tasks.size();
    sayf("{} level {}: {} task{}", modeName(level.mode), level.level, tasks, tasks == 1 ? "" : "s");
}

void Autopilot::Impl::step() {
    if (done) return;
    const double t = now();
    outcome.gameSeconds = t - started;
    GameManager& gm = GameManager::Instance();
    auto* flow = dynamic_cast<GamePlayHandler*>(gm.GamePlayHandler());
    ToolsController* tasks = ToolsController::instance.get();
    sdk::VehicleController* car = vehicle();

    // The wait starts at the first step that misses one of the three and is cleared by a step that
    // finds them all, so only an unbroken gap of more than 5 s loses the level. The message names
    // the first one missing.
    if (!flow || !tasks || !car) {
        if (noVehicleSince < 0) noVehicleSince = t;
        if (t - noVehicleSince > 5)
            finish(false, !flow    ? "the gameplay scene has no level flow (GamePlayHandler)"
                          : !tasks ? "the gameplay scene has no task sequencer (ToolsController)"
                                   : "there is no player vehicle");
        return;
    }
    noVehicleSince = -1;

    // Comes before the time limit, so that a level already completed is not turned into a failure
    // while its buttons are awaited.
    if (watchOutcome(*flow, *tasks, t)) return;
    if (real() - startedReal > attemptLimitSeconds) {
        finish(false, fmt::format("gave up after {} s {}", static_cast<int>(attemptLimitSeconds), where(*tasks)));
        return;
    }
    if (tapPanels(*flow)) {
        drive(0, 0, 0);
        return;
    }
    if (!startEngine(*flow, *car, t)) {
        drive(0, 0, 0);
        return;
    }
    if (!flow->isGameStarted && !gm.GameStoped)
        if (Button* start = buttonCalling(world(), {"StartGame", "StartAfterStory", "ShowToturialPanelStart"}))
            if (tap(*start)) say("  tapped the start button");
    // Happens once per attempt; clockStarted is the point from which the played seconds are
    // counted.
    if (flow->isGameStarted && !clockRunning) {
        clockRunning = true;
        clockStarted = t;
        sayf("  the clock runs: {} s", static_cast<int>(flow->CurrentTime));
    }
    // Must run before steer(): a new task is noticed and planned here, so steering does not follow
    // the last task's path.
    watchTask(*tasks, *car, t);
    if (allTasksDone) {
        stop(*car);
        return;
    }
    steer(*flow, *tasks, *car, t);
}

// Where the level stands, for failure messages.
std::string Autopilot::Impl::where(const ToolsController& tasks) const {
    if (taskIndex < 0) return "before the first task";
    return fmt::format("in task {} of {} ({}, {} of {} steps)", taskIndex + 1, tasks.task.size(), taskName(kind),
                       tasks.Counter, tasks.GetMaxLife());
}

// True once the level has ended (and the attempt with it).
bool Autopilot::Impl::watchOutcome(GamePlayHandler& flow, const ToolsController& tasks, double t) {
    GameManager& gm = GameManager::Instance();
    // The figures are taken once, when the panel is first seen, so waiting for its buttons does
    // not change them.
    if (!completeShown && isShown(flow.LevelComplete)) {
        completeShown = true;
        completeAt = t;
        outcome.secondsLeft = flow.CurrentTime;
        // Counted from the level's load if the clock was never seen running.
        outcome.playedSeconds = static_cast<float>(t - (clockRunning ? clockStarted : started));
        outcome.coins = gm.GetCoins() - coinsBefore;
        // Time played is rounded and time left is cut: 59.6 s shows as 60, 12.9 s as 12.
        sayf("  level complete in {} s with {} s left: +{} coins ({} coins now)",
                        static_cast<int>(std::lround(outcome.playedSeconds)),
                        static_cast<int>(std::floor(outcome.secondsLeft)), outcome.coins, gm.GetCoins());
    }
    // The pedals stay released until the next button shows, or 30 s of game time pass; a level
    // without that button finishes at once. Each way counts as completed, and the failure test
    // below is no longer reached.
    if (completeShown) {
        drive(0, 0, 0);
        // A player waits for the panel's buttons (the next level is unlocked by then).
        if (isShown(flow.btnNext) || !flow.btnNext || t - completeAt > 30) finish(true);
        return true;
    }
    // Where there is no fail panel, the flow's flag together with the stopped game stands in for
    // it.
    if (isShown(flow.LevelFail) || (flow.isComleted && gm.GameStoped && !flow.LevelFail)) {
        finish(false, "the clock ran out " + where(tasks));
        return true;
    }
    return false;
}

// Panels in the way: the rate-us panel, a tutorial that froze the game.
bool Autopilot::Impl::tapPanels(GamePlayHandler& flow) {
    // One tap, then the panel is given time to go (its button acts with a delay): a second
    // tap would act twice.
    if (isShown(flow.rateUsPanel)) {
        // The button that declines: it closes the panel without rating (rating opens the store).
        Button* later = buttonCalling(world(), {"HideRateUsPanel"}, flow.rateUsPanel.get(), {"RAteUs", "OpenUrl"});
        // The panel's own buttons are tried first; only when none fits is the search made without
        // a parent.
        if (!later) later = buttonCalling(world(), {"HideRateUsPanel"}, nullptr, {"RAteUs", "OpenUrl"});
        // tap() acts as soon as it is called, so it has to be the last condition.
        if (later && real() >= nextPanelTap && tap(*later)) {
            nextPanelTap = real() + 5;
            say("  the rate-us panel: not now");
        }
        // True even when nothing was tapped: step() must not drive on while the panel is up.
        return true;
    }
    if (world().time().scale() == 0) {
        if (Button* go = buttonCalling(world(), {"HideToturialPanel", "Resume"}))
            if (real() >= nextPanelTap && tap(*go)) {
                nextPanelTap = real() + 5;
                say("  closed the panel that paused the game");
            }
        return true;
    }
    return false;
}

// Holds the engine start button until the vehicle can be driven. True once it can.
bool Autopilot::Impl::startEngine(GamePlayHandler& flow, sdk::VehicleController& car, double t) {
    auto* events = world().service<EventSystem>();
    // Being enabled is the sign that the start worked. The press spans many steps, so the button
    // is let go here, in the first step that sees the vehicle enabled.
    if (car.enabled()) {
        if (Component* button = heldButton.get()) {
            if (events) events->release(*button);
            heldButton = nullptr;
            sayf("  engine started (start button held {:.1f} s)", t - holdSince);
        }
        return true;
    }
    EngineStartButton* button = nullptr;
    if (SceneObject* o = flow.startEngineBtn.get()) button = o->get<EngineStartButton>();
    if (!button || !button->isLive()) button = world().findFirst<EngineStartButton>();
    if (!events || !button || !button->isLive()) return false;  // nothing to press yet
    if (!heldButton) {
        if (real() < nextTap) return false;
        // Five holds are tried; the sixth attempt to press ends the level instead. begin() sets
        // the count back.
        if (++engineTries > 5) {
            finish(false, "the engine does not start: holding the start button does nothing");
            return false;
        }
        events->press(*button);
        heldButton = button;
        // Game time, to match the button's `delay`: with a delay of 1 s the button is let go after
        // 1.3 s if the vehicle is still off.
        holdSince = t;
        say("  holding the engine start button");
    } else if (t - holdSince > button->delay + 0.3) {
        // Held long enough and still off: let go and try again.
        events->release(*heldButton.get());
        heldButton = nullptr;
        nextTap = real() + 0.5;
    }
    return false;
}

// Null unless the button is shown, live and interactable, so a button returned here can be pressed
// at once.
Button* Autopilot::Impl::toolButton(GamePlayHandler& flow) {
    SceneObject* o = flow.toolBtn.get();
    if (!o || !o->activeInHierarchy()) return nullptr;
    Button* b = o->get<Button>();
    return b && b->isLive() && b->interactable ? b : nullptr;
}

}  // namespace furrow
