/*
 * Counts seed patches for the sequencer's current task, one per entry contact that is fast enough.
 */
#include "game/farming/SeedingController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void SeedingController::onTriggerEntered(Collider& other) {
    SceneObject& patch = other.object();
    if (!patch.hasTag(fieldwork::seedingTag)) return;
    ToolsController* tools = fieldwork::sequencer();
    if (!tools) return;
    // A patch entered too slowly is left untouched and can still count on a later entry.
    if (fieldwork::playerSpeed() > fieldwork::seedingSpeed && !tools->isCompleted()) {
        fieldwork::startFade(patch, true, 1.0f);
        fieldwork::disableColliders(patch);
        // Switched on before UpdateLife: a completing step switches them off again through
        // UpdateTasks, and the reverse order would leave them on.
        tools->EnableParticles(true);
        tools->EnableCollders(true);
        tools->UpdateLife();
    } else if (tools->isCompleted()) {
        fieldwork::shutDown(*tools, *this);
    }
}

void SeedingController::reflect(TypeRegistry& r) {
    r.component<SeedingController>("SeedingController");
}

}  // namespace furrow
