#pragma once
// Which mesh an object draws: a node of a model file under assets/models/ ("model" names the
// file, "node" the part; no node draws the whole model), a primitive shape, or a mesh written at
// run time (the furrow trail rewrites its own every physics step). A model that cannot be read
// leaves the primitive of `shape` in its place.
#include "engine/core/Component.h"
#include "engine/core/PooledComponent.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace furrow {

// Pooled: a level builds and tears down thousands (every plant and piece of scenery has one).
class MeshFilter : public Component, public PooledComponent<MeshFilter, 256> {
public:
    PrimitiveShape shape = PrimitiveShape::None;
    std::string model;  // file name in the world's ModelLibrary, e.g. "tractor_red.glb"
    std::string node;   // a node of that model; empty for all of it

    // The custom mesh when there is one, else the model's, else the primitive of `shape`, else
    // nullptr.
    const Mesh* mesh() const;
    // The same, shared, for keeping (the front end keys its uploads by it).
    std::shared_ptr<const Mesh> sharedMesh() const;
    // True when the model named is what is drawn (false while it falls back to the primitive).
    bool drawsModel() const;
    // This filter's own mesh to write, made empty on first use; from then on it is what is drawn.
    Mesh& customMesh();
    bool hasCustomMesh() const { return custom_ != nullptr; }
    // Shares a mesh with other filters (nullptr goes back to the model or primitive).
    void setMesh(std::shared_ptr<Mesh> mesh) { custom_ = std::move(mesh); }
    const std::shared_ptr<Mesh>& sharedCustomMesh() const { return custom_; }

    static void reflect(TypeRegistry& registry);

private:
    const std::shared_ptr<const Mesh>& modelMesh() const;

    // Not a field: copies made from a template start on their shape and write their own mesh.
    std::shared_ptr<Mesh> custom_;
    // The model mesh resolved for (resolvedModel_, resolvedNode_); looked up again when they change.
    mutable std::shared_ptr<const Mesh> modelMesh_;
    mutable std::string resolvedModel_, resolvedNode_;
    mutable bool resolved_ = false;
};

}  // namespace furrow
