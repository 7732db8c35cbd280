/*
 * Filters trigger contacts by the other body's tag and this object's name, then has the objective
 * panel type the fixed hint. If the panel or its ObjectiveHandler can't be found, nothing is
 * shown.
 */
#include "game/level/AlertMessgae.h"

#include "engine/core/LateBinding.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/level/ObjectiveHandler.h"
#include "game/state/GameManager.h"

namespace furrow {

void AlertMessgae::onTriggerEntered(Collider& other) {
    if (!other.object().hasTag("attach")) return;
    // A case-sensitive substring test: "ToolDetector (1)" passes, "tooldetector" does not.
    if (object().name().find("ToolDetector") == std::string::npos) return;
    // The level flow is another module's class: its panel is read by field name.
    const Value teller = readField(GameManager::Instance().GamePlayHandler(), "stooryTeller");
    const Ref<SceneObject>* panel = teller.as<Ref<SceneObject>>();
    if (SceneObject* o = panel ? panel->get() : nullptr)
        if (ObjectiveHandler* objective = o->get<ObjectiveHandler>()) objective->TypText(std::string(message));
}

void AlertMessgae::reflect(TypeRegistry& r) { r.component<AlertMessgae>("AlertMessgae"); }

}  // namespace furrow
