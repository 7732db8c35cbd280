/*
 * Swaps in materialA as soon as the component is enabled, then destroys the component. Removal
 * follows even when no renderer was found, so there is no second try.
 */
#include "game/behaviours/AutoMaterialChange.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

void AutoMaterialChange::onEnabled() {
    ChangeMaterial(materialA);
    world().destroy(*this);
}

void AutoMaterialChange::ChangeMaterial(std::string material) {
    MeshRenderer* renderer = mesh.get();
    if (!renderer) {
        log::warn("AutoMaterialChange on \"{}\": no mesh renderer is set; the material stays", object().path());
        return;
    }
    // The whole list is replaced, not one slot: a mesh with three materials is left with one.
    renderer->materials = {std::move(material)};
}

void AutoMaterialChange::reflect(TypeRegistry& r) {
    r.component<AutoMaterialChange>("AutoMaterialChange")
        .field("materialA", &AutoMaterialChange::materialA)
        .field("materialB", &AutoMaterialChange::materialB)
        .field("mesh", &AutoMaterialChange::mesh);
}

}  // namespace furrow
