// The task sequencer on small level scenes: counting progress steps through the task list to the
// level's end, the objective hold in real time, raising and lowering the tool, and a level that
// starts by attaching its tool.
#include "FarmingFixture.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "game/farming/ToolsController.h"
#include "game/farming/ToolsHolder.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/vehicle/VehicleController.h"

namespace furrow::farmtest {
namespace {

class FieldLevelTest : public FarmingSceneTest {
protected:
    void SetUp() override { load("sequencer_field_level.json"); }

    FakeGamePlayHandler& flow() const { return *on<FakeGamePlayHandler>("HUD/GamePlay"); }
    sdk::VehicleController& tractor() const { return *on<sdk::VehicleController>("Vehicles/Tractor"); }
    bool held() const { return on<RigidBody>("Vehicles/Tractor")->isKinematic; }
};

TEST_F(FieldLevelTest, LivesThreeAndTwoTakeFiveStepsAndTheFifthCompletesTheLevelOnce) {
    auto& sounds = world.createObject("Sounds").add<FakeTaskDoneSounds>();
    frames(1);  // the sequencer's first frame begins task 0
    ToolsController& seq = tc();
    ASSERT_EQ(seq.taskCounter, 1);
    ASSERT_EQ(seq.currentTask.taskLife, 3);
    int hookRuns = 0;
    seq.onTaskComplete = [&] { ++hookRuns; };

    struct Step {
        int taskCounter;
        int counter;
        TaskType current;
        int levelCompletions;
    };
    const Step steps[] = {
        {1, 1, TaskType::Plowing, 0}, {1, 2, TaskType::Plowing, 0},
        {2, 0, TaskType::Seeding, 0},  // the third step completes task 1 and begins task 2 at once
        {2, 1, TaskType::Seeding, 0}, {2, 2, TaskType::Seeding, 1},
        {2, 2, TaskType::Seeding, 1}, {2, 2, TaskType::Seeding, 1},  // after the end: nothing changes
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("UpdateLife call " + std::to_string(i + 1));
        seq.UpdateLife();
        EXPECT_EQ(seq.taskCounter, steps[i].taskCounter);
        EXPECT_EQ(seq.Counter, steps[i].counter);
        EXPECT_EQ(seq.currentTask.taskType, steps[i].current);
        EXPECT_EQ(flow().levelCompleteCalls, steps[i].levelCompletions);
        if (i == 2) {
            EXPECT_TRUE(at("WheatMode/Level1/Ploughed")->activeSelf());
            EXPECT_FALSE(at("WheatMode/Level1/Destination1")->activeSelf());
            EXPECT_FALSE(at("WheatMode/Level1/Helper1")->activeSelf());
            EXPECT_TRUE(at("WheatMode/Level1/Destination2")->activeSelf());
            EXPECT_TRUE(at("WheatMode/Level1/Helper2")->activeSelf());
        }
    }

    // The hook is not cleared by the sequencer: it runs at both completions.
    EXPECT_EQ(hookRuns, 2);
    EXPECT_EQ(sounds.taskDone, 2) << "every completed task is heard, field tasks too";
    const std::vector<std::pair<float, float>> fills = {{1, 3}, {2, 3}, {3, 3}, {1, 2}, {2, 2}};
    EXPECT_EQ(on<FakeFillBar>("HUD/FillBar")->fills, fills);
    EXPECT_FALSE(at("HUD/ToolBtn")->activeSelf());
    // The won level holds the vehicle with its engine off.
    EXPECT_TRUE(held());
    EXPECT_FALSE(tractor().engineRunning);
    EXPECT_TRUE(seq.isCompleted());
}

TEST_F(FieldLevelTest, ObjectiveHoldCountsRealSecondsWhileThePauseStopsGameTime) {
    world.time().setScale(0);
    const float frame = 0.25f;
    frames(1, frame);  // task 0 (taskMsgDelay 2) begins: the vehicle is held from real time 0.25
    auto& panel = *on<FakeObjectiveHandler>("HUD/StooryTeller");
    EXPECT_TRUE(held());

    frames(7, frame);  // real time 2.0
    EXPECT_TRUE(held());
    EXPECT_TRUE(panel.texts.empty());

    frames(1, frame);  // real time 2.25: two real seconds after the hold began
    EXPECT_FALSE(held());
    ASSERT_EQ(panel.texts, std::vector<std::string>{"Plough the field"});
    EXPECT_DOUBLE_EQ(panel.realTimes[0] - 0.25, 2.0);
    EXPECT_EQ(world.time().gameTime(), 0.0);
}

TEST_F(FieldLevelTest, LoweredToolWorksAfterOneGameSecondAndARaisedOneStopsOnTheNextFrame) {
    const float frame = 0.25f;
    frames(1, frame);
    ToolsController& seq = tc();
    auto* plough = on<Animator>("Vehicles/Tractor/Plough");
    auto* discs = on<Animator>("Vehicles/Tractor/Plough/Discs");
    SceneObject* blade = at("Vehicles/Tractor/Plough/Blade");
    SceneObject* dust = at("Vehicles/Tractor/Plough/Dust");
    auto* button = on<Image>("HUD/ToolBtn");
    auto working = [&] {
        const bool bladeOn = blade->activeSelf() && blade->get<Collider>()->enabled();
        EXPECT_EQ(bladeOn, dust->activeSelf()) << "volumes and effects switch together";
        return bladeOn;
    };
    ASSERT_EQ(seq.ToolCurrentStatus(), PullType::Up);

    seq.UpdateToolStatus();  // driving into the field
    EXPECT_EQ(seq.ToolCurrentStatus(), PullType::Down);
    EXPECT_EQ(plough->getInteger("tool"), 1);
    EXPECT_TRUE(discs->enabled());
    EXPECT_EQ(button->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(flow().toolBtnInteraction, std::vector<bool>{false});
    EXPECT_FALSE(working());
    frames(3, frame);  // 0.75 game seconds
    EXPECT_FALSE(working());
    frames(1, frame);  // 1 game second
    EXPECT_TRUE(working());
    EXPECT_EQ(flow().toolBtnInteraction, (std::vector<bool>{false, true}));

    seq.UpdateToolStatus();  // leaving it
    EXPECT_EQ(seq.ToolCurrentStatus(), PullType::Up);
    EXPECT_EQ(plough->getInteger("tool"), 0);
    EXPECT_FALSE(discs->enabled());
    EXPECT_EQ(button->color, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(working());
    frames(1, frame);
    EXPECT_FALSE(working());
}

TEST_F(FieldLevelTest, SpeedCapInTheFieldAndRestoreAndTheMapFollowsTheVehicle) {
    frames(1);
    ToolsController& seq = tc();
    EXPECT_EQ(seq.orgValue, 40);
    seq.SetCurrentPlayerSpeed();
    EXPECT_EQ(tractor().maxSpeed, ToolsController::tractorSpeedCap);
    seq.RestoreCurrentPlayerOrgSpeed();
    EXPECT_EQ(tractor().maxSpeed, 40);

    seq.SetMapTarget();
    EXPECT_EQ(on<sdk::MiniMap>("Map/View")->target.get(), at("Vehicles/Tractor"));
}

TEST_F(FieldLevelTest, TheHarvesterSlotIsEmptyHereSoStopPlayerPassesOverIt) {
    frames(1);
    gm().playerType = PlayerType::Harvstor;  // slot rule: the (empty) harvester slot
    const bool before = held();
    tc().StopPlayer(!before);
    EXPECT_EQ(held(), before);
}

class AttachLevelTest : public FarmingSceneTest {
protected:
    void SetUp() override { load("sequencer_attach_level.json"); }
};

TEST_F(AttachLevelTest, TheToolStartsHiddenWithItsMarkerUntilItIsAttached) {
    ToolsController& seq = tc();
    SceneObject* seeder = at("Tractor/Seeder");
    SceneObject* marker = at("CornMode/Level1/JoinMarker");
    auto& arrows = *on<FakeArrows>("HUD/Arrows");
    // At scene start, before any frame: the scene-set initial task (AttachingTool) hid the tool.
    EXPECT_EQ(seq.currentTool.toolType, ToolsType::Seeder);
    EXPECT_FALSE(seeder->activeSelf());
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(arrows.calls, std::vector<std::string>{"levels"});

    frames(1);
    EXPECT_EQ(seq.currentTask.taskType, TaskType::AttachingTool);
    EXPECT_TRUE(marker->activeInHierarchy());
    EXPECT_TRUE(at("CornMode/Level1/JoinZone")->activeInHierarchy());
    EXPECT_EQ(at("Tractor")->get<ToolsHolder>(), nullptr) << "destroyAfterCall removes the holder";

    seq.EnableTool(true);  // the joining zone attached it
    EXPECT_TRUE(seeder->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(arrows.calls, (std::vector<std::string>{"levels", "levels"}));

    seq.UpdateLife();
    EXPECT_EQ(seq.currentTask.taskType, TaskType::Seeding);
    EXPECT_FALSE(at("CornMode/Level1/JoinZone")->activeSelf());
}

}  // namespace
}  // namespace furrow::farmtest
