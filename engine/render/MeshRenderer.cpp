#include "engine/render/MeshRenderer.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MaterialLibrary.h"

#include <cassert>

namespace furrow {

namespace {
std::shared_ptr<Material> resolve(const MeshRenderer& r, const std::string& name) {
    if (name.empty()) return std::make_shared<Material>("Default");
    if (auto* library = r.world().service<MaterialLibrary>())
        if (auto found = library->find(name)) return found;
    log::warn("MeshRenderer on '{}': no material named \"{}\" in the material library; drawing it magenta",
              r.object().path(), name);
    // A loud colour so a missing definition shows on screen, not only in the log.
    return std::make_shared<Material>(name, Color{1, 0, 1, 1});
}
}  // namespace

void MeshRenderer::syncSlots() const {
    const std::size_t wanted = materials.empty() ? 1 : materials.size();
    slots_.resize(wanted);
    static const std::string unnamed;
    for (std::size_t i = 0; i < wanted; ++i) {
        const std::string& name = materials.empty() ? unnamed : materials[i];  // no copy
        Slot& s = slots_[i];
        if (s.shared && s.name == name) continue;
        s.name = name;
        s.shared = resolve(*this, name);
        s.own.reset();
    }
}

MeshRenderer::Slot& MeshRenderer::slot(std::size_t index) const {
    syncSlots();
    assert(index < slots_.size() && "material slot past the renderer's materials");
    return slots_[index];
}

std::size_t MeshRenderer::materialCount() const { return materials.empty() ? 1 : materials.size(); }

Material& MeshRenderer::sharedMaterial(std::size_t index) const { return *slot(index).shared; }

Material& MeshRenderer::material(std::size_t index) {
    Slot& s = slot(index);
    if (!s.own) {
        s.own = std::make_shared<Material>(*s.shared);
        s.own->name += " (own)";
    }
    return *s.own;
}

bool MeshRenderer::hasOwnMaterial(std::size_t index) const { return slot(index).own != nullptr; }

const Material& MeshRenderer::drawnMaterial(std::size_t index) const {
    const Slot& s = slot(index);
    return s.own ? *s.own : *s.shared;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material, std::size_t index) {
    assert(material && "setSharedMaterial needs a material");
    if (materials.empty()) materials.emplace_back();
    assert(index < materials.size() && "material slot past the renderer's materials");
    materials[index] = material->name;
    // Slots never resolved yet (nothing has drawn it) resolve the library's own material by its
    // name when first asked: naming it is enough, and allocates no slots (a sprayed plant's look
    // is set while it is being driven over).
    if (slots_.empty())
        if (auto* library = world().service<MaterialLibrary>(); library && library->find(material->name) == material)
            return;
    slots_.resize(materials.size());
    // Named as resolved, so the next sync keeps it even when the library has no such name.
    slots_[index] = Slot{material->name, std::move(material), nullptr};
}

void MeshRenderer::reflect(TypeRegistry& r) {
    r.component<MeshRenderer>("MeshRenderer")
        .field("materials", &MeshRenderer::materials)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows)
        .field("lightmapIndex", &MeshRenderer::lightmapIndex)
        .field("lightmapScaleOffset", &MeshRenderer::lightmapScaleOffset)
        .property("color", &MeshRenderer::color, &MeshRenderer::setColor)
        .property("mainTexture", &MeshRenderer::mainTexture, &MeshRenderer::setMainTexture)
        .property("textureOffset", &MeshRenderer::textureOffset, &MeshRenderer::setTextureOffset)
        .operation("getFloat", &MeshRenderer::getFloat)
        .operation("setFloat", &MeshRenderer::setFloat)
        .operation("setColor", &MeshRenderer::setColor);
}

}  // namespace furrow
