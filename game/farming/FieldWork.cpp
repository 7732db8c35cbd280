/*
 * Holds the contact rule that the crop tools' trigger callbacks hand their touches to, and the
 * small helpers it is built from. The sequencer and the vehicle are looked up again on each call,
 * so a tool keeps no pointer to either between contacts.
 */
#include "game/farming/FieldWork.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/farming/AutoMaterialFade.h"
#include "game/farming/CropStage.h"
#include "game/farming/ToolsController.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"

namespace furrow::fieldwork {

float playerSpeed() {
    sdk::VehicleManager* manager = sdk::VehicleManager::instance();
    if (!manager) return 0;
    sdk::VehicleController* vehicle = manager->vehicle();
    return vehicle ? vehicle->speed() : 0;
}

ToolsController* sequencer() {
    ToolsController* tools = ToolsController::instance.get();
    // A held handle is not enough: a sequencer already marked destroyed is reported as nullptr
    // too.
    return tools && !tools->isDestroyed() ? tools : nullptr;
}

void shutDown(ToolsController& tools, Component& self) {
    tools.EnableParticles(false);
    tools.EnableCollders(false);
    tools.EnableAnimator(false, PullType::Up);
    self.setEnabled(false);
}

void disableColliders(SceneObject& object) {
    object.visitAll<Collider>([](Collider* c) { c->setEnabled(false); });
}

void cutPlant(SceneObject& plant) {
    if (CropStage* stage = plant.get<CropStage>())
        stage->Cut();
    else
        plant.setActive(false);
}

void startFade(SceneObject& object, bool fadeIn, float rate) {
    object.add<AutoMaterialFade>().FadeNow(fadeIn, rate);
}

void cropContact(Component& self, bool frontCollider, SceneObject& touched, float threshold, bool fadeSeedingIn,
                 const std::function<void(ToolsController&, SceneObject&)>& work) {
    ToolsController* tools = sequencer();
    if (!tools) return;
    if (touched.hasTag(cropTag)) {
        // A crop touched at or below the threshold while the task runs matches neither branch: it
        // stays uncut and uncounted, and the tool stays enabled.
        if (playerSpeed() > threshold && !tools->isCompleted()) {
            work(*tools, touched);
            tools->UpdateLife();
        } else if (tools->isCompleted()) {
            shutDown(*tools, self);
            return;
        }
    }
    if (!frontCollider && touched.hasTag(seedingTag) && !tools->isCompleted()) {
        startFade(touched, fadeSeedingIn, 1.2f);
        // With its colliders off the patch causes no further contact, which would add a second
        // fade to it.
        disableColliders(touched);
    }
}

}  // namespace furrow::fieldwork
