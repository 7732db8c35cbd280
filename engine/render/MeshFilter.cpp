/*
 * Picks the mesh to draw by trying three sources in turn: the custom mesh, the model library's
 * mesh, then the primitive. The library's answer is cached against the model and node names, so
 * the world's service is asked again only after one of them changes.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ModelLibrary.h"

namespace furrow {

const std::shared_ptr<const Mesh>& MeshFilter::modelMesh() const {
    if (model.empty()) {
        modelMesh_.reset();
        resolved_ = false;
        return modelMesh_;
    }
    if (!resolved_ || resolvedModel_ != model || resolvedNode_ != node) {
        // Set before the lookup so that a null answer is remembered too: a missing model is not
        // searched for again at every call.
        resolved_ = true;
        resolvedModel_ = model;
        resolvedNode_ = node;
        ModelLibrary* library = world().service<ModelLibrary>();
        modelMesh_ = library ? library->mesh(model, node) : nullptr;
    }
    return modelMesh_;
}

const Mesh* MeshFilter::mesh() const {
    if (custom_) return custom_.get();
    if (const Mesh* m = modelMesh().get()) return m;
    return Mesh::primitive(shape).get();
}

std::shared_ptr<const Mesh> MeshFilter::sharedMesh() const {
    if (custom_) return custom_;
    if (const auto& m = modelMesh()) return m;
    return Mesh::primitive(shape);
}

bool MeshFilter::drawsModel() const { return !custom_ && modelMesh() != nullptr; }

Mesh& MeshFilter::customMesh() {
    if (!custom_) custom_ = std::make_shared<Mesh>(object().name());
    return *custom_;
}

void MeshFilter::reflect(TypeRegistry& r) {
    r.component<MeshFilter>("MeshFilter")
        .field("shape", &MeshFilter::shape)
        .field("model", &MeshFilter::model)
        .field("node", &MeshFilter::node);
}

}  // namespace furrow
