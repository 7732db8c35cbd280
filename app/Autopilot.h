#pragma once
// The autopilot plays levels of the gameplay scene the way a player does. It writes the chosen
// mode and level into the game state (as the menus do), loads the gameplay scene, and from then
// on only works the controls a player has: throttle, brake and steering through the vehicle's
// held input, the engine start button (held through the event system until the engine runs),
// the tool button and the panels' buttons (tapped through the event system). It never moves the
// vehicle itself and never advances a task itself.
//
// What it looks at is what the player sees: the current task (its kind, objective text, guide
// and destination objects), the field areas and what lies on them, the tool (raised or lowered,
// and how wide it works), the level clock and the panels.
//
// How it plays:
// - field tasks (sow, water, spray, harvest, cut grass): drives lanes to and fro over the part
//   of the field area where the field objects lie, one implement's width apart, turning at the
//   ends, at a speed above the one the implement needs; when a sweep is over and the task is
//   not, it drives again through what is left. Ploughing counts time on the ploughed ground, so
//   its lanes lie wide apart and are driven to and fro until the work is done;
// - zone tasks (attach, detach, trolley, grain, parking): drives into the destination zone,
//   going round the other fields, stops there, and creeps on when stopping alone does nothing.
//
// The class steps one frame at a time, so a front end with a window can drive it from its own
// frame loop: begin(), then step() once before every frame until finished(). AutopilotSession
// below does that for a whole plan of levels.
#include "game/state/GameplayEnums.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Runtime;

struct AutopilotLevel {
    ModeType mode = ModeType::Wheat;
    int level = 1;
};

// "Wheat", "Corn", "SunFlower" in any letter case, or their numbers 0, 1, 2.
std::optional<ModeType> parseModeName(std::string_view text);
std::string modeName(ModeType mode);

struct AutopilotOutcome {
    AutopilotLevel level;
    bool completed = false;
    std::string failure;      // why the level was not completed
    float playedSeconds = 0;  // of the level clock, until the level was complete
    float secondsLeft = 0;    // left on the level clock then
    int coins = 0;            // the reward paid
    double gameSeconds = 0;   // game time of the whole attempt, from loading to the end

    // "<Mode> <level>: completed in <s> s, <r> s left, +<c> coins" or "<Mode> <level>: failed: <why>".
    std::string line() const;
};

class Autopilot {
public:
    using Narrator = std::function<void(std::string_view)>;

    // `scene`: the gameplay scene (build-list name, build index or .json path). A narrator, when
    // given, hears the story of the level as it goes: each task with its objective, progress,
    // the tool going up and down, and the end of the level.
    Autopilot(Runtime& runtime, std::string scene, Narrator narrator = {});
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Puts the choice into the game state and loads the gameplay scene; call between frames.
    // When the scene cannot be loaded or has no such level, the attempt is finished at once and
    // the outcome says why.
    void begin(AutopilotLevel level);
    // Takes over a level that the menus have loaded (the mode, level and vehicle they chose);
    // call between frames, then step() as after begin().
    void adopt(AutopilotLevel level);
    // Looks at the level and sets the controls for the coming frame; call between frames.
    void step();
    bool finished() const;
    const AutopilotOutcome& outcome() const;
    // The playable levels of each mode in the loaded scene (read when it was loaded, before the
    // level set-up prunes it): entry m is the count for mode m.
    const std::vector<int>& levelsPerMode() const;

    // An attempt whose level clock never ends it is given up after this many seconds (real time,
    // so that a game frozen at time scale 0 is given up too).
    static constexpr double attemptLimitSeconds = 1800;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A headless run of the autopilot: what the command line asks for.
struct AutopilotPlan {
    std::string scene;            // empty: the gameplay scene of the build list
    bool fromMenu = false;        // reach each level through the menus from the first scene, go home after
    std::vector<ModeType> modes;  // in the order they are played
    std::optional<int> level;     // none: every level each mode has
    bool narrate = false;         // tell the story as it goes (the demonstration)
    bool figures = false;         // print the speed of every level at the end
};

// A plan played one level after another, a frame at a time, printing one result line per level
// to `out` (and the speed figures at the end when asked for). A front end calls beforeFrame()
// before every frame it runs, between frames; a window runs it at real speed.
class AutopilotSession {
public:
    AutopilotSession(Runtime& runtime, AutopilotPlan plan, std::FILE* out = stdout);
    ~AutopilotSession();
    AutopilotSession(const AutopilotSession&) = delete;
    AutopilotSession& operator=(const AutopilotSession&) = delete;

    // Starts the next level when one has ended and sets the controls for the coming frame.
    // False once every level of the plan is played: no more frames are needed.
    bool beforeFrame();
    bool done() const;
    // 0 when every level played was completed, 1 otherwise.
    int exitCode() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The headless run: the session with a frame of the runtime after each step, as fast as the
// machine allows. Returns the session's exit code.
int runAutopilot(Runtime& runtime, const AutopilotPlan& plan, std::FILE* out = stdout);

// The scene the autopilot loads when the plan names none.
std::string defaultGameplayScene(Runtime& runtime);

}  // namespace furrow
