// The turning sky, light maps for template objects, the gizmo shapes, the scene-building helpers
// and the general helpers.
#include "../level/hud/HudFixture.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/behaviours/DrawGizmos.h"
#include "game/behaviours/ExtentionMethods.h"
#include "game/behaviours/GoUTility.h"
#include "game/behaviours/LightMapScript.h"
#include "game/behaviours/SkyBoxGeneric.h"
#include "game/behaviours/Tiling.h"

namespace furrow::hudtest {
namespace {

// Puts one RenderSettings in the scene, which the sky and light-map behaviours change without
// being handed it; the tests read the results through settings.
class SceneUtilitiesTest : public HudTest {
protected:
    SceneUtilitiesTest() { settings = &object("Environment").add<RenderSettings>(); }
    RenderSettings* settings = nullptr;
};

TEST_F(SceneUtilitiesTest, SkyTurnsADegreeASecondAndWrapsAsSet) {
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart);
        // The object starts inactive so that the fields are set before the behaviour wakes and
        // reads them.
        auto& sky = object("Sky", nullptr, false).add<SkyBoxGeneric>();
        sky.useSkyRotation = true;
        sky.useSkyRestart = restart;
        sky.rotaionValue = 359.5f;
        sky.object().setActive(true);
        seconds(1);
        // From 359.5 a turn of one degree passes 360 half way. With the restart it goes on from 0
        // and ends at 0.5; without it, it goes on from -360 and ends at -359.5.
        EXPECT_NEAR(settings->skyRotation(), restart ? 0.5f : -359.5f, 0.05f);
        // Removed, with a frame to let that happen, so that the first sky does not keep turning
        // the same settings during the second pass.
        world.destroy(sky.object());
        frames(1);
    }
    SceneObject& still = object("Still");
    still.add<SkyBoxGeneric>();  // it may be gone before add returns: not used
    frames(1);
    EXPECT_EQ(still.get<SkyBoxGeneric>(), nullptr) << "without useSkyRotation it removes itself";
}

TEST_F(SceneUtilitiesTest, LightMapsOfTemplatesGoAfterTheScenesOwn) {
    settings->lightmaps = {"scene_0", "scene_1"};
    SceneObject& shed = object("Shed", nullptr, false);
    auto& wall = object("Wall", &shed).add<MeshRenderer>();
    auto& window = object("Window", &shed).add<MeshRenderer>();
    auto& roof = object("Roof", &shed).add<MeshRenderer>();
    auto& lights = shed.add<LightMapScript>();
    lights.J_Lightmap = {"shed_0"};
    // Each record holds a renderer, an index into J_Lightmap and a scale and offset. With two
    // scene maps already there, the wall's 0 becomes 2, the window's -1 is kept, and the roof's 3
    // has no map because the template brings only one.
    lights.J_renderer = {{&wall, 0, {0.5f, 0.5f, 0, 0.5f}}, {&window, -1, {1, 1, 0, 0}}, {&roof, 3, {1, 1, 0, 0}}};
    // A value of its own, so that being left alone can be told from being reset.
    roof.lightmapIndex = 1;
    log::clear();
    shed.setActive(true);
    EXPECT_EQ(settings->lightmaps, (std::vector<std::string>{"scene_0", "scene_1", "shed_0"}));
    EXPECT_EQ(wall.lightmapIndex, 2);
    EXPECT_EQ(wall.lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0, 0.5f));
    EXPECT_EQ(window.lightmapIndex, -1) << "an unlit renderer stays unlit";
    EXPECT_EQ(roof.lightmapIndex, 1) << "an index with no map is reported and left";
    EXPECT_EQ(log::lines().size(), 1u);

    // The copy wakes with shed_0 already listed, so the index stays 2 and no fourth map is added.
    SceneObject& second = world.instantiate(shed);
    EXPECT_EQ(settings->lightmaps.size(), 3u) << "a second copy shares the maps already added";
    EXPECT_EQ(second.find("Wall")->get<MeshRenderer>()->lightmapIndex, 2);
}

TEST_F(SceneUtilitiesTest, NoRecordsLeaveTheLightMapsAlone) {
    settings->lightmaps = {"scene_0"};
    auto& lights = object("Empty", nullptr, false).add<LightMapScript>();
    lights.J_Lightmap = {"unused"};
    lights.object().setActive(true);
    EXPECT_EQ(settings->lightmaps, std::vector<std::string>{"scene_0"});
}

TEST_F(SceneUtilitiesTest, GizmoShapesFollowTheColliderOrTheSize) {
    SceneObject& zone = object("Zone");
    zone.transform().setPosition({1, 0, 1});
    auto& box = zone.add<BoxCollider>();
    box.size = {4, 2, 6};
    auto& gizmo = zone.add<DrawGizmos>();
    gizmo.offset = {0, 1, 0};
    EXPECT_EQ(gizmo.shape().centre, glm::vec3(1, 1, 1));
    EXPECT_EQ(gizmo.shape().size, glm::vec3(1));
    gizmo.sizeCollider = &box;
    // A sphere's size is its radius, so the collider's width of 4 gives 2; a box takes the full
    // edge lengths.
    EXPECT_EQ(gizmo.shape().size, glm::vec3(2)) << "a sphere as wide as the collider";
    gizmo.gizmoType = GizmoType::Box;
    EXPECT_EQ(gizmo.shape().size, glm::vec3(4, 2, 6));
}

TEST_F(SceneUtilitiesTest, DebugViewGathersGizmosAndTriggerVolumesOnlyWhileOn) {
    DebugDraw debug;
    // The world only gets a pointer to this local, so it is withdrawn again at the end, before
    // debug goes out of scope.
    world.provide<DebugDraw>(&debug);
    SceneObject& zone = object("Zone");
    auto& box = zone.add<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    object("Solid").add<BoxCollider>();
    auto& gizmo = zone.add<DrawGizmos>();
    gizmo.gizmoType = GizmoType::Box;
    frames(1);
    EXPECT_TRUE(debug.shapes().empty()) << "off: nothing is gathered";
    debug.enabled = true;
    frames(1);
    // Gizmos are gathered during a frame, while trigger volumes are added by this call. The gizmo
    // therefore comes first and the volume is shape 1; the solid collider is left out.
    debug.addTriggerVolumes(world, {});
    ASSERT_EQ(debug.shapes().size(), 2u) << "the gizmo, and the one trigger volume";
    std::vector<glm::vec3> points;
    DebugDraw::outline(debug.shapes()[1], points);
    // The outline is a list of separate lines, two points each: 12 edges give 24 points, and three
    // circles of 8 segments give 48.
    EXPECT_EQ(points.size(), 24u) << "a box's 12 edges";
    EXPECT_NEAR(glm::distance(points[0], points[1]), 2, 1e-5f);
    points.clear();
    DebugDraw::outline({true, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(3), {}}, points, 8);
    EXPECT_EQ(points.size(), 48u) << "three circles of 8 segments";
    for (const glm::vec3& p : points) EXPECT_NEAR(glm::length(p), 3, 1e-5f);
    gizmo.drawGizmo = false;
    debug.clear();
    frames(1);
    EXPECT_TRUE(debug.shapes().empty());
    world.provide<DebugDraw>(nullptr);
}

TEST_F(SceneUtilitiesTest, GoUtilityRenamesOrdersAndSetsUp) {
    SceneObject& row = object("Row");
    for (const char* name : {"b", "C", "a"}) {
        SceneObject& o = object(name, &row);
        object("Post", &o);
        object("Cap", o.find("Post")).add<BoxCollider>();
        o.add<MeshRenderer>();
    }
    auto& tool = row.add<GoUTility>();
    log::clear();
    tool.RenameAllObjects();
    // Renaming works on the list that GetAllObjects fills; called first, it only logs that there
    // is nothing to rename.
    EXPECT_EQ(log::lines(), std::vector<std::string>{"[error]  objectsFound 0 have no values"});
    tool.GetAllObjects();
    tool.OrderAllObjects();
    // The order ignores case: comparing character codes would put C before a and b.
    EXPECT_EQ(row.child(0)->name() + row.child(1)->name() + row.child(2)->name(), "abC");
    tool.objName = "Fence";
    tool.RenameAllObjects();
    EXPECT_EQ(row.child(2)->name(), "Fence (2)");
    tool.scale = {2, 2, 2};
    tool.ResetSize();
    tool.ColliderTrigger();
    // The cap sits two levels below the row's child, so the size and trigger changes must reach
    // past the direct children.
    SceneObject* cap = row.child(1)->find("Post/Cap");
    EXPECT_EQ(cap->transform().localScale(), glm::vec3(2));
    EXPECT_TRUE(cap->get<BoxCollider>()->isTrigger);
    // enableCom is the state DisableMesh gives the renderers, so false switches them off.
    tool.enableCom = false;
    tool.DisableMesh();
    tool.mat = "fence_wood";
    tool.ChangeMaterial();
    EXPECT_FALSE(row.child(0)->get<MeshRenderer>()->enabled());
    EXPECT_EQ(row.child(0)->get<MeshRenderer>()->materials, std::vector<std::string>{"fence_wood"});
    tool.MakeDuplicate();
    frames(1);
    EXPECT_EQ(row.childCount(), 6u);
}

TEST_F(SceneUtilitiesTest, ContainsComparesAsAsked) {
    const std::string tag = "PlayerTrolly";
    struct Case {
        const std::string* source;
        const char* value;
        StringComparison how;
        bool expected;
    };
    // The source is a pointer so that null can be passed. A null source contains nothing, not even
    // the empty text that every real string contains.
    const Case cases[] = {{&tag, "Trolly", StringComparison::Ordinal, true},
                          {&tag, "trolly", StringComparison::Ordinal, false},
                          {&tag, "trolly", StringComparison::OrdinalIgnoreCase, true},
                          {nullptr, "", StringComparison::Ordinal, false}};
    for (const Case& c : cases) EXPECT_EQ(ExtentionMethods::Contains(c.source, c.value, c.how), c.expected) << c.value;
}

TEST_F(SceneUtilitiesTest, CopyComponentCopiesFieldsAndProperties) {
    SceneObject& from = object("From");
    auto& original = from.add<MeshRenderer>();
    original.materials = {"paint_red"};
    original.lightmapIndex = 4;
    SceneObject& to = object("To");
    auto* copy = dynamic_cast<MeshRenderer*>(ExtentionMethods::CopyComponent(original, to));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, to.get<MeshRenderer>());
    EXPECT_EQ(copy->materials, original.materials);
    EXPECT_EQ(copy->lightmapIndex, 4);
    EXPECT_EQ(ExtentionMethods::CopyComponent(original, to), copy) << "an existing one is reused";
}

TEST_F(SceneUtilitiesTest, FadeOut3DReachesItsAlphaAlsoWithNoDuration) {
    // A bare component whose only use is to run the fade's routine.
    struct Runner : Component {};
    for (float duration : {1.f, 0.f, -1.f}) {
        SCOPED_TRACE(duration);
        SceneObject& ghost = object("Ghost");
        auto& renderer = ghost.add<MeshRenderer>();
        auto& runner = object("Runner").add<Runner>();
        runner.startRoutine(ExtentionMethods::FadeOut3D(&ghost, 0.25f, false, duration));
        seconds(0.5f);
        if (duration > 0) {
            // Half way from 1 to 0.25: 1 - 0.5 * 0.75 = 0.625.
            EXPECT_NEAR(renderer.color().a, 0.625f, 0.03f);
        }
        seconds(1);
        // Compared exactly: the fade must set the final alpha itself, also when the duration is
        // zero or negative and there is no fraction of it to compute.
        EXPECT_EQ(renderer.color().a, 0.25f);
        world.destroy(ghost);
        world.destroy(runner.object());
        frames(1);
    }
}

}  // namespace
}  // namespace furrow::hudtest
