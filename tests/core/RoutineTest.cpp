// Routines and delayed calls: which clock they read, who owns them, when they stop.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <array>

using namespace furrow;

namespace {

// 1/60 has no exact float, so sums of frames may land just beside a round time. Tests that wait
// for a time therefore run a frame past it, such as 61 frames for one second.
constexpr float frame = 1.f / 60;

// Routines count in steps and delayed calls in calls, so a test can tell which of the two ran.
class Worker : public Component {
public:
    int steps = 0;
    int calls = 0;
    void Tick() { ++calls; }

    // Never returns by itself; it ends only when it is stopped or its owner goes or is
    // deactivated.
    Routine countEvery(double seconds, bool real) {
        while (true) {
            if (real) co_await wait::realSeconds(seconds);
            else co_await wait::seconds(seconds);
            ++steps;
        }
    }
    Routine countFrames() {
        while (true) {
            co_await wait::nextFrame();
            ++steps;
        }
    }
    Routine inner() {
        co_await wait::nextFrame();
        steps += 10;
    }
    Routine outer() {
        // The outer routine goes on in the same frame in which inner ends, so one frame gives 10 +
        // 1 = 11 steps.
        co_await inner();
        steps += 1;
    }
    // Holds `count` values derived from `seed` across `frames` frames, then counts itself good if
    // they are all still there (frames of different sizes share the routines' pools).
    template <std::size_t count>
    Routine holdValues(int seed, int frames) {
        // Used on both sides of a co_await, so it lives in the routine's own frame, and count sets
        // how large that frame is.
        std::array<int, count> values;
        // Distinct seeds give ranges that do not overlap while count is at most 1000: seed 2 with
        // 700 values covers 2000 to 2699. Data written over by another routine therefore shows as
        // a wrong value.
        for (std::size_t i = 0; i < count; ++i) values[i] = seed * 1000 + static_cast<int>(i);
        for (int f = 0; f < frames; ++f) co_await wait::nextFrame();
        for (std::size_t i = 0; i < count; ++i)
            if (values[i] != seed * 1000 + static_cast<int>(i)) co_return;
        // Reached only with every value intact. A damaged routine leaves above without counting,
        // so steps falls short of the number started.
        ++steps;
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // The operation is registered by name because callLater finds Tick through the registry. One
    // frame is run here, so tests begin with a worker that has already been through a frame.
    RoutineTest() : world(registry) {
        registerCoreTypes(registry);
        registry.component<Worker>("Worker").operation("Tick", &Worker::Tick);
        object = &world.createObject("Worker");
        worker = &object->add<Worker>();
        world.runFrame(frame);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.runFrame(frame);
    }

    TypeRegistry registry;
    World world;
    SceneObject* object;
    Worker* worker;
};

TEST_F(RoutineTest, GameTimeWaitsHoldAtTimeScaleZeroAndRealTimeWaitsRunOn) {
    struct Case { bool real; float scale; int expected; };
    // 61 frames are about 1.02 s of real time: two waits of 0.5 s at scale 1, four at scale 2
    // where 2.03 s of game time pass, and none at scale 0 unless the wait reads real time.
    for (Case c : {Case{false, 1.f, 2}, Case{false, 0.f, 0}, Case{true, 0.f, 2}, Case{false, 2.f, 4}}) {
        // The routine of the case before loops forever and would add its steps to this one.
        worker->stopAllRoutines();
        worker->steps = 0;
        world.time().setScale(c.scale);
        worker->startRoutine(worker->countEvery(0.5, c.real));
        run(61);  // just over one second of real time
        EXPECT_EQ(worker->steps, c.expected) << "real=" << c.real << " scale=" << c.scale;
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameStartingWithTheNextFrame) {
    worker->startRoutine(worker->countFrames());
    EXPECT_EQ(worker->steps, 0);
    run(3);
    EXPECT_EQ(worker->steps, 3);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    worker->startRoutine(worker->outer());
    run(1);
    EXPECT_EQ(worker->steps, 11);
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingDoesNot) {
    worker->startRoutine(worker->countFrames());
    worker->setEnabled(false);
    run(2);
    EXPECT_EQ(worker->steps, 2) << "disabling the component alone keeps its routines";
    worker->setEnabled(true);
    // Switches off the whole object, not just the component, and that is what ends routines. The
    // count must stay at 2 even after the object is active again.
    object->setActive(false);
    run(2);
    object->setActive(true);
    run(2);
    EXPECT_EQ(worker->steps, 2) << "deactivating the object ended them for good";
}

TEST_F(RoutineTest, ARoutineCannotStartOnAnInactiveObject) {
    object->setActive(false);
    // Clears earlier lines, so the last line checked below comes from the refused start.
    log::clear();
    EXPECT_FALSE(worker->startRoutine(worker->countFrames()));
    object->setActive(true);
    run(2);
    EXPECT_EQ(worker->steps, 0);
    auto lines = log::lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("inactive"), std::string::npos);
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsItsRoutines) {
    worker->startRoutine(worker->countFrames());
    // After the destroy, worker and object point at nothing usable; only this handle may still be
    // asked.
    Ref<Worker> ref(worker);
    world.destroy(*object);
    run(1);
    EXPECT_FALSE(ref);
    run(3);  // the routine's frame was destroyed with its owner: nothing resumes, nothing crashes
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    RoutineId fast = worker->startRoutine(worker->countFrames());
    worker->startRoutine(worker->countEvery(1.0, false));
    worker->stopRoutine(fast);
    // One second passes once in 61 frames, giving 1; had the per-frame routine gone on, it would
    // have added dozens of steps.
    run(61);
    EXPECT_EQ(worker->steps, 1);
}

// Ended routines' frames and places are taken by the next ones: what each holds stays its own, and
// the id of an ended routine does not stop the one now in its place.
TEST_F(RoutineTest, RoutinesStartedInPlaceOfEndedOnesKeepTheirOwnState) {
    // Each round starts three sizes of routine that wait one to three frames, but only two frames
    // run between rounds. Some therefore outlive their round while the places of others are reused
    // beside them.
    int started = 0;
    for (int round = 0; round < 6; ++round) {
        worker->startRoutine(worker->holdValues<4>(round, 1 + round % 3));
        worker->startRoutine(worker->holdValues<100>(round + 10, 2));
        worker->startRoutine(worker->holdValues<700>(round + 20, 3 - round % 2));  // past the pools' sizes
        started += 3;
        run(2);
    }
    // No routine waits more than three frames, so four are enough to finish those left over.
    run(4);
    EXPECT_EQ(worker->steps, started);

    worker->steps = 0;
    // The id is kept past the routine's end, to be used once another routine may have its place.
    const RoutineId ended = worker->startRoutine(worker->holdValues<4>(1, 1));
    run(2);
    ASSERT_EQ(worker->steps, 1);
    worker->startRoutine(worker->countFrames());
    worker->stopRoutine(ended);
    run(3);
    // 1 from the ended routine plus 3 from the new one; had the old id stopped it, this would
    // still be 1.
    EXPECT_EQ(worker->steps, 4);
}

TEST_F(RoutineTest, DelayedCallsFireInGameTimeAndCancelByName) {
    worker->callLater("Tick", 0.5f);
    EXPECT_TRUE(worker->isCallPending("Tick"));
    // 29 frames are 0.483 s, just short of the delay; two more make 0.517 s, just past it.
    run(29);
    EXPECT_EQ(worker->calls, 0);
    run(2);
    EXPECT_EQ(worker->calls, 1);
    EXPECT_FALSE(worker->isCallPending("Tick"));

    worker->callLater("Tick", 0.1f, 0.1f);
    // 0.517 s of game time holds the calls due at 0.1, 0.2, 0.3, 0.4 and 0.5 s.
    run(31);
    EXPECT_EQ(worker->calls, 1 + 5) << "repeats every 0.1 s after the first 0.1 s";
    worker->cancelCall("Tick");
    run(30);
    EXPECT_EQ(worker->calls, 6);

    worker->callLater("Tick", 0.1f);
    world.time().setScale(0);
    run(60);
    EXPECT_EQ(worker->calls, 6) << "paused game time holds delayed calls";
    world.time().setScale(1);
    // The call held by the pause is still waiting, so it has to be cancelled before more frames
    // run at scale 1, or it would fire.
    worker->cancelAllCalls();
    run(60);
    EXPECT_EQ(worker->calls, 6);
}

TEST_F(RoutineTest, DelayedCallToAnUnknownOperationIsRefusedWithAMessage) {
    log::clear();
    worker->callLater("NoSuchThing", 0.1f);
    // The name is checked when the call is requested, not when it falls due, so nothing is left
    // waiting.
    EXPECT_FALSE(worker->isAnyCallPending());
    ASSERT_FALSE(log::lines().empty());
    EXPECT_NE(log::lines().back().find("NoSuchThing"), std::string::npos);
}

TEST_F(RoutineTest, DelayedCallsAreDroppedWithTheirObject) {
    worker->callLater("Tick", 0.1f);
    world.destroy(*object);
    run(30);  // must not call into a destroyed component
    SUCCEED();
}

TEST(TimeTest, PhysicsStepsFollowGameTimeWithACap) {
    struct Case { float frame; float scale; int frames; int steps; };
    // A physics step is 0.02 s, so one second of game time takes 50 steps however it is cut into
    // frames: 60 at normal speed or 30 at double. The one-second stall would also need 50, but the
    // cap cuts it.
    const Case cases[] = {
        {1.f / 60, 1, 60, 50},  // 1 s of game time
        {1.f / 60, 0, 60, 0},   // paused: none
        {1.f / 60, 2, 30, 50},  // double speed
        {0.02f, 1, 10, 10},     // one per frame exactly
        {1.0f, 1, 1, Time::maxPhysicsStepsPerFrame},  // a stall is capped
    };
    for (const Case& c : cases) {
        Time t;
        t.setScale(c.scale);
        int steps = 0;
        for (int i = 0; i < c.frames; ++i) steps += t.advance(c.frame);
        EXPECT_EQ(steps, c.steps) << "frame " << c.frame << " scale " << c.scale;
    }
}

TEST(TimeTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    Time t;
    t.advance(0.5f);
    t.setScale(0);
    t.advance(0.5f);
    t.setScale(0.5f);
    t.advance(1.f);
    // Real time is 0.5 + 0.5 + 1 = 2 s; game time is 0.5 + 0 + 0.5 = 1 s. The paused frame still
    // counts as a frame.
    EXPECT_DOUBLE_EQ(t.realTime(), 2.0);
    EXPECT_DOUBLE_EQ(t.gameTime(), 1.0);
    EXPECT_FLOAT_EQ(t.delta(), 0.5f);
    EXPECT_FLOAT_EQ(t.realDelta(), 1.f);
    EXPECT_EQ(t.frameCount(), 3);
}

TEST(TimeTest, SmoothedFrameTimeStopsWhilePausedAndResumesWhereItWas) {
    Time t;
    // Enough equal frames for the average to settle at 0.05 before the pause.
    for (int i = 0; i < 30; ++i) t.advance(0.05f);
    EXPECT_NEAR(t.smoothDelta(), 0.05f, 1e-4f);
    t.setScale(0);
    t.advance(0.05f);
    EXPECT_EQ(t.smoothDelta(), 0.f) << "paused: scaled time does not move";
    t.setScale(1);
    t.advance(0.05f);
    EXPECT_NEAR(t.smoothDelta(), 0.05f, 1e-4f) << "the average is kept across the pause";
}

}  // namespace

namespace {
TEST(TimeTest, EachPhysicsStepOfAFrameReadsItsOwnTime) {
    Time t;
    const int steps = t.advance(0.05f);  // two steps, 0.01 s left over
    ASSERT_EQ(steps, 2);
    std::vector<double> seen;
    for (int i = 0; i < steps; ++i) {
        // Inside a step gameTime gives that step's time, and each new step moves it on by 0.02 s.
        // The flag must be switched off again between steps, as the last check reads the frame's
        // time.
        t.setInPhysicsStep(true);
        seen.push_back(t.gameTime());
        t.setInPhysicsStep(false);
    }
    EXPECT_NEAR(seen[0], 0.02, 1e-9);
    EXPECT_NEAR(seen[1], 0.04, 1e-9);
    EXPECT_NEAR(t.gameTime(), 0.05, 1e-6) << "outside the steps, the frame's time";
}
}  // namespace
