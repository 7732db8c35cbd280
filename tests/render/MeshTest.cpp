// Primitive meshes and meshes written at run time.
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <vector>

using namespace furrow;

namespace {

// Runs meshes through checks of their geometry, using just the accessors a renderer would read.
// One parameterised body takes a shape and its expected name, fetches the shared primitive and
// tests indices, normals, uvs, winding and bounds in that order, since the later loops index by
// sizes the earlier asserts have settled. Two plain tests cover the empty shape, the sharing of
// primitives, and a mesh refilled through set and clear, where the version number must rise on
// each rewrite.
struct ShapeCase {
    PrimitiveShape shape;
    const char* name;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, IsClosedUnderItsIndicesFacesOutwardAndFitsTheUnitCube) {
    const auto mesh = Mesh::primitive(GetParam().shape);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), GetParam().name);
    ASSERT_FALSE(mesh->empty());
    // These are asserts because the loops below read indices in threes and look up normals and uvs
    // by vertex number; a wrong size would send them out of range.
    ASSERT_EQ(mesh->indices().size() % 3, 0u);
    ASSERT_EQ(mesh->normals().size(), mesh->vertexCount());
    ASSERT_EQ(mesh->uvs().size(), mesh->vertexCount());

    std::vector<bool> used(mesh->vertexCount(), false);
    for (std::uint32_t i : mesh->indices()) {
        // The range check must stop the test before the write, as used has one slot per vertex.
        ASSERT_LT(i, mesh->vertexCount());
        used[i] = true;
    }
    for (std::size_t v = 0; v < used.size(); ++v) EXPECT_TRUE(used[v]) << "vertex " << v << " is never drawn";

    for (std::size_t v = 0; v < mesh->vertexCount(); ++v) {
        EXPECT_NEAR(glm::length(mesh->normals()[v]), 1.f, 1e-4f);
        const glm::vec2 uv = mesh->uvs()[v];
        EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << "uv " << uv.x << "," << uv.y;
    }

    // Counter-clockwise front faces: each triangle's winding agrees with its vertices' normals.
    const auto& p = mesh->vertices();
    const auto& n = mesh->normals();
    for (std::size_t t = 0; t < mesh->indices().size(); t += 3) {
        const std::uint32_t a = mesh->indices()[t], b = mesh->indices()[t + 1], c = mesh->indices()[t + 2];
        // Twice the triangle's area in length, pointing to the side from which the corners run
        // counter-clockwise. Corners (0,0,0), (0,0,1), (1,0,1) give (0,1,0), so that triangle
        // faces up.
        const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
        ASSERT_GT(glm::length(face), 0.f) << "degenerate triangle " << t / 3;
        // On a round shape the corner normals differ from the flat face's, so only the sign
        // against their sum is tested.
        EXPECT_GT(glm::dot(face, n[a] + n[b] + n[c]), 0.f) << "triangle " << t / 3 << " faces inwards";
    }

    const Bounds b = mesh->bounds();
    const float expectedHeight = GetParam().shape == PrimitiveShape::Plane ? 0.f : 1.f;
    EXPECT_NEAR(b.size().x, 1.f, 1e-4f);
    EXPECT_NEAR(b.size().y, expectedHeight, 1e-4f);
    EXPECT_NEAR(b.size().z, 1.f, 1e-4f);
    EXPECT_LT(glm::length(b.center()), 1e-4f);
}

// The last argument turns each case into a test name suffix, which gtest requires to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest,
                         ::testing::Values(ShapeCase{PrimitiveShape::Cube, "Cube"},
                                           ShapeCase{PrimitiveShape::Sphere, "Sphere"},
                                           ShapeCase{PrimitiveShape::Cylinder, "Cylinder"},
                                           ShapeCase{PrimitiveShape::Cone, "Cone"},
                                           ShapeCase{PrimitiveShape::Plane, "Plane"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshTest, NoneHasNoMeshAndPrimitivesAreShared) {
    EXPECT_EQ(Mesh::primitive(PrimitiveShape::None), nullptr);
    // Both returned pointers live until the comparison ends, so two separately built cubes could
    // not share an address by chance.
    EXPECT_EQ(Mesh::primitive(PrimitiveShape::Cube).get(), Mesh::primitive(PrimitiveShape::Cube).get());
}

TEST(CustomMeshTest, EveryRewriteBumpsTheVersionAndRecomputesNormalsAndBounds) {
    Mesh trail("trail");
    const std::uint64_t v0 = trail.version();
    // A strip of two quads lying flat, written as a furrow trail writes it.
    std::vector<glm::vec3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 2}, {1, 0, 2}};
    std::vector<glm::vec2> uvs{{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}};
    std::vector<std::uint32_t> triangles{0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3};
    trail.set(vertices, uvs, triangles);
    EXPECT_GT(trail.version(), v0);
    EXPECT_EQ(trail.triangleCount(), 4u);
    for (const glm::vec3& n : trail.normals()) EXPECT_TRUE(glm::all(glm::epsilonEqual(n, glm::vec3(0, 1, 0), 1e-5f)));
    EXPECT_EQ(trail.bounds().max, glm::vec3(1, 0, 2));

    // The trail grows by one row: same storage path, new version, new bounds.
    const std::uint64_t v1 = trail.version();
    // One new corner is raised to y = 0.5, so bounds left over from the flat strip would still say
    // 0.
    vertices.insert(vertices.end(), {{0, 0, 3}, {1, 0.5f, 3}});
    uvs.insert(uvs.end(), {{0, 1}, {1, 1}});
    triangles.insert(triangles.end(), {4, 6, 7, 4, 7, 5});
    trail.set(vertices, uvs, triangles);
    EXPECT_GT(trail.version(), v1);
    EXPECT_EQ(trail.vertexCount(), 8u);
    EXPECT_FLOAT_EQ(trail.bounds().max.y, 0.5f);

    const std::uint64_t v2 = trail.version();
    // Clearing counts as a rewrite too: the version goes on up instead of starting over, so a
    // reader that remembers v2 notices the change.
    trail.clear();
    EXPECT_GT(trail.version(), v2);
    EXPECT_TRUE(trail.empty());
}

}  // namespace
