// Shared materials, a renderer's own copies, the material file and the scene's sky.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

using namespace furrow;

namespace {

// Checks which material a MeshRenderer draws: the library's shared one found by name, a private
// copy made when material() is called, or one put in a slot by pointer. The fixture provides the
// world with a library of two definitions, and renderers only name them. Tests often compare
// addresses rather than values, because sharing means drawing the very same Material object. Later
// tests reach the materials through the registry, load definitions from JSON, and apply the same
// copy-before-change rule to the sky in RenderSettings.
class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() : world(registry) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
        // The world gets a pointer to the library, so materials defined afterwards, here or inside
        // a test, are found too.
        world.provide<MaterialLibrary>(&library);
        Material wheat("wheat_stalk", Color{0.9f, 0.8f, 0.3f, 1});
        wheat.setFloat("_Glossiness", 0.2f);
        library.define(wheat);
        library.define(Material("soil", Color{0.4f, 0.25f, 0.1f, 1}));
    }
    // Only stores the names; nothing is looked up until the renderer is asked for a material.
    MeshRenderer& renderer(const char* name, std::vector<std::string> materials) {
        auto& r = world.createObject(name).add<MeshRenderer>();
        r.materials = std::move(materials);
        return r;
    }

    TypeRegistry registry;
    World world;
    MaterialLibrary library;
};

TEST_F(MaterialTest, ReadingMaterialMakesAPrivateCopyAndLeavesTheSharedOneAlone) {
    MeshRenderer& a = renderer("StalkA", {"wheat_stalk"});
    MeshRenderer& b = renderer("StalkB", {"wheat_stalk"});
    Material& shared = *library.find("wheat_stalk");
    EXPECT_EQ(&a.sharedMaterial(), &shared);
    EXPECT_EQ(&b.sharedMaterial(), &shared);
    EXPECT_FALSE(a.hasOwnMaterial());

    // material() is the accessor that copies; sharedMaterial() and drawnMaterial() leave the
    // renderer as it was.
    Material& own = a.material();
    own.color = Color{1, 0, 0, 1};
    own.setFloat("_Glossiness", 0.9f);
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_EQ(&a.material(), &own) << "the copy is made once";
    // An own copy changes what is drawn but not what counts as shared, so the two accessors now
    // give different objects.
    EXPECT_EQ(&a.sharedMaterial(), &shared);
    EXPECT_EQ(a.drawnMaterial().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared.color, (Color{0.9f, 0.8f, 0.3f, 1}));
    EXPECT_FLOAT_EQ(shared.getFloat("_Glossiness"), 0.2f);
    EXPECT_EQ(&b.drawnMaterial(), &shared);

    // Changing the shared material reaches every renderer without a copy of its own.
    shared.mainTexture = "wheat";
    EXPECT_EQ(b.drawnMaterial().mainTexture, "wheat");
    EXPECT_EQ(a.drawnMaterial().mainTexture, "") << "a's copy was taken before";

    // Naming another material drops the copy.
    a.materials[0] = "soil";
    // The name was changed directly in the vector, with no call on the renderer, so the renderer
    // has to notice the difference when it is next asked.
    EXPECT_FALSE(a.hasOwnMaterial());
    EXPECT_EQ(a.drawnMaterial().name, "soil");
}

// A shared material put in a slot is the one drawn, whether the renderer has resolved its slots
// yet or not (before it has, a library material is only named), and it drops an own copy.
TEST_F(MaterialTest, ASharedMaterialPutInASlotIsDrawnBeforeAndAfterTheSlotsResolve) {
    // Never defined in the library, so the pointer is the only way to reach it and a lookup by
    // name would fail.
    const auto loose = std::make_shared<Material>("not_in_library", Color{0, 0, 1, 1});
    for (const bool resolvedFirst : {false, true})
        for (const bool fromLibrary : {true, false}) {
            MeshRenderer& r = renderer("Plant", {"wheat_stalk", "soil"});
            // Asking for slot 1 both resolves the slots and gives that slot an own copy, which
            // setSharedMaterial must then drop.
            if (resolvedFirst) r.material(1).color = Color{1, 0, 0, 1};
            const std::shared_ptr<Material> look = fromLibrary ? library.find("soil") : loose;
            r.setSharedMaterial(look, 1);
            SCOPED_TRACE(testing::Message() << "resolved first " << resolvedFirst << ", from the library " << fromLibrary);
            EXPECT_EQ(&r.drawnMaterial(1), look.get());
            EXPECT_FALSE(r.hasOwnMaterial(1));
            // The list of names follows the pointer, even for a material the library does not
            // hold.
            EXPECT_EQ(r.materials[1], look->name);
            // Slot 0 still has to resolve by name, although slot 1 was set by pointer.
            EXPECT_EQ(&r.drawnMaterial(0), library.find("wheat_stalk").get());
        }
}

TEST_F(MaterialTest, ConsolePropertiesWriteTheOwnCopyAndReadsDoNot) {
    MeshRenderer& r = renderer("Stalk", {"wheat_stalk"});
    const ClassInfo* info = registry.find("MeshRenderer");
    ASSERT_NE(info, nullptr);
    Value read = registry.findField(*info, "color")->read(static_cast<Component*>(&r), registry);
    EXPECT_FALSE(r.hasOwnMaterial()) << "reading the colour must not copy the material";
    EXPECT_TRUE(read.is<Color>());
    // The write goes to the copy the renderer makes for itself, so the library's wheat keeps its
    // alpha of 1 and stays opaque.
    EXPECT_EQ(registry.findField(*info, "color")->write(static_cast<Component*>(&r), Value(Color{0, 1, 0, 0.5f}), registry), "");
    EXPECT_TRUE(r.hasOwnMaterial());
    EXPECT_TRUE(r.drawnMaterial().isTransparent()) << "alpha below 1 draws in the transparent pass";
    EXPECT_FALSE(library.find("wheat_stalk")->isTransparent());
}

TEST_F(MaterialTest, AnUnknownNameIsLoggedAndDrawnMagentaAndNoNamesGiveOneWhiteSlot) {
    // Lines left by earlier tests could otherwise satisfy the search below.
    log::clear();
    MeshRenderer& missing = renderer("Odd", {"no_such"});
    // This query makes the lookup that logs the name, so it has to come before the log is read.
    EXPECT_EQ(missing.drawnMaterial().color, (Color{1, 0, 1, 1}));
    bool logged = false;
    for (const std::string& line : log::lines()) logged |= line.find("no_such") != std::string::npos;
    EXPECT_TRUE(logged);

    MeshRenderer& plain = renderer("Plain", {});
    // An empty list still counts as one slot, so slot 0 can be drawn without any names.
    EXPECT_EQ(plain.materialCount(), 1u);
    EXPECT_EQ(plain.drawnMaterial().color, Color{});
}

TEST_F(MaterialTest, LoadsDefinitionsFromJsonAndRedefiningUpdatesSharersInPlace) {
    MeshRenderer& r = renderer("Stalk", {"wheat_stalk"});
    // Resolves the slot before the load, so the pointer is to the library's existing object and
    // can show whether redefining replaces it.
    const Material* before = &r.drawnMaterial();
    const std::string error = library.loadJson(R"({
        "wheat_stalk": { "color": [0.5, 0.5, 0.1], "texture": "wheat", "textureScale": [4, 2],
                         "renderMode": "Cutout", "floats": { "_Cutoff": 0.4 } },
        "water": { "color": [0.2, 0.4, 0.8, 0.6], "textureOffset": [0.1, 0] } })");
    ASSERT_EQ(error, "");
    // The definition is overwritten inside the same object, so the values checked through the old
    // pointer are the new ones.
    EXPECT_EQ(&r.drawnMaterial(), before) << "renderers keep their shared material";
    EXPECT_EQ(before->mainTexture, "wheat");
    EXPECT_EQ(before->textureScale, glm::vec2(4, 2));
    EXPECT_EQ(before->renderMode, RenderMode::Cutout);
    EXPECT_FLOAT_EQ(before->getFloat("_Cutoff"), 0.4f);
    EXPECT_FLOAT_EQ(before->color.a, 1.f) << "three numbers leave alpha at 1";
    ASSERT_NE(library.find("water"), nullptr);
    // The alpha of 0.6 is enough; the definition names no renderMode.
    EXPECT_TRUE(library.find("water")->isTransparent());
}

// One refused input, with a fragment that has to appear somewhere in the error rather than the
// whole text.
struct BadMaterialFile {
    const char* text;
    const char* message;
};

TEST_F(MaterialTest, BadMaterialFilesAreRefusedWholeWithThePlaceNamed) {
    const BadMaterialFile cases[] = {
        {"{ \"a\": ", "not valid JSON"},
        {"[1, 2]", "expected an object of named materials"},
        {R"({"a": 3})", "material \"a\": expected an object"},
        {R"({"a": {"color": [1, 0]}})", "material \"a\": color: expected a list of 3 to 4 numbers"},
        {R"({"a": {"color": [1, "x", 0]}})", "color: element 1 is not a number"},
        {R"({"a": {"renderMode": "Glass"}})", "renderMode: expected \"Opaque\", \"Cutout\" or \"Transparent\""},
        {R"({"a": {"floats": {"_Cutoff": "high"}}})", "floats._Cutoff: expected a number"},
        {R"({"a": {"shine": 1}})", "shine: unknown key"},
        // The good first definition must not be kept when a later one fails.
        {R"({"fresh": {"color": [0, 0, 0]}, "zz": {"textureScale": [1]}})", "material \"zz\": textureScale"},
    };
    for (const auto& c : cases) {
        // The second argument is the name that errors start with, so a message leads back to its
        // source.
        const std::string error = library.loadJson(c.text, "materials.json");
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for the prefix.
        EXPECT_EQ(error.rfind("materials.json: ", 0), 0u) << error;
    }
    EXPECT_EQ(library.find("fresh"), nullptr);
    // Still just wheat_stalk and soil: none of the refused texts left a definition behind, not
    // even the valid "fresh" that came before the faulty "zz".
    EXPECT_EQ(library.size(), 2u);
    EXPECT_NE(library.loadFile("/nonexistent/materials.json").find("cannot open"), std::string::npos);
}

TEST_F(MaterialTest, TheSkyIsTheScenesOwnCopyAndTurnsThroughItsRotation) {
    Material sky("sky_day", Color{0.5f, 0.7f, 1, 1});
    sky.setFloat("_Rotation", 10);
    library.define(sky);
    auto& settings = world.createObject("Sky").add<RenderSettings>();
    settings.sky = "sky_day";
    settings.lightmaps = {"field_light_0", "field_light_1"};
    EXPECT_EQ(RenderSettings::of(world), &settings);
    // skyRotation reads the "_Rotation" float of the named sky, 10 here, before the settings have
    // changed anything.
    EXPECT_FLOAT_EQ(settings.skyRotation(), 10);

    const ClassInfo* info = registry.find("RenderSettings");
    // Writing the property must first give the settings their own sky, or the 95 would land in the
    // library's material and reach other users of it.
    ASSERT_EQ(registry.findField(*info, "skyRotation")->write(static_cast<Component*>(&settings), Value(95.f), registry), "");
    EXPECT_FLOAT_EQ(settings.skyMaterial().getFloat("_Rotation"), 95);
    EXPECT_FLOAT_EQ(library.find("sky_day")->getFloat("_Rotation"), 10) << "the library's sky is untouched";
}

}  // namespace
