#include "game/farming/HarvestingController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void HarvestingController::onTriggerEntered(Collider& other) {
    ToolsController* tools = fieldwork::sequencer();
    if (!tools) return;
    SceneObject& touched = other.object();
    if (touched.hasTag(fieldwork::cropTag)) {
        if (fieldwork::playerSpeed() > fieldwork::harvestingSpeed && !tools->isCompleted()) {
            touched.setActive(false);
            tools->UpdateLife();
        } else if (tools->isCompleted()) {
            fieldwork::shutDown(*tools, *this);
            return;
        }
    }
    if (!frontCollider && touched.hasTag(fieldwork::seedingTag) && !tools->isCompleted()) {
        fieldwork::startFade(touched, true, 1.2f);
        fieldwork::disableColliders(touched);
    }
}

void HarvestingController::onTriggerStaying(Collider& other) {
    if (!other.object().hasTag(fieldwork::seedingTag)) return;
    ToolsController* tools = fieldwork::sequencer();
    if (!tools) return;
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
