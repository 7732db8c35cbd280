// The parking level: the field area on the way (lowering and raising the tool, the speed cap, and
// what it does during tasks that do not work the field), the parking animation, checkpoints,
// the hit sounds' shared interval and the win effects.
#include "ZonesFixture.h"

#include "engine/core/LateBinding.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "sdk/vehicle/VehicleController.h"

namespace furrow::zonetest {
namespace {

// Moves the tractor between fixed spots on the x axis, which hold the field, the parking spot, the
// check point and two people, and reads what the zones did from the sequencer, the vehicle, the
// HUD and an event probe. Home lies away from them, so driving there is how a test leaves a zone.
// The scene is loaded afresh for each test and one second is run first; a test that changes the
// task type does so after that, on the running task.
constexpr glm::vec3 home{0, 0, 0};
constexpr glm::vec3 inField{20, 0, 0};
constexpr glm::vec3 inParkingSpot{40, 0, 0};
constexpr glm::vec3 atCheckPoint{60, 0, 0};
constexpr glm::vec3 intoMan{80, 0, 0};
constexpr glm::vec3 intoWoman{100, 0, 0};

class ParkingLevelTest : public ZoneSceneTest {
protected:
    void SetUp() override { restart(); }
    void restart() {
        load("zones_parking.json");
        seconds(1);  // the parking task has begun and its objective hold (0.5 s) is over
    }
    // Drives the tractor to `where` for a few frames (at least one physics step).
    void driveTo(glm::vec3 where) {
        moveTo("Tractor", where);
        frames(3);
    }
    // Going home ends the contact, so the next bump into the same person is a new entry. The two
    // drives take six frames, 0.1 s, which matters to the sound interval.
    void bump(glm::vec3 person) {
        driveTo(person);
        driveTo(home);
    }
    sdk::VehicleController& tractor() { return on<sdk::VehicleController>("Tractor"); }
    PullType tool() { return tc().currentTool.currentStatus; }
    int probe(const std::string& label) { return on<EventProbe>("Probe").count(label); }
};

TEST_F(ParkingLevelTest, FieldAreaWorksTheFieldOnlyInFieldTasks) {
    struct Case {
        TaskType task;
        bool worksField;
    };
    const Case cases[] = {
        {TaskType::Plowing, true},
        {TaskType::Parking, false},
        {TaskType::AttachingTool, false},
        {TaskType::DeAttachingTool, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.task));
        // The first case uses the level that SetUp has loaded. Later ones need a new one, because
        // the tool's position, the probe's counts and the objective texts carry over.
        if (&c != cases) restart();
        // The level's opening objective is the one text so far, the base for the count of two
        // further down.
        ASSERT_EQ(on<FakeObjectiveHandler>("HUD/StooryTeller").texts.size(), 1u);
        // Only the type is replaced, so the rest of the task, such as its objective delay, stays
        // as the scene has it.
        tc().currentTask.taskType = c.task;

        driveTo(inField);
        EXPECT_FALSE(on<MeshRenderer>("Field").enabled()) << "the zone's own mesh hides";
        if (c.worksField) {
            EXPECT_EQ(probe("field in"), 1);
            EXPECT_TRUE(toolButtonShown());
            EXPECT_EQ(tool(), PullType::Down);
            EXPECT_FLOAT_EQ(tractor().maxSpeed, ToolsController::tractorSpeedCap);
            EXPECT_FALSE(at("Tractor/Plough/PloughZone").activeSelf()) << "the tool works one second later";
            // The tool needs one second after it is lowered; 1.1 s passes that limit with some
            // room.
            seconds(1.1f);
            EXPECT_TRUE(at("Tractor/Plough/PloughZone").activeSelf());
        } else {
            EXPECT_EQ(probe("field in"), 0);
            EXPECT_FALSE(toolButtonShown());
            EXPECT_EQ(tool(), PullType::Up);
            EXPECT_FLOAT_EQ(tractor().maxSpeed, 40);
            // The three frames of the drive take 0.05 s, less than the 0.5 s hold, so the tractor
            // is still held here. The second that follows outlasts it.
            EXPECT_TRUE(held("Tractor")) << "the objective is shown again, with its hold";
            seconds(1);
            EXPECT_FALSE(held("Tractor"));
            EXPECT_EQ(on<FakeObjectiveHandler>("HUD/StooryTeller").texts.size(), 2u);
        }

        driveTo(home);
        EXPECT_TRUE(on<MeshRenderer>("Field").enabled());
        EXPECT_FALSE(toolButtonShown());
        // Leaving is reported for every task, also for those where entering was not.
        EXPECT_EQ(probe("field out"), 1);
        EXPECT_FLOAT_EQ(tractor().maxSpeed, 40);
        // Leaving toggles the tool whatever the task, so a tool left raised comes out lowered.
        EXPECT_EQ(tool(), c.worksField ? PullType::Up : PullType::Down);
    }
}

TEST_F(ParkingLevelTest, FieldTaskCompletedInsideLeavesTheToolLoweredUntilTheTractorLeaves) {
    tc().currentTask.taskType = TaskType::Plowing;
    driveTo(inField);
    ASSERT_EQ(tool(), PullType::Down);
    ASSERT_FLOAT_EQ(tractor().maxSpeed, ToolsController::tractorSpeedCap);

    // Called directly, with the tractor still in the field, so the task ends before the zone has
    // been left.
    tc().UpdateLife();  // the only step of the only task
    EXPECT_EQ(gamePlay().levelCompleteCalls, 1);
    EXPECT_EQ(tool(), PullType::Down);
    EXPECT_FLOAT_EQ(tractor().maxSpeed, 40) << "completing a task restores the speed";

    // Completing the task has already put the speed back to 40. The cap is set again by hand so
    // that the restore on leaving can be seen on its own.
    tractor().maxSpeed = ToolsController::tractorSpeedCap;
    driveTo(home);
    EXPECT_EQ(tool(), PullType::Up);
    EXPECT_FLOAT_EQ(tractor().maxSpeed, 40);
}

TEST_F(ParkingLevelTest, ParkingSpotPlaysTheChosenAnimation) {
    struct Case {
        bool topAnim;
        int top, below;
    };
    for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
        SCOPED_TRACE(c.topAnim);
        auto& truck = on<TruckAnimatorController>("Tractor");
        auto& animator = on<Animator>("Tractor");
        ASSERT_EQ(TruckAnimatorController::instance.get(), &truck);
        // The parking spot plays the stored choice, so it has to be set before the tractor
        // arrives.
        truck.topAnim = c.topAnim;
        driveTo(inParkingSpot);
        EXPECT_EQ(animator.getInteger("Top"), c.top);
        EXPECT_EQ(animator.getInteger("Below"), c.below);

        // Storing a choice also clears both parameters, so nothing plays until the next call.
        truck.SetAnimationType(!c.topAnim);
        EXPECT_EQ(truck.topAnim, !c.topAnim);
        EXPECT_EQ(animator.getInteger("Top"), 0);
        EXPECT_EQ(animator.getInteger("Below"), 0);

        // The given choice plays without being stored; the stored one plays without an argument.
        callOperation(&truck, "CallAnimatiorOn", {Value(c.topAnim)});
        EXPECT_EQ(animator.getInteger("Top"), c.top);
        EXPECT_EQ(truck.topAnim, !c.topAnim);
        callOperation(&truck, "CallAnimatiorOn");
        // The stored choice is now the opposite of the case's. With topAnim true it is false and
        // plays Below, so Below is 1, which equals c.top; with topAnim false it plays Top and
        // Below stays 0.
        EXPECT_EQ(animator.getInteger("Below"), c.top);
        callOperation(&truck, "CallAnimatorOff");
        EXPECT_EQ(animator.getInteger("Top") + animator.getInteger("Below"), 0);
        // Leaves the spot so that the next case enters it anew.
        driveTo(home);
    }
}

TEST_F(ParkingLevelTest, EnableDisableObjectsSwitchesEveryGivenObject) {
    auto& truck = on<TruckAnimatorController>("Tractor");
    // Fx2 is left out of the list on purpose of the check: it must stay off while its neighbours
    // go on.
    const ValueList effects{Value(Ref<SceneObject>(&at("Tractor/Effects/Fx1"))),
                            Value(Ref<SceneObject>(&at("Tractor/Effects/Fx3")))};
    callOperation(&truck, "EnableDisableObjects", {Value(effects), Value(true)});
    EXPECT_TRUE(at("Tractor/Effects/Fx1").activeSelf());
    EXPECT_FALSE(at("Tractor/Effects/Fx2").activeSelf());
    EXPECT_TRUE(at("Tractor/Effects/Fx3").activeSelf());
    callOperation(&truck, "EnableDisableObjects", {Value(effects), Value(false)});
    EXPECT_FALSE(at("Tractor/Effects/Fx1").activeSelf());
}

TEST_F(ParkingLevelTest, CheckPointShowsOneEffectPlaysThePickUpAndGoesAfterASecond) {
    driveTo(atCheckPoint);
    // The check point is hidden at once but still exists; its removal comes later.
    EXPECT_FALSE(at("CheckPoint").activeSelf());
    int shown = 0;
    for (const char* fx : {"Tractor/Effects/Fx1", "Tractor/Effects/Fx2", "Tractor/Effects/Fx3"})
        shown += at(fx).activeSelf() ? 1 : 0;
    // Any one of the three effects may be chosen, so the test counts them instead of naming one.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(sounds().calls, (std::vector<std::string>{"PlayPickUpSound(false)"}));

    // With the three frames of the drive this makes 48 frames, 0.8 s, so the object is still
    // there. Twenty more make 68, about 1.13 s, and it is gone.
    frames(45);
    EXPECT_NE(world.findByPath("CheckPoint"), nullptr);
    frames(20);
    EXPECT_EQ(world.findByPath("CheckPoint"), nullptr);
}

TEST_F(ParkingLevelTest, HitSoundsShareOneTwoSecondInterval) {
    // The level is one second old: no hit sound before two seconds from its first frame.
    bump(intoMan);
    EXPECT_TRUE(sounds().calls.empty());

    // The level is now about 2.3 s old: one second of start, 0.1 s for the first bump and 1.2 s
    // here. The first bump made no sound and so did not restart the interval.
    seconds(1.2f);
    bump(intoMan);
    EXPECT_EQ(sounds().calls, (std::vector<std::string>{"PlayHitSound(false)"}));
    bump(intoMan);
    // The other person is bumped within the same two seconds; with an interval of its own, this
    // sound would be heard.
    bump(intoWoman);
    EXPECT_EQ(sounds().calls.size(), 1u) << "one sound per two seconds, male and female together";

    // Two more seconds pass the interval counted from the last sound that was played, so the next
    // bump is heard whoever it hits.
    seconds(2);
    bump(intoWoman);
    EXPECT_EQ(sounds().calls, (std::vector<std::string>{"PlayHitSound(false)", "PlayHitSoundsFemale(false)"}));
}

TEST_F(ParkingLevelTest, WinEffectsFollowTheSequencer) {
    tc().WinPlayerParticles(true);
    EXPECT_TRUE(at("Tractor/Effects/Win1").activeSelf());
    EXPECT_TRUE(at("Tractor/Effects/Win2").activeSelf());
    // The win effects are a group of their own; the check point's effects under the same parent
    // stay off.
    EXPECT_FALSE(at("Tractor/Effects/Fx1").activeSelf());
    tc().WinPlayerParticles(false);
    EXPECT_FALSE(at("Tractor/Effects/Win1").activeSelf());
}

}  // namespace
}  // namespace furrow::zonetest
