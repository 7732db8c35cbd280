/*
 * Handles the sprayer's contact with plants. The contact rules are in fieldwork::cropContact,
 * which is given the speed limit and a callback with what is special to spraying: growth, the new
 * look and the tool's effects. The helper methods accept null and are also registered as
 * operations, so they can be called by name without a contact.
 */
#include "game/farming/SprayController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/farming/AutoScalingDirection.h"
#include "game/farming/FieldWork.h"
#include "game/farming/ToolsController.h"
#include "game/state/GameManager.h"

namespace furrow {

void SprayController::EnableScalling(SceneObject* obj) {
    if (!obj) return;
    // The plant can't be touched again once it has started to grow.
    fieldwork::disableColliders(*obj);
    // Each call adds a new scaling component, and its range, axis and speed are set before
    // StartScaling.
    auto& grow = obj->add<AutoScalingDirection>();
    grow.directionType = ScallingDirection::Y_Axis;
    grow.forwardScalling = true;
    grow.max_Scale = 0.55f;
    grow.min_Scale = 0.23f;
    grow.scalingSpeed = 0.4f;
    grow.StartScaling();
}

// Looks at direct children only; deeper descendants are left as they are.
void SprayController::EnabelMesh(SceneObject* obj) {
    if (!obj) return;
    for (const auto& child : obj->children())
        if (MeshRenderer* r = child->get<MeshRenderer>()) r->setEnabled(true);
}

// Null is ignored, which lets onTriggerEntered pass every child's renderer without checking that
// it has one.
void SprayController::ChanegMate(MeshRenderer* renderer) {
    if (!renderer) return;
    MaterialLibrary* library = world().service<MaterialLibrary>();
    std::shared_ptr<Material> look = library ? library->find(mate) : nullptr;
    // A missing library and an unknown name end the same way: a warning, and the renderer keeps
    // its present material.
    if (!look) {
        log::warn("SprayController on '{}': no material named \"{}\" in the material library; set `mate` "
                  "to a defined material",
                  object().path(), mate);
        return;
    }
    // The library's own material is assigned, so all plants sprayed with this name share one
    // object.
    renderer->setSharedMaterial(std::move(look));
}

void SprayController::onTriggerEntered(Collider& other) {
    fieldwork::cropContact(*this, frontCollider, other.object(), fieldwork::sprayingSpeed, false,
                           [this](ToolsController& tools, SceneObject& plant) {
                               // Growth applies in every mode; only the material change below
                               // depends on it.
                               EnableScalling(&plant);
                               // Corn plants keep their own look.
                               if (GameManager::Instance().modeType != ModeType::Corn)
                                   for (const auto& child : plant.children()) ChanegMate(child->get<MeshRenderer>());
                               tools.EnableParticles(true);
                               tools.EnableCollders(true);
                           });
}

void SprayController::reflect(TypeRegistry& r) {
    r.component<SprayController>("SprayController")
        .field("frontCollider", &SprayController::frontCollider)
        .field("mate", &SprayController::mate)
        .operation("EnableScalling", &SprayController::EnableScalling)
        .operation("EnabelMesh", &SprayController::EnabelMesh)
        .operation("ChanegMate", &SprayController::ChanegMate);
}

}  // namespace furrow
