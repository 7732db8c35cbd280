// Model files: reading glTF into the engine's axes, the library's fallbacks, filters that draw a
// model's node.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace furrow;

namespace {

// Checks the path from glTF bytes to the mesh a filter draws. A small model built in memory pins
// down axes, winding, node parents and error texts with numbers that can be worked by hand, and
// two sweeps over the asset folder hold the shipped files to general rules. The filter tests then
// put a ModelLibrary over a scratch folder into a World, so that good, missing and broken files
// can stand side by side and the logged errors can be counted.
const std::filesystem::path modelsDir = std::filesystem::path(FURROW_ASSETS) / "models";

// Copies the values as they lie in memory, so the numbers come out in the host's byte order; glTF
// itself is little-endian.
void append(std::vector<unsigned char>& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    out.insert(out.end(), p, p + size);
}

// A binary glTF of two nodes: "Arm" (turned 90 degrees round +Y, at x = 2) and its child "Hand"
// (one step along +Z), each drawing one counter-clockwise triangle in the XY plane facing +Z.
std::vector<unsigned char> armAndHand() {
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The accessor counts 3 indices and its view is 6 bytes long, so the fourth value is never
    // read. With it the buffer is 36 + 36 + 8 = 80 bytes, the length the JSON states.
    const std::uint16_t indices[] = {0, 1, 2, 0};  // padded to four bytes
    std::vector<unsigned char> bin;
    append(bin, positions, sizeof positions);
    append(bin, normals, sizeof normals);
    append(bin, indices, sizeof indices);
    // A turn by 90 degrees has the quaternion (0, sin 45, 0, cos 45), and both are the root of one
    // half. The JSON lists x, y, z, w, so the value appears second and last.
    const float s = std::sqrt(0.5f);
    const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Arm","mesh":0,"translation":[2,0,0],"rotation":[0,)" + std::to_string(s) + "," + "0," +
                             std::to_string(s) + R"(],"children":[1]},
               {"name":"Hand","mesh":0,"translation":[0,0,1]}],
      "meshes":[{"name":"tri","primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"indices":2}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                   {"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},
                   {"bufferView":2,"componentType":5123,"count":3,"type":"SCALAR"}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":36},
                     {"buffer":0,"byteOffset":72,"byteLength":6}],
      "buffers":[{"byteLength":80}]})";
    // A chunk has to end on a four-byte boundary. Trailing spaces are legal JSON, so they fill the
    // text without changing it.
    std::string text = json;
    while (text.size() % 4) text += ' ';
    std::vector<unsigned char> out;
    // The total counts the whole file: 12 bytes for this header, then 8 bytes of chunk header
    // before each of the two chunks. It is worked out after the text is padded, or it would come
    // out short.
    const std::uint32_t header[] = {0x46546C67, 2, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size())};
    append(out, header, sizeof header);
    const std::uint32_t jsonChunk[] = {static_cast<std::uint32_t>(text.size()), 0x4E4F534A};
    append(out, jsonChunk, sizeof jsonChunk);
    append(out, text.data(), text.size());
    // The binary data is 80 bytes, already a multiple of four, so it needs no filling.
    const std::uint32_t binChunk[] = {static_cast<std::uint32_t>(bin.size()), 0x004E4942};
    append(out, binChunk, sizeof binChunk);
    append(out, bin.data(), bin.size());
    return out;
}

// The 1 in w lets the matrix's translation act on the point; a direction takes 0 there instead.
glm::vec3 at(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1)); }

// Compares each component within 1e-5, which leaves room for the rotation written to six decimals
// in the JSON.
void expectNear(glm::vec3 got, glm::vec3 want, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(got, want, 1e-5f)))
        << what << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

TEST(ModelTest, GltfAxesBecomeTheEnginesInOnePlace) {
    const ModelLoad load = loadModelBytes(armAndHand(), "arm.glb");
    ASSERT_TRUE(load.model) << load.error;
    const Model& model = *load.model;
    ASSERT_EQ(model.nodes.size(), 2u);
    EXPECT_EQ(model.nodes[1].parent, 0);

    // The triangle mirrored in x; its winding turned so the face normal (from the corners, as Mesh
    // computes it) agrees with the stored normal, which faces +Z still.
    const Mesh& mesh = *model.nodes[0].mesh;
    // The second corner was written as (1, 0, 0), so only a mirrored x gives -1 here.
    expectNear(mesh.vertices()[1], {-1, 0, 0}, "corner on glTF +X");
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    // Mirroring alone would turn the face round. With corners (0,0,0), (-1,0,0), (0,1,0) taken in
    // the order 0, 2, 1, the cross product of (0,1,0) and (-1,0,0) is (0,0,1), back on +Z.
    const glm::vec3 faceNormal = glm::normalize(glm::cross(v[i[1]] - v[i[0]], v[i[2]] - v[i[0]]));
    expectNear(faceNormal, mesh.normals()[0], "winding agrees with the normal");
    expectNear(mesh.normals()[0], {0, 0, 1}, "normal");

    // glTF's quarter turn takes its +Z to its +X, which is the engine's -X.
    expectNear(at(model.modelMatrix(0), {0, 0, 0}), {-2, 0, 0}, "arm origin");
    // With w = 0 the arm's offset of -2 drops out and only its rotation is tested.
    expectNear(glm::vec3(model.modelMatrix(0) * glm::vec4(0, 0, 1, 0)), {-1, 0, 0}, "arm's forward");
}

TEST(ModelTest, AChildNodeFollowsItsParentWhenThePartMoves) {
    auto model = loadModelBytes(armAndHand(), "arm.glb").model;
    ASSERT_TRUE(model);
    const int hand = model->indexOf("Hand");
    ASSERT_EQ(hand, 1);
    // The arm's origin is at x = -2 and its local +Z points along -X, so the hand's step of 1 ends
    // at -3.
    expectNear(at(model->modelMatrix(hand), {0, 0, 0}), {-3, 0, 0}, "hand one step along the arm");

    // Turning the arm back to straight swings the hand round it; the arm's origin stays.
    model->nodes[0].rotation = glm::quat(1, 0, 0, 0);
    // The matrix follows the node's present rotation with no refresh call in between. With the
    // identity, whose w comes first in the constructor, the step of 1 runs along +Z from (-2, 0,
    // 0).
    expectNear(at(model->modelMatrix(hand), {0, 0, 0}), {-2, 0, 1}, "hand after the arm turned");
    expectNear(at(model->modelMatrix(0), {0, 0, 0}), {-2, 0, 0}, "arm origin");
    // The merged mesh puts both parts in their places: 2 triangles.
    EXPECT_EQ(model->merged()->triangleCount(), 2u);
}

TEST(ModelTest, BrokenFilesAreErrorsThatNameThem) {
    const std::vector<unsigned char> good = armAndHand();
    // The header still states the full length, while the last 20 bytes of the binary chunk are
    // gone.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() - 20));
    std::vector<unsigned char> badIndex = good;
    // The file ends in four 16-bit indices, so eight bytes from the end lies the low byte of the
    // first one. It turns from 0 to 7, though the mesh has 3 vertices.
    badIndex[badIndex.size() - 8] = 7;  // the first index names a vertex past the last
    std::vector<unsigned char> garbage(64, 'x');
    std::vector<unsigned char> empty;
    for (const std::vector<unsigned char>* bytes : {&truncated, &badIndex, &garbage, &empty}) {
        const ModelLoad load = loadModelBytes(*bytes, "broken.glb");
        EXPECT_FALSE(load.model);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(load.error.rfind("broken.glb: ", 0), 0u) << load.error;
    }
    const ModelLoad missing = loadModelFile(modelsDir / "no_such_model.glb");
    EXPECT_FALSE(missing.model);
    EXPECT_NE(missing.error.find("no_such_model.glb"), std::string::npos) << missing.error;
}

// Every generated model reads back with outward faces, unit normals and a sensible size.
TEST(ModelTest, EveryGeneratedModelLoadsWithOutwardFaces) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(modelsDir)) {
        if (entry.path().extension() != ".glb") continue;
        ++files;
        const ModelLoad load = loadModelFile(entry.path());
        ASSERT_TRUE(load.model) << load.error;
        const std::size_t triangles = load.model->triangleCount();
        EXPECT_GT(triangles, 0u) << entry.path().filename();
        EXPECT_LT(triangles, 6000u) << entry.path().filename();
        for (const ModelNode& node : load.model->nodes) {
            // A node may carry no mesh of its own, as one that only places its children does.
            if (!node.mesh) continue;
            const auto& v = node.mesh->vertices();
            const auto& n = node.mesh->normals();
            const auto& i = node.mesh->indices();
            ASSERT_EQ(node.mesh->colors().size(), v.size()) << node.name;
            // Counted over the whole node, so a model turned inside out gives one message and not
            // one for each triangle.
            int inward = 0;
            for (std::size_t t = 0; t < i.size(); t += 3) {
                const glm::vec3 c = glm::cross(v[i[t + 1]] - v[i[t]], v[i[t + 2]] - v[i[t]]);
                // Slivers with almost no area are passed over because the direction of their cross
                // product is mere rounding noise. The first corner's normal is enough to tell the
                // side.
                if (glm::length(c) > 1e-8f && glm::dot(c, n[i[t]]) < 0) ++inward;
            }
            EXPECT_EQ(inward, 0) << entry.path().filename() << " node " << node.name;
        }
    }
    // Without this the test would pass on a folder with no models in it.
    EXPECT_GT(files, 30);
    // The tractors have the parts the game turns.
    const auto tractor = loadModelFile(modelsDir / "tractor_red.glb").model;
    ASSERT_TRUE(tractor);
    for (const char* part : {"Body", "FrontWheelL", "FrontWheelR", "RearWheelL", "RearWheelR", "SteeringWheel"})
        EXPECT_GE(tractor->indexOf(part), 0) << part;
}

// A far file is a light stand-in of its model: at most half the triangles, the same height and
// about the same footprint (leaves may spread less).
TEST(ModelTest, EveryFarModelStandsInForItsModelWithFewerTriangles) {
    ModelLibrary library(modelsDir);
    int pairs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(modelsDir)) {
        const std::string stem = entry.path().stem().string();
        if (!stem.ends_with(ModelLibrary::farSuffix)) continue;
        ++pairs;
        // Cuts the suffix off to find the near file: "wheat_ripe_far" leads to "wheat_ripe.glb".
        const std::string model = stem.substr(0, stem.size() - ModelLibrary::farSuffix.size()) + ".glb";
        // An empty node name asks for the whole model as one mesh, which is the one that carries a
        // far version.
        const auto near = library.mesh(model, "");
        ASSERT_TRUE(near) << model;
        ASSERT_TRUE(near->farVersion()) << model;
        const Mesh& far = *near->farVersion();
        EXPECT_LE(far.triangleCount() * 2, near->triangleCount()) << stem;
        // The chain is one step long: a far mesh has no farther one behind it.
        EXPECT_FALSE(far.farVersion()) << stem;
        const glm::vec3 size = near->bounds().size(), farSize = far.bounds().size();
        // Tolerances scale with the model. One 2 units high may differ by 0.2 in height, while its
        // width and depth may each be off by half.
        EXPECT_NEAR(farSize.y, size.y, 0.1f * size.y) << stem;
        for (int axis : {0, 2}) EXPECT_NEAR(farSize[axis], size[axis], 0.5f * size[axis]) << stem << " axis " << axis;
    }
    EXPECT_GE(pairs, 9) << "every stage of the three crops has one";
}

// Gives each test its own world and a scratch folder holding one good and one broken model.
class ModelFilterTest : public ::testing::Test {
protected:
    ModelFilterTest() : world(registry), library(scratch()) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
        world.provide<ModelLibrary>(&library);
        // Overwriting lets a run start in a folder that an interrupted one left behind.
        std::filesystem::copy_file(modelsDir / "tractor_red.glb", library.folder() / "tractor.glb",
                                   std::filesystem::copy_options::overwrite_existing);
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // a test asks for the file.
        std::ofstream(library.folder() / "broken.glb", std::ios::binary) << "glTF and then nothing sensible";
        // Errors logged earlier in the same process would otherwise be counted by errorsNaming.
        log::clear();
    }
    // Members are destroyed after this body has run, so the library can still name its folder.
    ~ModelFilterTest() override { std::filesystem::remove_all(library.folder()); }
    // Static because it runs in the initialiser list, before the library it feeds exists. The
    // test's name in the path keeps tests that run side by side in separate processes out of each
    // other's folders.
    static std::filesystem::path scratch() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("furrow_models_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir);
        return dir;
    }
    int errorsNaming(const std::string& text) {
        int n = 0;
        for (const auto& line : log::lines())
            if (line.find("[error]") != std::string::npos && line.find(text) != std::string::npos) ++n;
        return n;
    }
    // Declared before the world, which takes it in its constructor; members are built in this
    // order.
    TypeRegistry registry;
    World world;
    ModelLibrary library;
};

TEST_F(ModelFilterTest, AFilterDrawsTheNodeItNamesAndFallsBackToItsShape) {
    struct Case {
        const char* model;
        const char* node;
        bool drawsModel;
    };
    // Two cases find their mesh, the others fail in three ways: no file, an unreadable file, and a
    // good file without the named node.
    for (const Case c : {Case{"tractor.glb", "FrontWheelL", true}, Case{"tractor.glb", "", true},
                         Case{"missing.glb", "", false}, Case{"broken.glb", "", false},
                         Case{"tractor.glb", "NoSuchPart", false}}) {
        auto& filter = world.createObject("Part").add<MeshFilter>();
        filter.shape = PrimitiveShape::Cube;
        filter.model = c.model;
        filter.node = c.node;
        EXPECT_EQ(filter.drawsModel(), c.drawsModel) << c.model << " " << c.node;
        ASSERT_NE(filter.mesh(), nullptr);
        // Both accessors must settle on the same mesh, whether it is the model's or the fallback.
        // Since primitives are shared, the address alone tells which one was drawn.
        EXPECT_EQ(filter.sharedMesh().get(), filter.mesh());
        if (c.drawsModel) EXPECT_NE(filter.mesh(), Mesh::primitive(PrimitiveShape::Cube).get());
        else EXPECT_EQ(filter.mesh(), Mesh::primitive(PrimitiveShape::Cube).get());
    }
    auto& wheel = world.createObject("Wheel").add<MeshFilter>();
    wheel.model = "tractor.glb";
    wheel.node = "FrontWheelL";
    auto& whole = world.createObject("Whole").add<MeshFilter>();
    whole.model = "tractor.glb";
    EXPECT_LT(wheel.mesh()->triangleCount(), whole.mesh()->triangleCount());

    // Each failure is told once, naming the file (or the file and the node).
    auto& again = world.createObject("Again").add<MeshFilter>();
    again.model = "missing.glb";
    // Called only for its lookup. This is a second filter asking for a file that has already
    // failed, and the count below must still be 1.
    again.mesh();
    EXPECT_EQ(errorsNaming("missing.glb"), 1);
    EXPECT_EQ(errorsNaming("broken.glb"), 1);
    EXPECT_EQ(errorsNaming("NoSuchPart"), 1);

    // Naming another model later switches to it.
    again.model = "tractor.glb";
    // An earlier failure does not stick to the filter; the new name is looked up afresh.
    EXPECT_TRUE(again.drawsModel());
}

TEST_F(ModelFilterTest, AWholeModelCarriesTheFarVersionOfTheFileBesideIt) {
    const auto copy = [&](const char* from, const char* to) {
        std::filesystem::copy_file(modelsDir / from, library.folder() / to, std::filesystem::copy_options::overwrite_existing);
    };
    copy("wheat_ripe.glb", "plant.glb");
    copy("wheat_ripe_far.glb", "plant_far.glb");
    copy("tree.glb", "lone.glb");
    // Stands beside lone.glb under the far name, so it is tried and fails to load.
    std::ofstream(library.folder() / "lone_far.glb", std::ios::binary) << "not a model";

    const auto plant = library.mesh("plant.glb", "");
    ASSERT_TRUE(plant && plant->farVersion());
    // The same object and not an equal copy, so the library loads the far file once for both
    // routes.
    EXPECT_EQ(plant->farVersion(), library.mesh("plant_far.glb", "")) << "the far file's own whole mesh";
    EXPECT_LT(plant->farVersion()->triangleCount(), plant->triangleCount());
    EXPECT_FALSE(library.mesh("plant.glb", "Plant")->farVersion()) << "a node stays itself";
    EXPECT_FALSE(library.mesh("tractor.glb", "")->farVersion()) << "no far file beside it";

    // A broken far file is told once; its model is drawn as it is.
    const auto lone = library.mesh("lone.glb", "");
    ASSERT_TRUE(lone);
    EXPECT_FALSE(lone->farVersion());
    EXPECT_EQ(errorsNaming("lone_far.glb"), 1);
}

}  // namespace
