// Grain into a trolley: one step per physics step while the trolley's loading zone stays under
// the pipe, the heap following the progress bar, and the end of the task. And the heap's own
// rule, both ways.
#include "ZonesFixture.h"

#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"

namespace furrow::zonetest {
namespace {

// Puts trolleys under the harvester's pipe and follows the grain from the physics steps to the
// sequencer's counter, from there to the progress bar, and from the bar to the heap's height. The
// level tests choose the harvester before loading the scene and run two frames before they move a
// trolley, so that the graining task is current. The tests of the heap's own rule build a bar and
// a model by hand and set the fill themselves, which keeps physics out of them.
constexpr glm::vec3 underThePipe{5, 0, 0};

// Height of a heap after `steps` steps of a task of `life` steps, one step per frame of 1/60 s:
// each step adds the bar's fill times the frame time.
float heapHeightAfter(int steps, int life) {
    // Step k finds the bar at k / life and adds k / life / 60, and the sum of 1 to n is n(n + 1) /
    // 2. For 49 steps of a task of 150 that is 49 * 50 / (2 * 150 * 60), about 0.136.
    return static_cast<float>(steps) * static_cast<float>(steps + 1) / (2.f * static_cast<float>(life) * 60.f);
}

class GrainLevelTest : public ZoneSceneTest {};

TEST_F(GrainLevelTest, TrolleyUnderThePipeCountsOneStepPerPhysicsStep) {
    struct Case {
        const char* trolley;
        bool hasHeap;
    };
    // The second trolley has no heap: counting and finishing the task must work without one.
    for (const Case c : {Case{"Trolley", true}, Case{"BareTrolley", false}}) {
        SCOPED_TRACE(c.trolley);
        GameManager::Instance().playerType = PlayerType::Harvstor;
        load("zones_grain.json");
        frames(2);
        auto& grain = on<GrainManager>("Harvester/Pipe");
        ASSERT_EQ(GrainManager::instance.get(), &grain);
        ASSERT_EQ(tc().currentTask.taskType, TaskType::Graining);

        moveTo(c.trolley, underThePipe);
        seconds(1);
        // 50 physics steps: the first one enters, the other 49 count.
        const int counted = tc().Counter;
        EXPECT_EQ(counted, 49);
        // The manager takes its heap from the trolley that arrives, so it stays null for the bare
        // one.
        EXPECT_EQ(grain.autoScallingGrain.get() != nullptr, c.hasHeap);
        if (c.hasHeap) {
            EXPECT_TRUE(on<MeshRenderer>("Trolley/Heap").enabled()) << "the heap shows once the trolley arrives";
            const glm::vec3 scale = at("Trolley/Heap").transform().localScale();
            // Only the height follows the bar; the width and depth keep the scene's values.
            EXPECT_FLOAT_EQ(scale.x, 1.8f);
            EXPECT_FLOAT_EQ(scale.z, 2.5f);
            // 60 frames ran but only 49 steps counted. The heap grows only in frames where the bar
            // advanced, so the formula takes the counted steps and not the frames.
            EXPECT_NEAR(scale.y, heapHeightAfter(counted, 150), 1e-4f);
        }

        // Another 125 physics steps would bring 49 to 174, past the task's 150. The surplus must
        // not complete the level a second time.
        seconds(2.5f);
        EXPECT_EQ(gamePlay().levelCompleteCalls, 1) << "the graining task was the level's only one";
        EXPECT_FALSE(grain.enabled());
        EXPECT_FALSE(tc().onTaskComplete) << "the hook clears itself";
        EXPECT_EQ(tc().currentTool.currentStatus, PullType::Up);
        EXPECT_EQ(on<Animator>("Harvester/Pipe").getInteger("tool"), 0) << "the pipe is raised";
        if (c.hasHeap) {
            auto& heap = on<AutoScallingCrop>("Trolley/Heap");
            EXPECT_FALSE(heap.enabled());
            EXPECT_TRUE(heap.isCompleted);
            // By the formula 150 steps would give about 1.26, so the height has to be stopped at 1
            // and gets there before the bar is full.
            EXPECT_FLOAT_EQ(at("Trolley/Heap").transform().localScale().y, 1) << "full height by the full bar";
        }
    }
}

TEST_F(GrainLevelTest, EveryPhysicsStepCountsWhateverTheFrameRate) {
    // At 20 frames per second one frame spans 0.05 s, or two to three physics steps of 0.02 s.
    // Counting once per frame would give about 20 there instead of 49.
    for (const int framesPerSecond : {60, 30, 20}) {
        SCOPED_TRACE(framesPerSecond);
        GameManager::Instance().playerType = PlayerType::Harvstor;
        load("zones_grain.json");
        frames(2);
        moveTo("BareTrolley", underThePipe);
        const int before = tc().Counter;
        for (int i = 0; i < framesPerSecond; ++i) world.runFrame(1.f / static_cast<float>(framesPerSecond));
        // One step of tolerance, since rounding of the summed frame times can move a physics step
        // across the end of the second.
        EXPECT_NEAR(tc().Counter - before, 49, 1) << "50 physics steps, the first of which enters";
    }
}

TEST_F(GrainLevelTest, HeapFollowsTheBarOnlyWhenItAdvances) {
    struct Case {
        bool reverse;
        float start, end;
    };
    for (const Case c : {Case{false, 0, 1}, Case{true, 1, AutoScallingCrop::reversedFloor}}) {
        SCOPED_TRACE(c.reverse);
        SceneObject& root = world.createObject("Heap case");
        SceneObject& barObject = world.createObject("Bar", &root);
        auto& bar = barObject.add<Image>();
        bar.setFillAmount(0.2f);
        SceneObject& model = world.createObject("Model", &root);
        // The height 0.3 is neither case's start value, so the check after the first frame shows
        // that the heap sets its own start and leaves x and z alone.
        model.transform().setLocalScale({2, 0.3f, 3});
        auto& heap = model.add<AutoScallingCrop>();
        heap.fillImagesForValues = &bar;
        heap.objectToScale = &model;
        heap.reverse = c.reverse;
        frames(1);
        EXPECT_EQ(model.transform().localScale(), glm::vec3(2, c.start, 3));
        // The bar's fill at the start is taken as the reference, so grain already shown on the bar
        // does not move the heap.
        EXPECT_FLOAT_EQ(heap.lastValue, 0.2f);

        bar.setFillAmount(0.5f);
        frames(1);
        // The step is the fill itself times the frame time, not the fill's increase: 0.5 / 60 is
        // about 0.0083, so the height goes from 0 to 0.0083, or from 1 to 0.9917 in reverse.
        const float moved = c.reverse ? c.start - 0.5f / 60.f : c.start + 0.5f / 60.f;
        EXPECT_NEAR(model.transform().localScale().y, moved, 1e-6f);
        bar.setFillAmount(0.4f);  // falling back is not advancing
        frames(2);
        EXPECT_NEAR(model.transform().localScale().y, moved, 1e-6f);
        EXPECT_FALSE(heap.isCompleted);

        // About 250 frames, each with a higher fill than the one before, add up to roughly 3.1,
        // far more than the way to either end, so the heap must stop there by itself.
        for (float fill = 0.5f; fill < 1.f; fill += 0.002f) {
            bar.setFillAmount(fill);
            frames(1);
        }
        EXPECT_FLOAT_EQ(model.transform().localScale().y, c.end) << "stops at its end size";
        EXPECT_TRUE(heap.isCompleted);
        world.destroy(root);
        frames(1);
    }
}

TEST_F(GrainLevelTest, SetreverseRestartsADisabledHeapShrinking) {
    SceneObject& barObject = world.createObject("Bar");
    auto& bar = barObject.add<Image>();
    bar.setFillAmount(0.6f);
    SceneObject& model = world.createObject("Model");
    model.transform().setLocalScale({1, 0.7f, 1});
    auto& heap = model.add<AutoScallingCrop>();
    heap.fillImagesForValues = &bar;
    heap.objectToScale = &model;
    // Disabled and completed is the state a heap is in after its task, as the level test above
    // shows.
    heap.setEnabled(false);
    heap.isCompleted = true;

    heap.Setreverse(true);
    EXPECT_TRUE(heap.enabled());
    EXPECT_FALSE(heap.isCompleted);
    // Shrinking begins from full height, whatever the model's height was (0.7 here), and the bar's
    // present fill becomes the new reference, so the heap waits for the bar to pass 0.6.
    EXPECT_FLOAT_EQ(heap.scale.y, 1);
    EXPECT_FLOAT_EQ(heap.lastValue, 0.6f);
    frames(1);
    EXPECT_FLOAT_EQ(model.transform().localScale().y, 1) << "unchanged until the bar advances";
}

TEST_F(GrainLevelTest, OffloadingDetachesTheHeapAndShowsIt) {
    GameManager::Instance().playerType = PlayerType::Harvstor;
    load("zones_grain.json");
    frames(2);
    moveTo("Trolley", underThePipe);
    // Long enough for the trolley to enter the zone and hand its heap to the manager, which the
    // unloading needs.
    frames(10);
    auto& grain = on<GrainManager>("Harvester/Pipe");
    SceneObject& heapObject = at("Trolley/Heap");
    // The world position is kept for comparison because detaching must leave the heap where it
    // stands, though its parent changes.
    const glm::vec3 where = heapObject.transform().position();
    heapObject.setActive(false);

    grain.OffloadingCall();
    EXPECT_EQ(heapObject.parent(), nullptr);
    EXPECT_EQ(heapObject.transform().position(), where);
    EXPECT_TRUE(heapObject.activeSelf());
    EXPECT_TRUE(heapObject.get<MeshRenderer>()->enabled());
}

TEST_F(GrainLevelTest, UnloadingTakesTheHeapOfTheLastEnabledGrainManager) {
    // Two pipes: the first in scene order, and the one enabled last, which is the live manager.
    GameManager::Instance().playerType = PlayerType::Harvstor;
    load("zones_grain.json");
    frames(2);
    SceneObject& spare = world.createObject("SparePipe");
    // Inactive while it is being put together, so that the manager is enabled only at the end,
    // with its heap already set, and becomes the live instance at that moment.
    spare.setActive(false);
    auto& last = spare.add<GrainManager>();
    SceneObject& spareHeap = world.createObject("SpareHeap");
    last.autoScallingGrain = &spareHeap.add<AutoScallingCrop>();
    spareHeap.setActive(false);
    spare.setActive(true);
    ASSERT_EQ(GrainManager::instance.get(), &last);
    moveTo("Trolley", underThePipe);
    frames(10);
    SceneObject& heap = at("Trolley/Heap");
    // Both heaps are hidden before the call, so whichever one shows afterwards tells which manager
    // was asked.
    heap.setActive(false);

    tc().OffloadingCall();
    EXPECT_TRUE(spareHeap.activeSelf()) << "the live manager shows its heap";
    EXPECT_FALSE(heap.activeSelf()) << "the first manager in scene order is left alone";
    EXPECT_NE(heap.parent(), nullptr);
}

}  // namespace
}  // namespace furrow::zonetest
