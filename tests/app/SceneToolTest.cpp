// `furrow scene`: a scene file read, changed and written reads back as the same objects with the
// change; files are printed as the generators print them; bad files and bad changes are refused
// with the loader's messages and leave the file as it was.
#include "app/TypeRegistration.h"
#include "app/scenetool/SceneDocument.h"
#include "app/scenetool/SceneTool.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace furrow::scenetool {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened reads as empty text.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The tests change a copy of the shipped scene, so the original stays available for comparison.
// Prefabs lie beside the scenes folder, as in the assets folder.
class SceneToolTest : public ::testing::Test {
protected:
    SceneToolTest() {
        registerAllTypes(registry);
        root = fs::temp_directory_path() / ("furrow-scenetool-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "scenes");
        fs::create_directory_symlink(fs::path(FURROW_ASSETS) / "prefabs", root / "prefabs");
        scene = root / "scenes" / "behaviours.json";
        fs::copy_file(fs::path(FURROW_ASSETS) / "scenes" / "behaviours.json", scene);
    }
    ~SceneToolTest() override {
        std::error_code ec;
        // remove_all does not follow symbolic links, so it deletes the link to the prefabs and not
        // the shipped prefabs.
        fs::remove_all(root, ec);
    }
    // Calls the tool inside this process, with "scene" as the first argument. The results used
    // below are 0 for done, 1 for a refused file or change and 2 for missing options.
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), "scene");
        std::vector<const char*> argv;
        // The pointers refer to the strings in args, so args must not change after this loop
        // starts.
        for (const std::string& a : args) argv.push_back(a.c_str());
        return runSceneTool(static_cast<int>(argv.size()), argv.data());
    }
    SceneDocument open(const fs::path& file) {
        SceneDocument doc;
        std::string error;
        // An ASSERT cannot be used in a function that returns a value, so after a failed read the
        // test goes on with the document as it is.
        EXPECT_TRUE(doc.read(registry, file, root / "prefabs", error)) << error;
        return doc;
    }
    std::size_t filesInScenes() const {
        // A default-constructed directory_iterator is the end, so the distance is the number of
        // entries.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(root / "scenes"), fs::directory_iterator()));
    }

    TypeRegistry registry;
    fs::path root, scene;
};

TEST_F(SceneToolTest, PrintsAGeneratedSceneExactlyAsTheGeneratorDoes) {
    EXPECT_EQ(open(scene).text(), readText(scene));
}

TEST_F(SceneToolTest, SetRoundTripsTheSceneWithTheChange) {
    // This copies the tree, because the document it comes from is a temporary that is gone after
    // this statement.
    const Json before = open(scene).root();
    // The value is JSON text, so the string carries its own escaped quotes.
    ASSERT_EQ(run({"set", scene.string(), "--object", "swapBlock", "--component", "AutoMaterialChange", "--field",
                   "materialA", "--value", "\"paint_blue\""}), 0);
    SceneDocument after = open(scene);
    // The expected tree is built by hand from the earlier copy: swap points into it at the
    // component of swapBlock, a child of the object swap, and the assignment below changes that
    // place only.
    Json expected = before;
    Json* swap = nullptr;
    for (Json& c : expected["objects"]) {
        // The default in value() matters, since an object without an id would otherwise raise an
        // exception.
        if (c.value("id", std::string()) != "swap") continue;
        for (Json& child : c["children"])
            if (child.value("id", std::string()) == "swapBlock") swap = SceneDocument::component(child, "AutoMaterialChange");
    }
    ASSERT_NE(swap, nullptr);
    (*swap)["fields"]["materialA"] = "paint_blue";
    EXPECT_EQ(after.root(), expected) << "the same objects, the one field changed";

    // The scene loader must agree too. Both files are parsed with the same prefab folder, and the
    // plans must hold equal numbers of objects and components.
    SceneParseOptions options;
    options.prefabDirectory = root / "prefabs";
    const auto original = parseSceneFile(registry, fs::path(FURROW_ASSETS) / "scenes" / "behaviours.json", options);
    const auto changed = parseSceneFile(registry, scene, options);
    ASSERT_TRUE(original.ok() && changed.ok());
    EXPECT_EQ(changed.plan->objectCount(), original.plan->objectCount());
    EXPECT_EQ(changed.plan->componentCount(), original.plan->componentCount());
    EXPECT_EQ(filesInScenes(), 1u) << "no temporary file is left";
}

TEST_F(SceneToolTest, LightmapsCaptureWhatTheRenderersWereBakedWith) {
    // The pointer leads into a temporary document that lives until the end of this statement, so
    // the component is copied out here.
    const Json before = *SceneDocument::component(*open(scene).findObject("bakedShed"), "LightMapScript");
    // Emptying the renderer list and setting FillData gives the lightmaps command something to do:
    // it must refill the list as it was and turn the flag off again.
    ASSERT_EQ(run({"set", scene.string(), "--object", "bakedShed", "--component", "LightMapScript", "--field",
                   "J_renderer", "--value", "[]"}), 0);
    ASSERT_EQ(run({"set", scene.string(), "--object", "bakedShed", "--component", "LightMapScript", "--field",
                   "FillData", "--value", "true"}), 0);
    const fs::path out = root / "scenes" / "captured.json";
    ASSERT_EQ(run({"lightmaps", scene.string(), "-o", out.string()}), 0);
    const Json after = *SceneDocument::component(*open(out).findObject("bakedShed"), "LightMapScript");
    EXPECT_EQ(after["fields"]["J_renderer"], before["fields"]["J_renderer"]);
    EXPECT_EQ(after["fields"]["FillData"], false);
}

TEST_F(SceneToolTest, RenameAndOrderActOnTheChildrenOfAnObject) {
    ASSERT_EQ(run({"set", scene.string(), "--object", "goUtility", "--component", "MeshFilter", "--field", "shape",
                   "--value", "Cube"}), 1) << "the plinth is not a component of the stand itself";
    SceneDocument doc = open(scene);
    // Points into doc, so it is usable only while doc lives and its tree is not rearranged.
    Json* posts = nullptr;
    doc.visitObjects([&](Json& o, Json*) {
        if (o.value("name", std::string()) == "Posts") posts = &o;
    });
    ASSERT_NE(posts, nullptr);
    // The object is found by name, but the tool addresses a parent by id. The id therefore has to
    // be ensured and written to the file before the next command reads it.
    const std::string id = doc.ensureId(*posts);
    std::string error;
    ASSERT_TRUE(doc.write(registry, scene, error)) << error;
    // Opens the file anew at each call, so it shows what the last command wrote.
    auto names = [&] {
        std::string out;
        SceneDocument now = open(scene);
        for (const Json& child : (*now.findObject(id))["children"]) out += child["name"].get<std::string>() + ";";
        return out;
    };
    ASSERT_EQ(names(), "c;a;b;");
    // Ordering comes before renaming because both act on the same list: rename replaces the names
    // a, b and c with numbers in child order, after which the letters could no longer be checked.
    ASSERT_EQ(run({"order", scene.string(), "--parent", id}), 0);
    EXPECT_EQ(names(), "a;b;c;");
    ASSERT_EQ(run({"rename", scene.string(), "--parent", id, "--name", "Post"}), 0);
    EXPECT_EQ(names(), "Post (0);Post (1);Post (2);");

    // GoUTility's other steps on the same posts: each child holds a pole (a grandchild).
    struct Step {
        std::vector<std::string> args;
        const char* path;  // in the first post, from the post
        const char* component;
        const char* key;
        Json expected;
    };
    // A null component means that the key lies on the object itself. The steps run one after
    // another on the same file.
    const Step steps[] = {
        {{"scale", "--value", "[1, 3, 1]"}, "children/0", nullptr, "scale", Json::array({1, 3, 1})},
        {{"meshes", "--value", "false", "--of-children"}, "children/0", "MeshRenderer", "enabled", false},
        {{"material", "--value", "paint_red", "--of-children"}, "children/0", "MeshRenderer", "fields/materials",
         Json::array({"paint_red"})},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args[0]);
        // The command goes first, then the file and the parent, then the remaining words, as in
        // scale, the scene, --parent and the id, --value and [1, 3, 1].
        std::vector<std::string> args{step.args[0], scene.string(), "--parent", id};
        args.insert(args.end(), step.args.begin() + 1, step.args.end());
        ASSERT_EQ(run(args), 0);
        SceneDocument now = open(scene);
        Json& pole = (*now.findObject(id))["children"][0]["children"][0];
        const Json& holder = step.component ? *SceneDocument::component(pole, step.component) : pole;
        // The key becomes a JSON pointer, so "fields/materials" descends two levels and "enabled"
        // one; at() throws if the place is missing.
        EXPECT_EQ(holder.at(Json::json_pointer("/" + std::string(step.key))), step.expected);
    }
    EXPECT_EQ(run({"triggers", scene.string(), "--parent", id}), 1) << "the poles have no colliders: nothing changes";
}

TEST_F(SceneToolTest, RefusesBadFilesAndBadChangesLeavingTheFileAlone) {
    const fs::path broken = root / "scenes" / "broken.json";
    // The unknown type stands on the third line of the text, which is the line the message must
    // give.
    std::ofstream(broken) << "{\n  \"objects\": [\n    {\"id\": \"a\", \"components\": [{\"type\": \"NoSuchType\"}]}\n  ]\n}\n";
    const std::string brokenText = readText(broken);
    // The tool runs in this process, so its messages can be caught here. Each capture has to be
    // ended by GetCapturedStderr before the next one starts.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"order", broken.string(), "--parent", "a"}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("broken.json:3:"), std::string::npos) << said;
    EXPECT_NE(said.find("NoSuchType"), std::string::npos) << said;
    EXPECT_EQ(readText(broken), brokenText);

    const std::string sceneText = readText(scene);
    testing::internal::CaptureStderr();
    // The value is well-formed JSON but has the wrong kind for the field, so the refusal comes
    // from checking the change and not from parsing the argument.
    EXPECT_EQ(run({"set", scene.string(), "--object", "swapBlock", "--component", "AutoMaterialChange", "--field",
                   "materialA", "--value", "[1, 2]"}), 1);
    const std::string refused = testing::internal::GetCapturedStderr();
    EXPECT_NE(refused.find("nothing was written"), std::string::npos) << refused;
    EXPECT_EQ(readText(scene), sceneText);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"rename", scene.string(), "--parent", "nobody", "--name", "X"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no object with the id \"nobody\""), std::string::npos);
    EXPECT_EQ(run({"rename", scene.string()}), 2) << "--parent and --name are required";
    EXPECT_EQ(readText(scene), sceneText);
    // The two files are the copied scene and the broken one; refused commands leave no others
    // behind.
    EXPECT_EQ(filesInScenes(), 2u);
}

}  // namespace
}  // namespace furrow::scenetool
