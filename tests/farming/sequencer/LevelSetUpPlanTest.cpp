// Leaving out of the build what the level set-up destroys at once: after the first frames the
// world is the same as when everything was built and pruned, for every kind of choice, and only
// what the set-up would have destroyed is left out.
#include "FarmingFixture.h"

#include "engine/scene/SceneFile.h"
#include "game/farming/LevelHandlerFarming.h"
#include "game/farming/LevelSetUpPlan.h"
#include "game/farming/ToolsController.h"

#include <fmt/format.h>

#include <typeinfo>

namespace furrow::farmtest {
namespace {

constexpr const char* kSetUpScene = "sequencer_full_setup.json";

const char* typeName(const Component& c) { return typeid(c).name(); }

class LevelSetUpPlanTest : public FarmingSceneTest {
protected:
    // What a level designer could look at: every object with its state and its components', the
    // vehicle's place and the task handed over.
    std::string snapshot() {
        std::string out;
        world.visitObjects([&](SceneObject& o) {
            const glm::vec3 p = o.transform().position();
            out += fmt::format("{} {}{} ({:.3f} {:.3f} {:.3f})", o.path(), o.activeSelf(), o.activeInHierarchy(), p.x, p.y, p.z);
            for (const auto& c : o.components())
                out += fmt::format(" {}:{}{}", typeName(*c), c->enabled(), c->isLive());
            out += '\n';
            return false;
        });
        const ToolsController* t = ToolsController::instance.get();
        out += fmt::format("player {} tasks {} \"{}\"\n", static_cast<int>(gm().playerType), t ? t->task.size() : 0,
                           t ? t->currentTask.taskMsg : "");
        return out;
    }
    struct Run {
        std::size_t leftOut = 0;  // subtrees left out of the build
        std::string after;
    };
    // The menus' choice, then a load with or without leaving out, two frames, and a teardown.
    Run play(ModeType mode, int level, int vehicle, const std::string& text, bool leaveOut) {
        gm().modeType = mode;
        gm().currentLevelNumber = level;
        gm().selectedPlayer = vehicle;
        Run run;
        if (leaveOut)
            loader->setLeaveOut([&run](const ScenePlan& plan) {
                std::vector<std::size_t> out = levelSetUpLeavesOut(plan);
                run.leftOut = out.size();
                return out;
            });
        else
            loader->setLeaveOut(nullptr);
        loadText(text, "full_setup.json");
        frames(2);
        run.after = snapshot();
        loader->setLeaveOut(nullptr);
        loadText(R"({"objects": []})", "empty.json");
        return run;
    }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(LevelSetUpPlanTest, TheWorldAfterTheFirstFramesIsTheSameAsWhenEverythingWasBuilt) {
    const std::string scene = readSceneText(kSetUpScene);
    const std::string setUp = "\"type\": \"LevelHandlerFarming\"";
    struct Case {
        const char* what;
        ModeType mode;
        int level;
        int vehicle;
        std::string text;
        std::size_t leftOut;  // the other vehicles (of 4), levels (6 of the chosen mode's 7) and modes (2)
    };
    const Case cases[] = {
        {"a tractor level", ModeType::Wheat, 4, 0, scene, 3 + 6 + 2},
        {"the harvester level", ModeType::Wheat, 6, 1, scene, 3 + 6 + 2},
        {"another mode, the second tractor", ModeType::Corn, 2, 1, scene, 3 + 2 + 2},
        {"a vehicle the scene lacks", ModeType::Wheat, 3, 5, scene, 4 + 6 + 2},
        {"a level the mode lacks", ModeType::Wheat, 9, 0, scene, 3},
        {"no mode", ModeType::None, 1, 0, scene, 3},
        {"the test switch (Corn 3)", ModeType::Wheat, 5, 0,
         replaced(scene, "\"isGamePlayTest\": false", "\"isGamePlayTest\": true"), 3 + 2 + 2},
        {"a disabled set-up", ModeType::Wheat, 4, 0, replaced(scene, setUp, setUp + ", \"enabled\": false"), 3},
        {"an inactive set-up", ModeType::Wheat, 4, 0,
         replaced(scene, "\"name\": \"LevelSetUp\"", "\"name\": \"LevelSetUp\", \"active\": false"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run all = play(c.mode, c.level, c.vehicle, c.text, false);
        const Run some = play(c.mode, c.level, c.vehicle, c.text, true);
        EXPECT_EQ(some.after, all.after);
        EXPECT_EQ(some.leftOut, c.leftOut);
    }
}

}  // namespace
}  // namespace furrow::farmtest
