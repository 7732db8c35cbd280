/*
 * Turns contact with a plant into growth. onTriggerEntered hands each contact to the shared
 * cropContact routine with a callback; when that runs, it starts the plant's scaling and switches
 * on the tool's particles and colliders. EnabelMesh is not part of this path and is offered as a
 * bound operation.
 */
#include "game/farming/WateringController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/farming/AutoScalingDirection.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"

namespace furrow {

void WateringController::EnableScalling(SceneObject* obj) {
    if (!obj) return;
    // With its colliders off, the plant can't enter the volume again and be given a second scaling
    // component.
    fieldwork::disableColliders(*obj);
    auto& grow = obj->add<AutoScalingDirection>();
    grow.directionType = ScallingDirection::Y_Axis;
    grow.forwardScalling = true;
    grow.max_Scale = 0.23f;
    grow.min_Scale = 0;
    grow.scalingSpeed = 0.4f;
    // Started last, once the axis, range and speed above are in place.
    grow.StartScaling();
}

void WateringController::EnabelMesh(SceneObject* obj) {
    if (!obj) return;
    // A renderer on `obj` itself is left alone, and children without one are passed over.
    for (const auto& child : obj->children())
        if (MeshRenderer* r = child->get<MeshRenderer>()) r->setEnabled(true);
}

void WateringController::onTriggerEntered(Collider& other) {
    fieldwork::cropContact(*this, frontCollider, other.object(), fieldwork::wateringSpeed, false,
                           [this](ToolsController& tools, SceneObject& plant) {
                               EnableScalling(&plant);
                               tools.EnableParticles(true);
                               tools.EnableCollders(true);
                           });
}

void WateringController::reflect(TypeRegistry& r) {
    r.component<WateringController>("WateringController")
        .field("frontCollider", &WateringController::frontCollider)
        .operation("EnableScalling", &WateringController::EnableScalling)
        .operation("EnabelMesh", &WateringController::EnabelMesh);
}

}  // namespace furrow
