/*
 * Passes each trigger entry to the shared contact rule with cutting as the work, leaving speed,
 * progress and shutdown to that rule.
 */
#include "game/farming/GrassController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void GrassController::onTriggerEntered(Collider& other) {
    // The callable ignores the sequencer it is given because cropContact counts the step itself.
    fieldwork::cropContact(*this, frontCollider, other.object(), fieldwork::grassCuttingSpeed, false,
                           [](ToolsController&, SceneObject& grass) { fieldwork::cutPlant(grass); });
}

void GrassController::reflect(TypeRegistry& r) {
    r.component<GrassController>("GrassController").field("frontCollider", &GrassController::frontCollider);
}

}  // namespace furrow
