#pragma once
// Draws its object's MeshFilter mesh with a list of materials (one per submesh; most have one).
// Scenes name the materials from the MaterialLibrary. Reading material() for a change gives this
// renderer a private copy the first time, so recolouring one stalk leaves the field alone;
// sharedMaterial() is the library's and changing it changes every renderer that shares it.
// Copies made from a template carry the names, not the own copy: they start on the shared look.
#include "engine/core/Component.h"
#include "engine/core/PooledComponent.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace furrow {

// Pooled, as the filters: a level builds and tears down thousands with its crops and scenery.
class MeshRenderer : public Component, public PooledComponent<MeshRenderer, 256> {
public:
    std::vector<std::string> materials;  // names in the material library
    bool castShadows = true;
    bool receiveShadows = true;
    // Baked lighting: the index into the scene's light maps (RenderSettings::lightmaps; -1 unlit
    // by them) and the scale (x, y) and offset (z, w) of this renderer's part of that map.
    int lightmapIndex = -1;
    glm::vec4 lightmapScaleOffset{1, 1, 0, 0};

    // Slots follow `materials`; with no names there is one slot of a plain white material.
    std::size_t materialCount() const;
    Material& sharedMaterial(std::size_t slot = 0) const;
    // This renderer's own copy of the slot's material, made on first access.
    Material& material(std::size_t slot = 0);
    bool hasOwnMaterial(std::size_t slot = 0) const;
    // What the front end draws: the own copy if there is one, else the shared material.
    const Material& drawnMaterial(std::size_t slot = 0) const;
    // Puts a shared material in a slot, dropping the slot's own copy.
    void setSharedMaterial(std::shared_ptr<Material> material, std::size_t slot = 0);

    // For scene events and the console: these change this renderer's own copy.
    Color color() const { return drawnMaterial().color; }
    void setColor(Color c) { material().color = c; }
    std::string mainTexture() const { return drawnMaterial().mainTexture; }
    void setMainTexture(std::string texture) { material().mainTexture = std::move(texture); }
    glm::vec2 textureOffset() const { return drawnMaterial().textureOffset; }
    void setTextureOffset(glm::vec2 offset) { material().textureOffset = offset; }
    float getFloat(std::string property) const { return drawnMaterial().getFloat(property); }
    void setFloat(std::string property, float value) { material().setFloat(property, value); }

    static void reflect(TypeRegistry& registry);

private:
    struct Slot {
        std::string name;  // the name this slot was resolved from
        std::shared_ptr<Material> shared;
        std::shared_ptr<Material> own;
    };
    // Resolves slots lazily against the world's library, again whenever `materials` changed.
    void syncSlots() const;
    Slot& slot(std::size_t index) const;

    mutable std::vector<Slot> slots_;
};

}  // namespace furrow
