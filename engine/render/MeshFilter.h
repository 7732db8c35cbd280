#pragma once
// Which mesh an object draws: a primitive shape set in the scene, or a mesh written at run time
// (the furrow trail rewrites its own every physics step).
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace furrow {

class MeshFilter : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::None;

    // The custom mesh when there is one, else the primitive of `shape`, else nullptr.
    const Mesh* mesh() const;
    // This filter's own mesh to write, made empty on first use; from then on it is what is drawn.
    Mesh& customMesh();
    bool hasCustomMesh() const { return custom_ != nullptr; }
    // Shares a mesh with other filters (nullptr goes back to the primitive).
    void setMesh(std::shared_ptr<Mesh> mesh) { custom_ = std::move(mesh); }
    const std::shared_ptr<Mesh>& sharedCustomMesh() const { return custom_; }

    static void reflect(TypeRegistry& registry);

private:
    // Not a field: copies made from a template start on their shape and write their own mesh.
    std::shared_ptr<Mesh> custom_;
};

}  // namespace furrow
