// The camera is told the vehicle works while its tool is lowered or the trolley is being filled.
#include "tests/farming/fieldwork/FieldWorkRig.h"

#include "game/farming/VehicleCameraWork.h"
#include "sdk/vehicle/DrivingCamera.h"

namespace furrow::testing {
namespace {

// Sets the tool's status and the task type straight on the sequencer, runs one frame per case and
// reads back what the camera was told. Working is expected when the tool is Down or the task is
// Graining, so a raised tool still counts while grain pours.
TEST(VehicleCameraWork, SaysWorkingWhileTheToolIsDownOrGrainPours) {
    FieldWorld field;
    VehicleCameraWork::reflect(field.registry);
    auto& tools = field.world.createObject("Tools").add<ToolsController>();
    SceneObject& camera = field.world.createObject("Camera");
    auto& cam = camera.add<sdk::DrivingCamera>();
    auto& work = camera.add<VehicleCameraWork>();
    struct Case {
        PullType tool;
        TaskType task;
        bool working;
    };
    const Case cases[] = {
        {PullType::Up, TaskType::Plowing, false},
        {PullType::Down, TaskType::Plowing, true},
        {PullType::Down, TaskType::Harvesting, true},
        {PullType::Up, TaskType::Graining, true},
        {PullType::Up, TaskType::Trolly_to_WareHouse, false},
    };
    for (const Case& c : cases) {
        tools.currentTool.currentStatus = c.tool;
        tools.currentTask.taskType = c.task;
        field.frames(1);
        EXPECT_EQ(cam.working(), c.working) << static_cast<int>(c.tool) << " " << static_cast<int>(c.task);
    }
    // The last case ended with the camera not working, so the tool is lowered again first. No
    // frame runs after the disabling, so switching the component off must itself clear the
    // camera's flag.
    tools.currentTool.currentStatus = PullType::Down;
    field.frames(1);
    ASSERT_TRUE(cam.working());
    work.setEnabled(false);
    EXPECT_FALSE(cam.working()) << "switched off, it lets the camera go back";
}

}  // namespace
}  // namespace furrow::testing
