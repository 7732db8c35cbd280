#include "app/Autopilot.h"

#include "app/MenuWalker.h"
#include "app/Runtime.h"
#include "app/autopilot/SceneView.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/state/GameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace furrow {

using autopilot::wallNow;

std::string defaultGameplayScene(Runtime& runtime) {
    const BuildList& list = runtime.scenes().buildList();
    for (int i = 0; i < list.count(); ++i)
        if (list.nameAt(i) == "gameplay") return "gameplay";
    return "scenes/gameplay.json";
}

struct AutopilotSession::State {
    Runtime& runtime;
    AutopilotPlan plan;
    std::FILE* out;
    Autopilot pilot;

    // A level's figures: its game seconds, the wall seconds of its play (from its first frame to
    // its end) and those before it (its scene load; from the menus, the walk through them too).
    struct Figure {
        AutopilotLevel level;
        double game = 0, wall = 0, before = 0;
    };
    std::vector<Figure> figures;
    bool allCompleted = true;
    bool begun = false, playing = false, over = false;
    std::size_t modeIndex = 0;
    int level = 1, last = 1;
    double wallStart = 0;  // when the level was asked for
    double playStart = 0;  // when its first frame began (its scene loaded)
    // From the menu: the walk to the current level (and home after it).
    enum class Walk { None, ToLevel, Home } walk = Walk::None;
    std::unique_ptr<MenuWalker> walker;
    bool firstWalk = true;
    static constexpr int pauseFrames = 30;  // half a second on each screen, to follow in a window

    static Autopilot::Narrator narratorFor(const AutopilotPlan& plan, std::FILE* out) {
        // The story goes to the output when asked for, else to the debug log (--log-level debug).
        if (!plan.narrate) return [](std::string_view text) { log::debug("autopilot: {}", text); };
        return [out](std::string_view text) {
            std::fprintf(out, "%.*s\n", static_cast<int>(text.size()), text.data());
            std::fflush(out);
        };
    }

    State(Runtime& r, AutopilotPlan p, std::FILE* o)
        : runtime(r),
          plan(std::move(p)),
          out(o),
          pilot(r, plan.scene.empty() ? defaultGameplayScene(r) : plan.scene, narratorFor(plan, o)) {}

    // Begins the next level of the plan; false when there is none.
    bool startNext() {
        const int first = plan.level.value_or(1);
        if (!begun) {
            begun = true;
            level = first;
        } else if (++level > last) {
            ++modeIndex;
            level = first;
        }
        if (modeIndex >= plan.modes.size()) return false;
        const ModeType mode = plan.modes[modeIndex];
        wallStart = wallNow();
        if (plan.fromMenu) {
            walker = std::make_unique<MenuWalker>(runtime, mode, level, narratorFor(plan, out), pauseFrames);
            if (firstWalk) walker->begin();
            firstWalk = false;
            walk = Walk::ToLevel;
            playing = true;
            return true;
        }
        pilot.begin({mode, level});
        playStart = wallNow();
        countLevels(first, mode);
        playing = true;
        return true;
    }

    void countLevels(int first, ModeType mode) {
        if (level == first) {
            // Every level of the mode: as many as the scene has.
            last = first;
            const auto& counts = pilot.levelsPerMode();
            if (const auto m = static_cast<std::size_t>(mode); !plan.level && m < counts.size())
                last = std::max(first, counts[m]);
        }
    }

    // One frame of the walk through the menus; false when the plan cannot go on.
    bool stepWalk() {
        const MenuWalker::Status status = walker->step();
        if (status == MenuWalker::Status::Walking) return true;
        const AutopilotLevel target{plan.modes[modeIndex], level};
        if (status == MenuWalker::Status::Failed) {
            AutopilotOutcome failed;
            failed.level = target;
            failed.failure = (walk == Walk::Home ? "on the way home: " : "in the menus: ") + walker->failure();
            std::fprintf(out, "%s\n", failed.line().c_str());
            std::fflush(out);
            allCompleted = false;
            return false;
        }
        if (walk == Walk::Home) {  // back on the menu: the next level of the plan
            walk = Walk::None;
            playing = false;
            return true;
        }
        walk = Walk::None;
        pilot.adopt(target);
        playStart = wallNow();
        countLevels(plan.level.value_or(1), target.mode);
        const GameManager& gm = GameManager::Instance();
        if (gm.modeType != target.mode || gm.currentLevelNumber != target.level)
            std::fprintf(out, "the menus chose %s level %d, not the level asked for\n", modeName(gm.modeType).c_str(),
                         gm.currentLevelNumber);
        return true;
    }

    void report() {
        const AutopilotOutcome& o = pilot.outcome();
        const double end = wallNow();
        figures.push_back({o.level, o.gameSeconds, end - playStart, playStart - wallStart});
        if (plan.narrate) std::fprintf(out, "\n");
        std::fprintf(out, "%s\n", o.line().c_str());
        if (plan.narrate) std::fprintf(out, "\n");
        std::fflush(out);
        if (!o.completed) allCompleted = false;
        playing = false;
    }

    void printFigures() {
        if (!plan.figures || figures.empty()) return;
        std::fprintf(out, "speed (game seconds per wall second):\n");
        std::fprintf(out, "  (each level's play, from its first frame to its end; the scene load before it apart)\n");
        double slowest = std::numeric_limits<double>::infinity(), game = 0, wall = 0, before = 0;
        for (const Figure& f : figures) {
            const double factor = f.wall > 0 ? f.game / f.wall : 0;
            slowest = std::min(slowest, factor);
            game += f.game;
            wall += f.wall;
            before += f.before;
            std::fprintf(out, "  %s %d: %.0f s in %.3f s: %.0fx (load %.3f s)\n", modeName(f.level.mode).c_str(),
                         f.level.level, f.game, f.wall, factor, f.before);
        }
        std::fprintf(out, "  all: %.0f s in %.2f s: %.0fx (slowest level %.0fx)\n", game, wall,
                     wall > 0 ? game / wall : 0, slowest);
        std::fprintf(out, "  all with the loads: %.0f s in %.2f s: %.0fx\n", game, wall + before,
                     wall + before > 0 ? game / (wall + before) : 0);
        std::fflush(out);
    }

    bool beforeFrame() {
        while (!over) {
            if (!playing && !startNext()) {
                printFigures();
                over = true;
                break;
            }
            if (walk != Walk::None) {
                if (!stepWalk()) {
                    over = true;
                    break;
                }
                if (walk != Walk::None || !playing) {
                    if (playing) return true;
                    continue;
                }
            }
            pilot.step();
            if (!pilot.finished()) return true;
            report();
            if (plan.fromMenu && pilot.outcome().completed) {
                // Home from the result panel, as a player would, before the next level.
                walker->home();
                walk = Walk::Home;
                playing = true;
            }
        }
        return false;
    }
};

AutopilotSession::AutopilotSession(Runtime& runtime, AutopilotPlan plan, std::FILE* out)
    : state_(std::make_unique<State>(runtime, std::move(plan), out)) {}
AutopilotSession::~AutopilotSession() = default;
bool AutopilotSession::beforeFrame() { return state_->beforeFrame(); }
bool AutopilotSession::done() const { return state_->over; }
int AutopilotSession::exitCode() const { return state_->allCompleted ? 0 : 1; }

int runAutopilot(Runtime& runtime, const AutopilotPlan& plan, std::FILE* out) {
    AutopilotSession session(runtime, plan, out);
    while (session.beforeFrame()) runtime.runFrame();
    return session.exitCode();
}

}  // namespace furrow
