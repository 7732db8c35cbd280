// The level set-up on the full set-up scene: which vehicle each level drives and where it stands,
// what is pruned, the test switch, the choice of the level's tool, and the start-up order with
// the task sequencer.
#include "FarmingFixture.h"

#include "engine/log/Log.h"
#include "engine/render/Animator.h"
#include "game/farming/LevelHandlerFarming.h"
#include "game/farming/ToolsController.h"
#include "sdk/vehicle/VehicleController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace furrow::farmtest {
namespace {

constexpr const char* kScene = "sequencer_full_setup.json";
const char* const kVehicles[] = {"Vehicles/Tractor0", "Vehicles/Tractor1", "Vehicles/Harvester0", "Vehicles/Harvester1"};

class FullSetUpTest : public FarmingSceneTest {
protected:
    void choose(ModeType mode, int level, int vehicle) {
        gm().modeType = mode;
        gm().currentLevelNumber = level;
        gm().selectedPlayer = vehicle;
    }
    std::vector<std::string> remainingVehicles() const {
        std::vector<std::string> out;
        for (const char* path : kVehicles)
            if (at(path)) out.push_back(path);
        return out;
    }
    static void expectSamePose(const SceneObject& vehicle, const SceneObject& start) {
        const glm::vec3 d = vehicle.transform().position() - start.transform().position();
        EXPECT_LT(glm::length(d), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(vehicle.transform().rotation(), start.transform().rotation())), 1 - 1e-6f);
    }
};

// Levels 5, 6 and 7 in one run without resetting the game state, so level 7 is played right
// after level 6.
TEST_F(FullSetUpTest, LevelSixDrivesTheHarvesterAndTheOthersTheTractor) {
    struct Row {
        int level;
        PlayerType player;
        const char* vehicle;
        const char* start;
        float cap;
        float ownSpeed;
    };
    const Row rows[] = {
        {5, PlayerType::Tractor, "Vehicles/Tractor1", "Farm/WheatMode/Level5/Start", 30, 45},
        {6, PlayerType::Harvstor, "Vehicles/Harvester1", "Farm/WheatMode/Level6/Start", 20, 28},
        {7, PlayerType::Tractor, "Vehicles/Tractor1", "Farm/WheatMode/Level7/Start", 30, 45},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        choose(ModeType::Wheat, row.level, 1);
        load(kScene);

        // Placed before the first frame, exactly at the level's start pose.
        SceneObject* vehicle = at(row.vehicle);
        ASSERT_NE(vehicle, nullptr);
        EXPECT_TRUE(vehicle->activeInHierarchy());
        expectSamePose(*vehicle, *at(row.start));
        EXPECT_EQ(gm().playerType, row.player);

        ToolsController& seq = tc();
        auto* controller = vehicle->get<sdk::VehicleController>();
        const bool harvester = row.player == PlayerType::Harvstor;
        EXPECT_EQ(seq.currentThreasure.get(), harvester ? controller : nullptr);
        EXPECT_EQ(seq.currentTractor.get(), harvester ? nullptr : controller);
        EXPECT_EQ(seq.orgValue, row.ownSpeed);

        frames(1);
        EXPECT_EQ(remainingVehicles(), std::vector<std::string>{row.vehicle});
        seq.SetCurrentPlayerSpeed();
        EXPECT_EQ(controller->maxSpeed, row.cap);
        seq.RestoreCurrentPlayerOrgSpeed();
        EXPECT_EQ(controller->maxSpeed, row.ownSpeed);
    }
}

TEST_F(FullSetUpTest, OnlyTheChosenModeLevelAndVehicleRemain) {
    choose(ModeType::Wheat, 4, 0);
    load(kScene);
    auto* setUp = on<LevelHandlerFarming>("LevelSetUp");
    EXPECT_EQ(LevelHandlerFarming::Instance(), setUp);
    EXPECT_EQ(setUp->gameModes.size(), 3u);

    frames(1);
    EXPECT_TRUE(at("Farm/WheatMode")->activeInHierarchy());
    EXPECT_TRUE(at("Farm/WheatMode/Level4")->activeInHierarchy());
    EXPECT_EQ(at("Farm/CornMode"), nullptr);
    EXPECT_EQ(at("Farm/SunFlowerMode"), nullptr);
    for (int level = 1; level <= 7; ++level) {
        const bool kept = at("Farm/WheatMode/Level" + std::to_string(level)) != nullptr;
        EXPECT_EQ(kept, level == 4) << "level " << level;
    }
    EXPECT_EQ(remainingVehicles(), std::vector<std::string>{"Vehicles/Tractor0"});
    EXPECT_TRUE(setUp->gameModes.empty());
    EXPECT_EQ(on<FakeFader>("HUD/Fader")->fades, (std::vector<std::pair<bool, float>>{{true, 1.0f}}));
}

TEST_F(FullSetUpTest, TheTestSwitchOverridesTheMenusChoice) {
    choose(ModeType::Wheat, 5, 0);  // what the menus chose
    std::string text = readSceneText(kScene);
    const std::string off = "\"isGamePlayTest\": false";
    ASSERT_NE(text.find(off), std::string::npos);
    text.replace(text.find(off), off.size(), "\"isGamePlayTest\": true");  // the scene holds Corn 3
    loadText(text, "full_setup_test_switch.json");

    EXPECT_EQ(gm().modeType, ModeType::Corn);
    EXPECT_EQ(gm().currentLevelNumber, 3);
    expectSamePose(*at("Vehicles/Tractor0"), *at("Farm/CornMode/Level3/Start"));
    frames(1);
    EXPECT_TRUE(at("Farm/CornMode/Level3")->activeInHierarchy());
    EXPECT_EQ(at("Farm/WheatMode"), nullptr);
    EXPECT_EQ(tc().currentTask.taskMsg, "Corn level 3");
}

TEST_F(FullSetUpTest, TheLevelsToolStaysAndTheOtherModelsAreDestroyed) {
    struct Row {
        int level;
        ToolsType tool;
        const char* kept;
    };
    const Row rows[] = {{1, ToolsType::Plow, "Plough"}, {2, ToolsType::Seeder, "Seeder"}, {3, ToolsType::Waterer, "Waterer"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kept);
        choose(ModeType::Wheat, row.level, 0);
        load(kScene);
        ToolsController& seq = tc();
        EXPECT_EQ(seq.currentTool.toolType, row.tool);
        EXPECT_EQ(seq.lastTool.toolType, row.tool);
        EXPECT_TRUE(seq.tool.empty());
        frames(1);
        for (const char* model : {"Plough", "Seeder", "Waterer"}) {
            SceneObject* o = at(std::string("Vehicles/Tractor0/") + model);
            EXPECT_EQ(o != nullptr, std::string(model) == row.kept) << model;
        }
        // The animators took the tool's starting position (Up).
        EXPECT_EQ(on<Animator>(std::string("Vehicles/Tractor0/") + row.kept)->getInteger("tool"), 0);
    }
}

// The scene puts the sequencer's object before the set-up's. Everything the set-up hands over is
// in place at scene start, and the first task begins only on the next frame.
TEST_F(FullSetUpTest, StartUpOrderHandsEverythingOverBeforeTheFirstTaskBegins) {
    choose(ModeType::Wheat, 2, 1);
    load(kScene);
    ToolsController& seq = tc();
    EXPECT_EQ(seq.currentTractor.get(), on<sdk::VehicleController>("Vehicles/Tractor1"));
    EXPECT_EQ(seq.task.size(), 1u);
    EXPECT_EQ(seq.currentTool.toolType, ToolsType::Seeder);
    EXPECT_EQ(seq.currentTool.tool.get(), at("Vehicles/Tractor1/Seeder")) << "the chosen vehicle's holder handed it";
    EXPECT_EQ(seq.taskCounter, 0);

    frames(1);
    EXPECT_EQ(seq.taskCounter, 1);
    EXPECT_EQ(seq.currentTask.taskMsg, "Wheat level 2");
    EXPECT_TRUE(at("Farm/WheatMode/Level2/Destination")->activeInHierarchy());
}

// The scene's order, broken in two ways: with the sequencer after the set-up, the set-up finds no
// sequencer to hand the vehicle and tasks to; with the vehicles after it, the chosen vehicle
// cannot go live when activated, so its tool set arrives after the tool was chosen. Each says how
// to fix the scene. This is why the order in the scene matters.
TEST_F(FullSetUpTest, ObjectsOutOfOrderAreReportedWithTheFix) {
    struct Row {
        const char* moved;  // moved to just after the set-up
        const char* message;
        std::function<void(ToolsController&)> check;
    };
    const Row rows[] = {
        {"Sequencer", "put its object before the LevelHandlerFarming's",
         [](ToolsController& seq) {
             EXPECT_EQ(seq.currentTractor.get(), nullptr);
             EXPECT_TRUE(seq.task.empty());
         }},
        {"Vehicles", "put the vehicles before the LevelHandlerFarming",
         [](ToolsController& seq) {
             EXPECT_EQ(seq.task.size(), 1u);
             EXPECT_EQ(seq.currentTool.tool.get(), nullptr) << "the tool was chosen before the set arrived";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.moved);
        choose(ModeType::Wheat, 1, 0);
        auto scene = nlohmann::json::parse(readSceneText(kScene), nullptr, true, /*ignore_comments=*/true);
        auto& objects = scene["objects"];
        auto named = [&](const char* name) {
            return std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o["name"] == name; });
        };
        ASSERT_LT(named(row.moved), named("LevelSetUp"));
        auto moved = *named(row.moved);
        objects.erase(named(row.moved));
        objects.insert(named("LevelSetUp") + 1, moved);
        log::clear();
        loadText(scene.dump(), "full_setup_reordered.json");

        const auto lines = log::lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(row.message) != std::string::npos;
        }));
        row.check(tc());
        EXPECT_TRUE(at("Vehicles/Tractor0")->activeInHierarchy()) << "the vehicle is still placed";
    }
}

}  // namespace
}  // namespace furrow::farmtest
