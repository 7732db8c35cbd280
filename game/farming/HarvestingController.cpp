/*
 * Divides the work between two trigger callbacks: entering cuts plants through the shared contact
 * rule, while staying on a soil patch keeps matching the working effects to speed and task state.
 */
#include "game/farming/HarvestingController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void HarvestingController::onTriggerEntered(Collider& other) {
    fieldwork::cropContact(*this, frontCollider, other.object(), fieldwork::harvestingSpeed, true,
                           [](ToolsController&, SceneObject& plant) { fieldwork::cutPlant(plant); });
}

void HarvestingController::onTriggerStaying(Collider& other) {
    if (!other.object().hasTag(fieldwork::seedingTag)) return;
    ToolsController* tools = fieldwork::sequencer();
    if (!tools) return;
    // The same strict comparison as in cropContact: at exactly the threshold the effects go off,
    // just as a plant touched at that speed is not cut.
    if (fieldwork::playerSpeed() > fieldwork::harvestingSpeed && !tools->isCompleted()) {
        tools->EnableParticles(true);
    } else {
        tools->EnableParticles(false);
        tools->EnableAnimator(false, PullType::Up);
    }
}

void HarvestingController::reflect(TypeRegistry& r) {
    r.component<HarvestingController>("HarvestingController")
        .field("frontCollider", &HarvestingController::frontCollider);
}

}  // namespace furrow
