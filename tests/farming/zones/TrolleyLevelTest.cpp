// The trolley level: the joining zone that moves the game on once and the one that keeps firing
// while a body stays, the trolley stop holding the vehicle and swapping the tool, and the
// trolley models.
#include "ZonesFixture.h"

#include "engine/core/LateBinding.h"

namespace furrow::zonetest {
namespace {

constexpr glm::vec3 trolleyHome{0, 0, 0};
constexpr glm::vec3 inAttachZone{20, 0, 0};
constexpr glm::vec3 atWarehouseStop{40, 0, 0};  // only the trolley, behind the tractor, is inside
constexpr glm::vec3 inEndZone{60, 0, 0};

class TrolleyLevelTest : public ZoneSceneTest {
protected:
    void SetUp() override {
        load("zones_trolley.json");
        frames(2);
    }
    void driveTo(glm::vec3 where, int frameCount = 3) {
        moveTo("Tractor", where);
        frames(frameCount);
    }
    int probe(const std::string& label) { return on<EventProbe>("Probe").count(label); }
    const std::string taskDone = "PlayTaskDoneSound(0,false)";
};

TEST_F(TrolleyLevelTest, JoiningZoneWhoseEventClosesItFiresOnce) {
    ASSERT_EQ(tc().currentTask.taskType, TaskType::AttachTrolly);
    driveTo(inAttachZone, 10);
    EXPECT_FALSE(at("AttachZone").activeSelf());
    EXPECT_EQ(tc().currentTask.taskType, TaskType::Trolly_to_WareHouse) << "one step, one task";
    // The zone's and the completed task's, in one frame (the sound manager plays it once).
    EXPECT_EQ(sounds().count(taskDone), 2);
    EXPECT_EQ(fader().fadeInLengths, std::vector<float>{2});
    EXPECT_EQ(gamePlay().levelCompleteCalls, 0);
    EXPECT_TRUE(at("Tractor/Trolly/TrolleyA").activeSelf());
    EXPECT_FALSE(at("Tractor/Trolly/TrolleyB").activeSelf());
}

TEST_F(TrolleyLevelTest, TrolleyStopHoldsTheVehicleAndSwapsInItsTool) {
    driveTo(inAttachZone);
    ASSERT_EQ(tc().currentTask.taskType, TaskType::Trolly_to_WareHouse);
    const std::size_t fadesBefore = fader().fadeInLengths.size();

    driveTo(atWarehouseStop);
    EXPECT_TRUE(toolButtonShown());
    EXPECT_EQ(fader().fadeInLengths.size(), fadesBefore + 1);
    EXPECT_FLOAT_EQ(fader().fadeInLengths.back(), 2);
    EXPECT_TRUE(held("Tractor"));
    EXPECT_EQ(probe("stop"), 1);
    EXPECT_EQ(tc().currentTool.toolType, ToolsType::Trolly);
    EXPECT_EQ(tc().currentTool.tool.get(), &at("Tractor/Trolly"));
    EXPECT_EQ(tc().lastTool.toolType, ToolsType::Plow) << "the level's own tool is kept";

    driveTo(trolleyHome);
    EXPECT_FALSE(toolButtonShown());
    EXPECT_FALSE(held("Tractor"));
    EXPECT_EQ(probe("stop"), 1);

    tc().SetCurrentToolTrolly();
    EXPECT_EQ(tc().currentTool.toolType, ToolsType::Plow);
}

TEST_F(TrolleyLevelTest, EndZoneEndsTheLevelAndRepeatsWhileTheBodyStays) {
    driveTo(inEndZone, 12);
    // Both the tractor ("Player") and its trolley ("Trolly") stay inside; each entry answers its
    // own tag only, and every step again.
    const int steps = probe("player at end");
    EXPECT_GE(steps, 5);
    EXPECT_EQ(gamePlay().levelCompleteCalls, steps);
    EXPECT_EQ(probe("trolly at end"), steps);
    EXPECT_EQ(sounds().count(taskDone), 2 * steps);
    EXPECT_EQ(fader().fadeInLengths.size(), static_cast<std::size_t>(2 * steps));

    driveTo(trolleyHome);
    const int after = gamePlay().levelCompleteCalls;
    frames(10);
    EXPECT_EQ(gamePlay().levelCompleteCalls, after) << "nothing once the body has left";
}

TEST_F(TrolleyLevelTest, TrolleyModelsStartHiddenAndShowOneAtATime) {
    auto& trolleys = on<TrollyManager>("Tractor");
    SceneObject& a = at("Tractor/Trolly/TrolleyA");
    SceneObject& b = at("Tractor/Trolly/TrolleyB");
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    struct Case {
        int choice;
        bool a, b;
    };
    for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{0, false, false}, Case{3, false, false}}) {
        SCOPED_TRACE(c.choice);
        a.setActive(true);
        b.setActive(true);
        callOperation(&trolleys, "DisbaleAll", {Value(c.choice)});
        EXPECT_EQ(a.activeSelf(), c.a);
        EXPECT_EQ(b.activeSelf(), c.b);
    }
    trolleys.EnableTrolly2();
    EXPECT_TRUE(b.activeSelf());
    trolleys.EnableTrolly1();
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

}  // namespace
}  // namespace furrow::zonetest
