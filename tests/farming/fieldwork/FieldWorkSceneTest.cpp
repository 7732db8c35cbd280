// A seeding task played from a scene file: the tool is lowered, the tractor drives over the
// field, three patches complete the task and the level, and the rest of the field stays as it was.
#include "engine/scene/SceneLoader.h"
#include "tests/farming/fieldwork/FieldWorkRig.h"

#include <memory>
#include <string>

namespace furrow::testing {
namespace {

TEST(FieldWorkScene, DrivingTheSeederOverTheFieldCompletesTheTask) {
    FieldWorld field;
    SceneLoader loader(field.world, FURROW_ASSETS);
    std::string error;
    ASSERT_TRUE(loader.loadNow(std::string(FURROW_TEST_DATA) + "/farming/fieldwork_seeding.json", &error)) << error;

    field.frames(1);  // the first task begins
    ToolsController* tools = ToolsController::instance.get();
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->currentTask.taskType, TaskType::Seeding);
    SceneObject* tractor = field.world.findByName("Tractor");
    ASSERT_NE(tractor, nullptr);
    auto* vehicle = tractor->get<sdk::VehicleController>();
    SceneObject* volume = tractor->find("SeederVolume");
    EXPECT_FALSE(volume->activeSelf()) << "a raised tool does not work";

    tools->UpdateToolStatus();  // lowered; the volume works one second later
    EXPECT_EQ(tools->ToolCurrentStatus(), PullType::Down);
    vehicle->setHeldInput(1, 0, 0);
    for (int i = 0; i < 600 && !tools->isCompleted(); ++i) field.frames(1);
    ASSERT_TRUE(tools->isCompleted());
    EXPECT_EQ(tools->Counter, 3);
    EXPECT_FALSE(volume->activeSelf()) << "the finished task switches the tool off";
    EXPECT_TRUE(vehicle->body()->isKinematic) << "the finished level holds the vehicle";

    field.frames(90);  // the fades run their second
    for (const char* name : {"Field/Patch 1", "Field/Patch 2", "Field/Patch 3"}) {
        SCOPED_TRACE(name);
        SceneObject* patch = field.world.findByPath(name);
        ASSERT_NE(patch, nullptr);
        EXPECT_FALSE(patch->get<BoxCollider>()->enabled());
        EXPECT_EQ(patch->get<AutoMaterialFade>(), nullptr);
        EXPECT_GE(patch->get<MeshRenderer>()->drawnMaterial().color.a, 1.f);
    }
    SceneObject* last = field.world.findByPath("Field/Patch 4");
    EXPECT_TRUE(last->get<BoxCollider>()->enabled());
    EXPECT_EQ(last->get<MeshRenderer>()->drawnMaterial().color.a, FieldWorld::soilColor.a);
    EXPECT_EQ(tools->Counter, 3);
}

}  // namespace
}  // namespace furrow::testing
