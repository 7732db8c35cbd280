/*
 * Keeps the strip as pairs of edge points, newest first, in two parallel lists: vertices in local
 * space and verticesWorld in world space. Each step adds or drops a pair, recovers the older
 * points from the previous step's world list, stores the new world positions and builds uvs and
 * triangles from the result. onFirstFrame finds the mesh and empties both lists; without a mesh
 * the lists are still worked out.
 */
#include "game/farming/AutoMeshTrail.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>

namespace furrow {

void AutoMeshTrail::updateEdges() {
    vertex0 = glm::vec3(trailWidth / 2, 0, 0);
    vertex1 = glm::vec3(-trailWidth / 2, 0, 0);
}

void AutoMeshTrail::SetMeshOf(MeshFilter* filter) {
    if (!filter) return;
    filter->customMesh();
    mesh_ = filter->sharedCustomMesh();
}

void AutoMeshTrail::onFirstFrame() {
    updateEdges();
    if (MeshFilter* filter = get<MeshFilter>()) SetMeshOf(filter);
    else
        log::warn("AutoMeshTrail on '{}': no mesh filter to draw the trail into; add a MeshFilter",
                  object().path());
    vertices.clear();
    verticesWorld.clear();
    // Room for the longest trail (its pairs of edge points, two more while a step adds a pair),
    // here and in the mesh: a growing trail allocates nothing.
    const auto room = 2 * static_cast<std::size_t>(std::max(0.f, std::ceil(trailLength))) + 4;
    // With trailLength 3, room is 10: the 8 points kept plus the pair inserted before the trim.
    vertices.reserve(room);
    verticesWorld.reserve(room);
    uvs.reserve(room);
    triangles.reserve(3 * room);
    indices_.reserve(3 * room);
    if (mesh_) mesh_->reserve(room, 3 * room, true, false);
}

void AutoMeshTrail::step() {
    if (mesh_) mesh_->clear();

    if (generate) {
        updateEdges();
        // Both inserts go to the front, so vertex1 ends up first and the left edge has the even
        // indices.
        vertices.insert(vertices.begin(), vertex0);
        vertices.insert(vertices.begin(), vertex1);
        // For trailLength 3 the limit is 8 points, four pairs bounding three segments.
        if (static_cast<float>(vertices.size()) > 2 * trailLength + 2) vertices.resize(vertices.size() - 2);
    } else if (!vertices.empty()) {
        vertices.resize(vertices.size() >= 2 ? vertices.size() - 2 : 0);
    }

    const Transform& t = object().transform();
    const std::size_t n = vertices.size();
    if (n >= 4) {
        // Older pairs keep their place on the ground: last step's world positions, seen from here.
        const std::size_t carried = std::min(n - 2, verticesWorld.size());
        // Must run before verticesWorld is overwritten below. Old point k lands at k + 2, behind
        // the pair at the tool.
        for (std::size_t k = 0; k < carried; ++k) vertices[k + 2] = t.inverseTransformPoint(verticesWorld[k]);
    }

    verticesWorld.resize(n);
    for (std::size_t j = 0; j < n; ++j) verticesWorld[j] = t.transformPoint(vertices[j]);

    // Fewer than two pairs span no quad; the mesh was cleared above, so it stays empty.
    if (n < 4) return;

    uvs.resize(n);
    const float segments = static_cast<float>(n - 2);
    // j / 2 is whole-number division, so both points of a pair share u: 8 points give 0, 1/3, 2/3
    // and 1 from the tool back.
    for (std::size_t j = 0; j < n; ++j)
        uvs[j] = glm::vec2(2.f * static_cast<float>(j / 2) / segments, static_cast<float>(j % 2));

    triangles.clear();
    triangles.reserve(3 * (n - 2));
    // n points make n - 2 triangles: 6 points give 4, this one and those for k = 1 to 3.
    triangles.insert(triangles.end(), {0, 2, 1});
    for (int k = 1; k <= static_cast<int>(n) - 3; ++k) {
        if (k % 2 == 1) triangles.insert(triangles.end(), {k, k + 2, k + 1});
        else triangles.insert(triangles.end(), {k, k + 1, k + 2});
    }

    if (mesh_) {
        indices_.assign(triangles.begin(), triangles.end());
        mesh_->set(vertices, uvs, indices_);
    }
}

void AutoMeshTrail::reflect(TypeRegistry& r) {
    using Self = AutoMeshTrail;
    r.component<Self>("AutoMeshTrail")
        .field("trailWidth", &Self::trailWidth)
        .field("trailLength", &Self::trailLength)
        .field("generate", &Self::generate)
        .field("vertex0", &Self::vertex0)
        .field("vertex1", &Self::vertex1)
        .field("vertices", &Self::vertices)
        .field("verticesWorld", &Self::verticesWorld)
        .field("uvs", &Self::uvs)
        .field("triangles", &Self::triangles)
        .operation("SetMesh", &Self::SetMeshOf);
}

}  // namespace furrow
