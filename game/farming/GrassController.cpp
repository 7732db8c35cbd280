#include "game/farming/GrassController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void GrassController::onTriggerEntered(Collider& other) {
    ToolsController* tools = fieldwork::sequencer();
    if (!tools) return;
    SceneObject& touched = other.object();
    if (touched.hasTag(fieldwork::cropTag)) {
        if (fieldwork::playerSpeed() > fieldwork::grassCuttingSpeed && !tools->isCompleted()) {
            touched.setActive(false);
            tools->UpdateLife();
        } else if (tools->isCompleted()) {
            fieldwork::shutDown(*tools, *this);
            return;
        }
    }
    if (!frontCollider && touched.hasTag(fieldwork::seedingTag) && !tools->isCompleted()) {
        fieldwork::startFade(touched, false, 1.2f);
        fieldwork::disableColliders(touched);
    }
}

void GrassController::reflect(TypeRegistry& r) {
    r.component<GrassController>("GrassController").field("frontCollider", &GrassController::frontCollider);
}

}  // namespace furrow
