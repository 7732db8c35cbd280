/*
 * Reacts to the player's collider crossing the zone, passing the change on to the shared
 * ToolsController and to scene listeners. Entry looks at the current task first and may stop
 * early, while exit does the same work in every task. The zone's own mesh is hidden while the
 * player is inside.
 */
#include "game/farming/FieldAreaTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void FieldAreaTrigger::showOwnMesh(bool show) {
    if (auto* mesh = get<MeshRenderer>()) mesh->setEnabled(show);
}

void FieldAreaTrigger::onTriggerEntered(Collider& other) {
    if (other.object().tag() != playerTag) return;
    showOwnMesh(false);
    ToolsController* tc = ToolsController::instance.get();
    // Without a controller the task counts as None, so the early return below is passed over and
    // the enter event still fires.
    const TaskType task = tc ? tc->currentTask.taskType : TaskType::None;
    if (task == TaskType::AttachingTool || task == TaskType::DeAttachingTool || task == TaskType::Parking) {
        // The field is not worked in these tasks: the objective (with its hold) is shown again.
        tc->DisplayObjective();
        return;
    }
    // On entry listeners run before the tool and speed change; on exit they run after both are
    // restored.
    OntriggerEnter.onActionComplete.invoke();
    if (!tc) return;
    tc->EnableToolBtn(true);
    tc->UpdateToolStatus();
    tc->SetCurrentPlayerSpeed();
}

void FieldAreaTrigger::onTriggerLeft(Collider& other) {
    if (other.object().tag() != playerTag) return;
    showOwnMesh(true);
    // Whatever the task: leaving toggles the tool back.
    if (ToolsController* tc = ToolsController::instance.get()) {
        tc->EnableToolBtn(false);
        tc->UpdateToolStatus();
        tc->RestoreCurrentPlayerOrgSpeed();
    }
    OntriggerExit.onActionComplete.invoke();
}

void FieldAreaTrigger::reflect(TypeRegistry& r) {
    r.component<FieldAreaTrigger>("FieldAreaTrigger")
        .field("playerTag", &FieldAreaTrigger::playerTag)
        .field("OntriggerEnter", &FieldAreaTrigger::OntriggerEnter)
        .field("OntriggerExit", &FieldAreaTrigger::OntriggerExit);
}

}  // namespace furrow
