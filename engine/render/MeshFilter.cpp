#include "engine/render/MeshFilter.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

const Mesh* MeshFilter::mesh() const {
    if (custom_) return custom_.get();
    return Mesh::primitive(shape).get();
}

Mesh& MeshFilter::customMesh() {
    if (!custom_) custom_ = std::make_shared<Mesh>(object().name());
    return *custom_;
}

void MeshFilter::reflect(TypeRegistry& r) {
    r.component<MeshFilter>("MeshFilter").field("shape", &MeshFilter::shape);
}

}  // namespace furrow
