// The field-work controllers on a tool volume: speed thresholds, each touched object counting
// once, the front and rear volume rule, the sprayer's Corn exception, the plough and its furrow,
// and the shutdown once the task is complete.
#include "tests/farming/fieldwork/FieldWorkRig.h"

#include <functional>
#include <string>
#include <vector>

namespace furrow::testing {
namespace {

// A controller that counts "crop" or "seeding" objects as they enter the volume.
struct EnteredController {
    // Goes into each failure trace, since all five controllers run through the same test bodies.
    const char* name;
    TaskType task;
    const char* tag;   // what it counts
    float threshold;   // km/h; only strictly faster counts
    // Hands the controller back as a plain Component, which is enough for a test to ask later
    // whether it is still enabled.
    std::function<Component&(FieldRig&)> mount;
};

const std::vector<EnteredController>& enteredControllers() {
    // Built once on first use and kept for the whole run, so the returned reference stays valid in
    // every test that loops over it.
    static const std::vector<EnteredController> list = {
        {"SeedingController", TaskType::Seeding, "seeding", 6.5f,
         [](FieldRig& rig) -> Component& { return rig.mount<SeedingController>(); }},
        {"WateringController", TaskType::Watering, "crop", 7.f,
         [](FieldRig& rig) -> Component& { return rig.mount<WateringController>(); }},
        {"SprayController", TaskType::Spraying, "crop", 7.f,
         [](FieldRig& rig) -> Component& { return rig.mount<SprayController>(); }},
        {"HarvestingController", TaskType::Harvesting, "crop", 9.f,
         [](FieldRig& rig) -> Component& { return rig.mount<HarvestingController>(); }},
        {"GrassController", TaskType::GrassCutting, "crop", 7.f,
         [](FieldRig& rig) -> Component& { return rig.mount<GrassController>(); }},
    };
    return list;
}

// Whether the object was worked on by any of the controllers: cut, fading, growing, or no longer
// touchable.
bool touched(const SceneObject& o) {
    return !o.activeSelf() || o.get<AutoMaterialFade>() || o.get<AutoScalingDirection>() ||
           !o.get<BoxCollider>()->enabled();
}

TEST(FieldWorkControllers, CountOnlyWhenStrictlyFasterThanTheirThreshold) {
    for (const EnteredController& c : enteredControllers()) {
        // The first pass sits exactly on the limit and the second just above it. For seeding, 6.5
        // must leave the counter at 0 and 6.6 must bring it to 1.
        for (float speed : {c.threshold, c.threshold + 0.1f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(speed) + " km/h");
            // A target of 5 keeps the task open, so a single count cannot complete it and bring in
            // the shutdown.
            FieldRig rig(c.task, 5);
            c.mount(rig);
            rig.start();
            rig.setSpeed(speed);
            SceneObject& o = rig.fieldObject("Object", c.tag, {0, 0, 0}, true);
            // Three steps rather than one: a slow tool gets several chances to count wrongly, and
            // a fast one could count the same object twice.
            rig.steps(3);
            const bool counts = speed > c.threshold;
            EXPECT_EQ(rig.tools->Counter, counts ? 1 : 0);
            EXPECT_EQ(touched(o), counts);
        }
    }
}

TEST(FieldWorkControllers, ATouchedObjectCountsOnce) {
    for (const EnteredController& c : enteredControllers()) {
        SCOPED_TRACE(c.name);
        FieldRig rig(c.task, 5);
        c.mount(rig);
        rig.start();
        // Above every threshold in the list, the highest being 9 for harvesting, so speed plays no
        // part in this test.
        rig.setSpeed(12);
        SceneObject& o = rig.fieldObject("Object", c.tag, {0, 0, 0}, true);
        rig.steps(4);
        EXPECT_EQ(rig.tools->Counter, 1);
        // Either mark is enough: the harvester deactivates the plant, while the others disable its
        // collider.
        EXPECT_FALSE(o.get<BoxCollider>()->enabled() && o.activeSelf()) << "it would count again";
        // Away and back over it.
        rig.moveVolume({0, 0, 10});
        rig.steps(2);
        // Coming back would be a new entry for an object that could still be touched, which simply
        // staying inside the volume would not show.
        rig.moveVolume({0, 0, 0});
        rig.steps(2);
        EXPECT_EQ(rig.tools->Counter, 1);
        // A second object still counts.
        rig.fieldObject("Other", c.tag, {0, 0, 0.5f}, true);
        // The volume is back at the origin, so the new object half a unit ahead lies inside it
        // without another move.
        rig.steps(2);
        EXPECT_EQ(rig.tools->Counter, 2);
    }
}

TEST(FieldWorkControllers, SeedingFadesThePatchInAndSwitchesTheToolOn) {
    FieldRig rig(TaskType::Seeding, 5);
    rig.mount<SeedingController>();
    rig.start();
    // Particles go off first, so that the dust found active below can only have been switched on
    // by the contact.
    rig.tools->EnableParticles(false);
    rig.setSpeed(6.6f);
    SceneObject& patch = rig.fieldObject("Patch", "seeding", {0, 0, 0}, true);
    // One step is enough for the contact and leaves the one-second fade far from its end. Once
    // finished, the component would be gone and its settings could not be read.
    rig.steps(1);
    ASSERT_EQ(rig.tools->Counter, 1);
    auto* fade = patch.get<AutoMaterialFade>();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->fadeIn);
    // Despite its name this value acts as a rate in alpha units per second, as the fade tests
    // show. At 1 the rate and the duration happen to agree.
    EXPECT_FLOAT_EQ(fade->fadeDuration, 1.f);
    EXPECT_TRUE(fade->isFading);
    EXPECT_FALSE(patch.get<BoxCollider>()->enabled());
    EXPECT_TRUE(rig.dust->activeSelf());
    EXPECT_TRUE(rig.volume->activeSelf());
}

// Watering, spraying, harvesting and grass cutting: a front volume handles plants only, a rear
// one also the soil patches, which fade without counting.
TEST(FieldWorkControllers, RearVolumesAlsoFadeSoilPatches) {
    struct Case {
        const char* name;
        TaskType task;
        // Must return a reference, not a copy, because the test writes the flag through it. The
        // reference points into the mounted controller and is good only while that rig lives.
        std::function<bool&(FieldRig&)> mount;  // gives the controller's frontCollider
        // Harvesting is the one case that fades the patch in; the other three fade it out.
        bool fadeIn;
    };
    const std::vector<Case> cases = {
        {"WateringController", TaskType::Watering,
         [](FieldRig& rig) -> bool& { return rig.mount<WateringController>().frontCollider; }, false},
        {"SprayController", TaskType::Spraying,
         [](FieldRig& rig) -> bool& { return rig.mount<SprayController>().frontCollider; }, false},
        {"HarvestingController", TaskType::Harvesting,
         [](FieldRig& rig) -> bool& { return rig.mount<HarvestingController>().frontCollider; }, true},
        {"GrassController", TaskType::GrassCutting,
         [](FieldRig& rig) -> bool& { return rig.mount<GrassController>().frontCollider; }, false},
    };
    for (const Case& c : cases) {
        for (bool front : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (front ? " front" : " rear"));
            FieldRig rig(c.task, 5);
            bool& frontCollider = c.mount(rig);
            EXPECT_TRUE(frontCollider) << "front is the default";
            // Set before the rig starts, so the controller works with this side from its first
            // step.
            frontCollider = front;
            rig.start();
            rig.setSpeed(12);
            // Patch and plant sit on either side of the volume's centre and are met together, so
            // one run shows both the object that counts and the one that must not.
            SceneObject& patch = rig.fieldObject("Patch", "seeding", {0.5f, 0, 0}, true);
            SceneObject& plant = rig.fieldObject("Plant", "crop", {-0.5f, 0, 0});
            rig.steps(2);
            EXPECT_EQ(rig.tools->Counter, 1) << "plants count on both volumes, patches never";
            EXPECT_TRUE(touched(plant));
            auto* fade = patch.get<AutoMaterialFade>();
            // On a front volume the patch must stay wholly untouched: no fade, and a collider that
            // still works for a rear volume coming after it.
            EXPECT_EQ(fade != nullptr, !front);
            EXPECT_EQ(patch.get<BoxCollider>()->enabled(), front);
            if (fade) {
                EXPECT_EQ(fade->fadeIn, c.fadeIn);
                // A rate again: 1.2 alpha units per second end the fade after about 0.83 seconds,
                // so the component is still there after two steps.
                EXPECT_FLOAT_EQ(fade->fadeDuration, 1.2f);
            }
        }
    }
}

TEST(FieldWorkControllers, RearVolumesLeavePatchesAloneOnceTheTaskIsComplete) {
    // With a target of 1, the single plant below completes the task.
    FieldRig rig(TaskType::Watering, 1);
    rig.mount<WateringController>().frontCollider = false;
    rig.start();
    rig.setSpeed(12);
    rig.fieldObject("Plant", "crop", {0, 0, 0});
    rig.steps(2);
    ASSERT_TRUE(rig.tools->isCompleted());
    // Completion leaves the volumes switched off. Without lowering the tool again the patch would
    // stay untouched just because nothing could reach it, and the test would prove nothing.
    rig.lower();
    SceneObject& patch = rig.fieldObject("Patch", "seeding", {0, 0, 0}, true);
    rig.steps(2);
    EXPECT_EQ(patch.get<AutoMaterialFade>(), nullptr);
    EXPECT_TRUE(patch.get<BoxCollider>()->enabled());
}

TEST(FieldWorkControllers, WateringAndSprayingMakeThePlantGrowWithinTheirLimits) {
    struct Case {
        const char* name;
        TaskType task;
        std::function<void(FieldRig&)> mount;
        // The two ranges join: spraying takes over at 0.23, the height where watering stops.
        float min, max;
        // Has to lie inside the range above. A sprayed plant starting at 0.05 would snap to 0.23
        // and finish at once, and its growth component would be gone before the checks.
        float startHeight;  // a watered plant is smaller than a sprayed one
    };
    const std::vector<Case> cases = {
        {"WateringController", TaskType::Watering, [](FieldRig& rig) { rig.mount<WateringController>(); },
         0.f, 0.23f, 0.05f},
        {"SprayController", TaskType::Spraying, [](FieldRig& rig) { rig.mount<SprayController>(); },
         0.23f, 0.55f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldRig rig(c.task, 5);
        c.mount(rig);
        rig.start();
        rig.setSpeed(8);
        SceneObject& plant = rig.fieldObject("Plant", "crop", {0, 0, 0});
        plant.transform().setLocalScale({1, c.startHeight, 1});
        // A single step keeps the growth unfinished: the watered plant needs 0.18 more at 0.4 per
        // second, about 0.45 seconds, and the sprayed one 0.25 more, about 0.63 seconds.
        rig.steps(1);
        auto* grow = plant.get<AutoScalingDirection>();
        ASSERT_NE(grow, nullptr);
        EXPECT_EQ(grow->directionType, ScallingDirection::Y_Axis);
        EXPECT_TRUE(grow->forwardScalling);
        EXPECT_TRUE(grow->isScalling);
        EXPECT_FLOAT_EQ(grow->min_Scale, c.min);
        EXPECT_FLOAT_EQ(grow->max_Scale, c.max);
        EXPECT_FLOAT_EQ(grow->scalingSpeed, 0.4f);
        EXPECT_FALSE(plant.get<BoxCollider>()->enabled());
        EXPECT_GT(plant.transform().localScale().y, c.startHeight) << "it grows in the same frame";
    }
}

TEST(FieldWorkControllers, SprayingKeepsTheCropsLookOnlyInCornMode) {
    for (ModeType mode : {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower}) {
        SCOPED_TRACE(static_cast<int>(mode));
        FieldRig rig(TaskType::Spraying, 5);
        rig.mount<SprayController>().mate = "sprayed";
        // The mode lives in the shared GameManager and outlasts a rig, so each pass sets its own
        // before the controller starts.
        GameManager::Instance().modeType = mode;
        rig.start();
        rig.setSpeed(8);
        SceneObject& plant = rig.fieldObject("Plant", "crop", {0, 0, 0});
        // Within the spraying range of 0.23 to 0.55, so the growth component is still present when
        // it is checked below.
        plant.transform().setLocalScale({1, 0.3f, 1});
        std::vector<MeshRenderer*> leaves;
        // Two leaves, so that a swap reaching only the first renderer would fail.
        for (const char* name : {"Leaf A", "Leaf B"}) {
            auto& leaf = rig.world.createObject(name, &plant).add<MeshRenderer>();
            leaf.materials = {"leaf"};
            leaves.push_back(&leaf);
        }
        // The material swap walks the plant's children and has to pass over one that has no
        // MeshRenderer.
        rig.world.createObject("Stalk without a renderer", &plant);
        rig.steps(1);
        ASSERT_EQ(rig.tools->Counter, 1);
        EXPECT_NE(plant.get<AutoScalingDirection>(), nullptr) << "the plant grows in every mode";
        // Wheat and SunFlower take the controller's material; only Corn keeps the one the leaves
        // came with.
        const std::string expected = mode == ModeType::Corn ? "leaf" : "sprayed";
        for (MeshRenderer* leaf : leaves) EXPECT_EQ(leaf->sharedMaterial().name, expected);
    }
}

TEST(FieldWorkControllers, HarvesterCutsAndShowsItsEffectsOnlyAboveNine) {
    for (float speed : {9.f, 9.5f}) {
        SCOPED_TRACE(speed);
        FieldRig rig(TaskType::Harvesting, 5);
        rig.mount<HarvestingController>();
        rig.start();
        rig.setSpeed(speed);
        SceneObject& plant = rig.fieldObject("Plant", "crop", {0.5f, 0, 0});
        // A front volume does not work on patches, so this one keeps its collider and remains in
        // contact for all three steps, even after the plant has been cut.
        rig.fieldObject("Stubble", "seeding", {-0.5f, 0, 0}, true);  // stays in the front volume
        rig.steps(3);
        const bool works = speed > 9.f;
        EXPECT_EQ(plant.activeSelf(), !works);
        EXPECT_EQ(rig.tools->Counter, works ? 1 : 0);
        EXPECT_EQ(rig.dust->activeSelf(), works);
        EXPECT_EQ(rig.animator->enabled(), works);
        if (!works) {
            // Below the limit the animator is not merely off: its tool parameter holds the raised
            // position, the same state the shutdown leaves behind.
            EXPECT_EQ(rig.animator->getInteger("tool"), static_cast<int>(PullType::Up));
        }
    }
}

// Once the task is complete, the next contact switches the tool off and disables the controller;
// later contacts change nothing.
TEST(FieldWorkControllers, ShutDownAfterTheTaskIsComplete) {
    for (const EnteredController& c : enteredControllers()) {
        SCOPED_TRACE(c.name);
        // A target of 1 makes the first object complete the task, so the second contact is the one
        // that triggers the shutdown.
        FieldRig rig(c.task, 1);
        Component& controller = c.mount(rig);
        rig.start();
        rig.setSpeed(12);
        rig.fieldObject("First", c.tag, {0, 0, 0}, true);
        rig.steps(2);
        ASSERT_TRUE(rig.tools->isCompleted());
        EXPECT_FALSE(rig.volume->activeSelf()) << "the sequencer ends the task with the volumes off";

        // The tool is lowered again over the field.
        rig.lower();
        // Moves to fresh ground, clear of the first object, so that only the second one can cause
        // the contact.
        rig.moveVolume({0, 0, 5});
        SceneObject& second = rig.fieldObject("Second", c.tag, {0, 0, 5}, true);
        rig.steps(2);
        EXPECT_FALSE(rig.dust->activeSelf());
        EXPECT_FALSE(rig.volume->activeSelf());
        EXPECT_FALSE(rig.volumeCollider->enabled());
        EXPECT_FALSE(rig.animator->enabled());
        EXPECT_EQ(rig.animator->getInteger("tool"), static_cast<int>(PullType::Up));
        EXPECT_FALSE(controller.enabled());
        // The contact that shuts the tool down is used up by the shutdown: the object is neither
        // worked on nor counted.
        EXPECT_FALSE(touched(second));
        EXPECT_EQ(rig.tools->Counter, 1);

        // Lowering switches the dust on again. If it is still on after the third contact, the
        // controller did not run its shutdown a second time.
        rig.lower();
        rig.moveVolume({0, 0, 10});
        SceneObject& third = rig.fieldObject("Third", c.tag, {0, 0, 10}, true);
        rig.steps(2);
        EXPECT_FALSE(touched(third));
        EXPECT_TRUE(rig.dust->activeSelf()) << "a disabled controller no longer touches the tool";
        EXPECT_EQ(rig.tools->Counter, 1);
    }
}

// The plough: a ground zone it stays on.
class PloughTest : public ::testing::Test {
protected:
    PloughTest() : rig(TaskType::Plowing, 3) {
        SceneObject& furrow = rig.world.createObject("Furrow");
        // The trail writes its strip into the mesh of the MeshFilter on the same object, so the
        // furrow needs both components.
        furrow.add<MeshFilter>();
        trail = &furrow.add<AutoMeshTrail>();
        trail->trailWidth = 2;
        trail->trailLength = 10;
        plough = &rig.mount<PlowingController>();
        // Connected before the rig starts, so the plough has its trail from the first step.
        plough->meshTrail = trail;
        rig.start();
        zone = &rig.world.createObject("Zone");
        zone->setTag("plowing");
        // Reaches 10 units each way along x and z from its centre, so the tool stays inside until
        // a test moves it well away.
        zone->add<BoxCollider>().size = {20, 1, 20};
    }

    // Holds the world in which the objects behind the three pointers below live, so none of them
    // may be used beyond it.
    FieldRig rig;
    AutoMeshTrail* trail = nullptr;
    PlowingController* plough = nullptr;
    SceneObject* zone = nullptr;
};

TEST_F(PloughTest, TooSlowLaysTheFurrowButCountsNothing) {
    // Exactly on the limit, which is not faster than 5, so laying the furrow and counting are seen
    // apart.
    rig.setSpeed(5);
    rig.steps(6);
    EXPECT_TRUE(trail->generate);
    // Four vertices are two left and right pairs, the least that draws a piece of furrow.
    EXPECT_GE(trail->vertices.size(), 4u);
    EXPECT_EQ(rig.tools->Counter, 0);
    EXPECT_TRUE(static_cast<bool>(rig.tools->onTaskComplete)) << "entering the zone installs the hook";
}

TEST_F(PloughTest, FasterThanFiveCountsOneStepPerPhysicsStep) {
    // Enters the zone too slowly to count, so that the later counts come from staying in it and
    // not from the entry.
    rig.setSpeed(4);
    rig.steps(3);
    ASSERT_EQ(rig.tools->Counter, 0);
    rig.setSpeed(5.1f);
    rig.steps(1);
    EXPECT_EQ(rig.tools->Counter, 1);
    rig.steps(1);
    EXPECT_EQ(rig.tools->Counter, 2);
}

TEST_F(PloughTest, CompletingTheTaskHidesTheFurrowAndDisablesThePlough) {
    rig.setSpeed(6);
    // Leaves more steps than the target needs, which shows that the counter halts at 3 instead of
    // running on.
    rig.steps(5);
    ASSERT_TRUE(rig.tools->isCompleted());
    EXPECT_EQ(rig.tools->Counter, 3);
    EXPECT_FALSE(trail->object().activeSelf());
    EXPECT_FALSE(plough->enabled());
    EXPECT_FALSE(static_cast<bool>(rig.tools->onTaskComplete)) << "the hook clears itself";
}

TEST_F(PloughTest, LeavingTheZoneStopsTheFurrow) {
    // Too slow to count, yet enough for the furrow, so the task cannot complete and stop the trail
    // by itself.
    rig.setSpeed(4);
    rig.steps(3);
    ASSERT_TRUE(trail->generate);
    // Far beyond the zone's edge at 10, so the next physics step sees the tool leave.
    rig.moveVolume({0, 0, 50});
    rig.steps(1);
    EXPECT_FALSE(trail->generate);
}

}  // namespace
}  // namespace furrow::testing
