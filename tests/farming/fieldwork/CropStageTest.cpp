// Plants drawn by growth stage: the model and height for a growth, the switch as a plant grows,
// and what is left once it is harvested or mown.
#include "tests/farming/fieldwork/FieldWorkRig.h"

#include <string>
#include <vector>

namespace furrow::testing {
namespace {

// A plant as the scene makes it: the touchable root (its y scale the growth) and the drawing.
SceneObject& makePlant(World& world, float growth, const std::string& cut = "stubble.glb") {
    // The drawing has to be child 0 of the root, where drawnModel and drawnHeight look for it. It
    // starts with the ripe model, so the younger stages pass only if CropStage replaces it. An
    // empty cut means that nothing is left after cutting.
    SceneObject& root = world.createObject("Wheat");
    root.setTag("crop");
    root.transform().setLocalScale({1, growth, 1});
    root.add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    SceneObject& drawing = world.createObject("Plant", &root);
    drawing.add<MeshFilter>().model = "wheat_ripe.glb";
    drawing.add<MeshRenderer>();
    auto& stage = root.add<CropStage>();
    stage.seedlingModel = "wheat_seedling.glb";
    stage.grownModel = "wheat_grown.glb";
    stage.ripeModel = "wheat_ripe.glb";
    stage.cutModel = cut;
    return root;
}

const std::string& drawnModel(const SceneObject& plant) {
    return plant.child(0)->get<MeshFilter>()->model;
}
// The drawing's height against its model's own.
float drawnHeight(const SceneObject& plant) { return plant.child(0)->transform().lossyScale().y; }

TEST(CropStage, DrawsTheModelOfTheStageAtItsHeightWithinTheStage) {
    struct Case {
        float growth;
        CropGrowth stage;
        const char* model;
        float height;
    };
    // Within a stage the height climbs evenly from 0.6 towards 1, and it drops back to 0.6 when
    // the next model takes over. Grown spans 0.2 to 0.45, so 0.23 gives 0.6 + 0.4 * 0.03 / 0.25 =
    // 0.648. Ripe reaches 1 by 0.55 and stays there. A growth of 0 flattens the root, so no local
    // scale can raise the drawing.
    const Case cases[] = {
        {0.f, CropGrowth::Seedling, "wheat_seedling.glb", 0.f},  // flat: nothing to see
        {0.08f, CropGrowth::Seedling, "wheat_seedling.glb", 0.76f},
        {0.199f, CropGrowth::Seedling, "wheat_seedling.glb", 0.998f},
        {0.2f, CropGrowth::Grown, "wheat_grown.glb", 0.6f},
        {0.23f, CropGrowth::Grown, "wheat_grown.glb", 0.648f},
        {0.45f, CropGrowth::Ripe, "wheat_ripe.glb", 0.6f},
        {0.55f, CropGrowth::Ripe, "wheat_ripe.glb", 1.f},
        {0.8f, CropGrowth::Ripe, "wheat_ripe.glb", 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("growth " + std::to_string(c.growth));
        FieldWorld field;
        SceneObject& plant = makePlant(field.world, c.growth);
        field.frames(1);
        EXPECT_EQ(plant.get<CropStage>()->stage(), c.stage);
        EXPECT_EQ(drawnModel(plant), c.model);
        EXPECT_NEAR(drawnHeight(plant), c.height, 1e-3f);
    }
}

TEST(CropStage, AGrowingPlantPassesThroughTheStagesInOrder) {
    FieldWorld field;
    SceneObject& plant = makePlant(field.world, 0.08f);
    auto& grow = plant.add<AutoScalingDirection>();
    grow.directionType = ScallingDirection::Y_Axis;
    grow.forwardScalling = true;
    grow.min_Scale = 0;
    grow.max_Scale = 0.55f;
    grow.scalingSpeed = 0.4f;
    grow.StartScaling();
    std::vector<std::string> seen;
    float lastHeight = 0;
    // The scaling component removes itself at its limit, which ends the loop; 120 frames bound it
    // if that never happens.
    for (int i = 0; i < 120 && plant.get<AutoScalingDirection>(); ++i) {
        field.frames(1);
        // A new model starts lower than the last one ended, so heights are compared only between
        // frames that show the same model.
        if (seen.empty() || seen.back() != drawnModel(plant)) {
            seen.push_back(drawnModel(plant));
        } else {
            EXPECT_GE(drawnHeight(plant), lastHeight) << "within a stage the plant only grows";
        }
        // Kept on a model change too, so the next frame is compared with the new model's first
        // height.
        lastHeight = drawnHeight(plant);
    }
    EXPECT_EQ(plant.get<AutoScalingDirection>(), nullptr) << "grown to its limit";
    EXPECT_EQ(seen, (std::vector<std::string>{"wheat_seedling.glb", "wheat_grown.glb", "wheat_ripe.glb"}));
    EXPECT_NEAR(drawnHeight(plant), 1.f, 1e-3f);
}

TEST(CropStage, HarvestingLeavesStubbleAndMowingCutGrass) {
    struct Case {
        const char* name;
        TaskType task;
        bool harvester;
        const char* cut;
    };
    // Each machine runs with its own kind of task and leaves its own model, so both controllers
    // are shown to reach CropStage.
    for (const Case& c : {Case{"harvester", TaskType::Harvesting, true, "stubble.glb"},
                          Case{"mower", TaskType::GrassCutting, false, "cut_grass.glb"}}) {
        SCOPED_TRACE(c.name);
        FieldRig rig(c.task, 5);
        if (c.harvester)
            rig.mount<HarvestingController>();
        else
            rig.mount<GrassController>();
        rig.start();
        rig.setSpeed(12);
        SceneObject& plant = makePlant(rig.world, 0.55f, c.cut);
        rig.steps(3);
        // Counted once, although the machine goes on for several steps.
        EXPECT_EQ(rig.tools->Counter, 1);
        EXPECT_TRUE(plant.activeSelf()) << "what is left stays on the field";
        EXPECT_EQ(plant.get<CropStage>()->stage(), CropGrowth::Cut);
        EXPECT_EQ(drawnModel(plant), c.cut);
        EXPECT_NEAR(drawnHeight(plant), 1.f, 1e-3f) << "at its own size";
        EXPECT_FALSE(plant.get<BoxCollider>()->enabled()) << "it is not cut twice";
        // Refresh would pick a model from the growth, and 0.55 is ripe; the cut state has to win
        // over it.
        plant.get<CropStage>()->Refresh();
        EXPECT_EQ(drawnModel(plant), c.cut) << "a cut plant does not grow back";
    }
    // Without a model to leave, the plant goes as before.
    FieldRig rig(TaskType::Harvesting, 5);
    rig.mount<HarvestingController>();
    rig.start();
    rig.setSpeed(12);
    // With no cut model the whole plant is switched off, yet it still counts as harvested.
    SceneObject& plant = makePlant(rig.world, 0.55f, "");
    rig.steps(3);
    EXPECT_EQ(rig.tools->Counter, 1);
    EXPECT_FALSE(plant.activeSelf());
}

}  // namespace
}  // namespace furrow::testing
