/*
 * Turns contact with the ground zone into furrow and task progress. Entering hangs a hook on the
 * sequencer, staying lays the trail and calls UpdateLife, and leaving stops the trail. The step
 * that completes the task runs the hook from inside UpdateLife, so this component may already be
 * disabled when that call returns.
 */
#include "game/farming/PlowingController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/AutoMeshTrail.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void PlowingController::onFirstFrame() {
    currentTime = static_cast<float>(time().gameTime()) + delay;
}

void PlowingController::hideTrail() {
    if (AutoMeshTrail* trail = meshTrail.get()) trail->object().setActive(false);
}

void PlowingController::OnTaskComplete() {
    hideTrail();
    // Cleared so that the hook serves one task only and doesn't fire again when the next one
    // completes.
    if (ToolsController* tools = fieldwork::sequencer()) tools->onTaskComplete = nullptr;
    setEnabled(false);
}

// The sequencer has a single hook slot, so the latest entry replaces whatever was there.
void PlowingController::onTriggerEntered(Collider& other) {
    if (!other.object().hasTag(fieldwork::plowingTag)) return;
    ToolsController* tools = fieldwork::sequencer();
    if (!tools) return;
    // A handle, not `this`: the hook may outlive this component.
    tools->onTaskComplete = [self = Ref<PlowingController>(this)] {
        if (PlowingController* plough = self.get()) plough->OnTaskComplete();
    };
}

void PlowingController::onTriggerStaying(Collider& other) {
    if (!other.object().hasTag(fieldwork::plowingTag)) return;
    // Set before the speed and time checks, so the trail is laid even while no progress is
    // counted.
    if (AutoMeshTrail* trail = meshTrail.get()) trail->generate = true;
    ToolsController* tools = fieldwork::sequencer();
    if (!tools) return;
    const float now = static_cast<float>(time().gameTime());
    if (now <= currentTime) return;
    // Moved on before the speed is known, so a slow contact uses up the interval too. With a delay
    // of 0.01, a pass at 5.00 s allows the next one only after 5.01.
    currentTime = now + delay;
    if (fieldwork::playerSpeed() > fieldwork::plowingSpeed && !tools->isCompleted()) {
        tools->UpdateLife();
    } else if (tools->isCompleted()) {
        hideTrail();
        fieldwork::shutDown(*tools, *this);
    }
}

void PlowingController::onTriggerLeft(Collider& other) {
    if (!other.object().hasTag(fieldwork::plowingTag)) return;
    if (AutoMeshTrail* trail = meshTrail.get()) trail->generate = false;
}

void PlowingController::reflect(TypeRegistry& r) {
    r.component<PlowingController>("PlowingController")
        .field("meshTrail", &PlowingController::meshTrail)
        .field("delay", &PlowingController::delay)
        .field("currentTime", &PlowingController::currentTime)
        .operation("OnTaskComplete", &PlowingController::OnTaskComplete);
}

}  // namespace furrow
