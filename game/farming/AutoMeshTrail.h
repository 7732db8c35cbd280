#pragma once
// The furrow behind the plough: a strip of quads in the tool's local space whose older edges stay
// where they were laid on the ground while the tool moves on. Every physics step it clears its
// mesh and rebuilds it from its vertex lists; while `generate` is set a new edge pair is added at
// the tool (at most trailLength segments are kept), otherwise the oldest pair goes and the strip
// retracts towards the tool until it is empty.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace furrow {

class Mesh;
class MeshFilter;
class TypeRegistry;

class AutoMeshTrail : public Component {
public:
    float trailWidth = 0;   // across the tool, in local units
    float trailLength = 0;  // most segments kept
    bool generate = false;  // new segments are added while set
    glm::vec3 vertex0{0};   // right edge (+trailWidth / 2, 0, 0)
    glm::vec3 vertex1{0};   // left edge (-trailWidth / 2, 0, 0)
    // Newest first: left, right, left, right ... in local space; the same in world space as of
    // the previous step.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> verticesWorld;
    std::vector<glm::vec2> uvs;   // last written
    std::vector<int> triangles;   // last written

    // Replaces the mesh written (by default the one of this object's mesh filter).
    void SetMesh(std::shared_ptr<Mesh> meshFil) { mesh_ = std::move(meshFil); }
    // For scene events: the custom mesh of `filter` becomes the one written.
    void SetMeshOf(MeshFilter* filter);
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    // One rebuild, as every physics step does.
    void step();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onPhysicsStep() override { step(); }

private:
    void updateEdges();

    std::shared_ptr<Mesh> mesh_;
    std::vector<std::uint32_t> indices_;  // `triangles` as the mesh takes them
};

}  // namespace furrow
