/*
 * Tells the driving camera on each frame whether work is going on, judged from the sequencer's
 * tool position and task type.
 */
#include "game/farming/VehicleCameraWork.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/farming/ToolsController.h"
#include "sdk/vehicle/DrivingCamera.h"

namespace furrow {

void VehicleCameraWork::onFirstFrame() {
    if (!cam) cam = get<sdk::DrivingCamera>();
}

void VehicleCameraWork::onFrame() {
    sdk::DrivingCamera* c = cam.get();
    if (!c) return;
    const ToolsController* tools = ToolsController::instance.get();
    // Graining counts as work whatever the tool position; without a live sequencer the camera is
    // told false.
    const bool working = tools && !tools->isDestroyed() &&
                         (tools->ToolCurrentStatus() == PullType::Down ||
                          tools->currentTask.taskType == TaskType::Graining);
    c->setWorking(working);
}

void VehicleCameraWork::onDisabled() {
    // Frame updates no longer refresh the flag once this is disabled, so it is cleared here to
    // keep the camera from staying in its working state.
    if (sdk::DrivingCamera* c = cam.get()) c->setWorking(false);
}

void VehicleCameraWork::reflect(TypeRegistry& r) {
    r.component<VehicleCameraWork>("VehicleCameraWork").field("cam", &VehicleCameraWork::cam);
}

}  // namespace furrow
