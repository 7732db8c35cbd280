#pragma once
// Triangle geometry the front end uploads and draws: positions, normals, texture coordinates,
// optional vertex colours (multiplied with the material's colour) and an index list (three per triangle, counter-clockwise seen from the front). Every change bumps
// version(), which is how the renderer knows to upload again; rewriting a mesh reuses its storage,
// so a mesh rebuilt every physics step allocates nothing once it has reached its size.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace furrow {

enum class PrimitiveShape { None, Cube, Sphere, Cylinder, Cone, Plane };

struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // Empty, or one colour per vertex (display values, as material colours are).
    const std::vector<glm::vec4>& colors() const { return colors_; }
    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }

    // Replaces the whole geometry in one go. `uvs` and `normals` are empty or one per vertex; with
    // no normals they are computed from the triangles. Every index must name a vertex.
    void set(std::span<const glm::vec3> vertices, std::span<const glm::vec2> uvs,
             std::span<const std::uint32_t> triangles, std::span<const glm::vec3> normals = {});
    void clear();
    // Room for `vertices` vertices (with normals, and texture coordinates or colours when asked)
    // and `indices` indices, for a mesh rewritten as it grows: set() and setColors() then
    // allocate nothing until it passes them.
    void reserve(std::size_t vertices, std::size_t indices, bool uvs, bool colors);
    // Empty or one colour per vertex; set() drops the colours, so call this after it.
    void setColors(std::span<const glm::vec4> colors);
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void recalculateNormals();

    Bounds bounds() const { return bounds_; }
    std::uint64_t version() const { return version_; }

    // A simpler stand-in of the same size and look (nullptr: none), which the renderer draws far
    // from the camera and into the sun's shadow map. Not part of the geometry: no version change.
    const std::shared_ptr<const Mesh>& farVersion() const { return far_; }
    void setFarVersion(std::shared_ptr<const Mesh> far) { far_ = std::move(far); }

    // The shared, never changing mesh of a primitive shape (nullptr for None). Each fits the unit
    // cube centred on the origin; the plane lies in XZ facing +Y.
    static std::shared_ptr<const Mesh> primitive(PrimitiveShape shape);
    static Mesh makeCube();
    static Mesh makeSphere(int segments = 24, int rings = 16);
    static Mesh makeCylinder(int segments = 24);
    static Mesh makeCone(int segments = 24);
    static Mesh makePlane(int divisions = 10);

private:
    void updateBounds();

    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uvs_;
    std::vector<glm::vec4> colors_;
    std::vector<std::uint32_t> indices_;
    std::shared_ptr<const Mesh> far_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace furrow
