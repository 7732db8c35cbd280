// The mini-map follows its target after the frame's movement and maps world points onto itself.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/MapMarker.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/minimap/MinimapTypes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace furrow::sdk {
namespace {

// Drives along +X during the frame update, as the tractor does.
class Mover : public Component {
public:
    // Units per second. The z part makes both axes of the map's centre move.
    glm::vec3 velocity{6.f, 0.f, 3.f};

protected:
    void onFrame() override { object().transform().translate(velocity * time().delta()); }
};

void expectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class MiniMapTest : public ::testing::Test {
protected:
    // Types are registered before a test creates its first object, and the log is emptied so that
    // a test searching it finds only its own lines.
    MiniMapTest() : world(registry) {
        registerCoreTypes(registry);
        registerMinimapTypes(registry);
        registry.component<Mover>("Mover");
        log::clear();
    }
    // Declared before the world, which is constructed from it; members are destroyed in reverse
    // order, so the registry also outlives the world.
    TypeRegistry registry;
    World world;
};

TEST_F(MiniMapTest, FollowsAMovingTargetInTheSameFrame) {
    // The map comes before the tractor, so only an update after the frame's movement keeps up.
    MiniMap& map = world.createObject("MiniMap").add<MiniMap>();
    SceneObject& tractor = world.createObject("Tractor");
    tractor.transform().setPosition({10.f, 2.f, -4.f});
    tractor.add<Mover>();

    std::string error;
    std::vector<Value> args{Value(Ref<SceneObject>(&tractor))};
    // Calls the method by its name through the registry instead of directly, so the registered
    // binding is tested too. The error text stays empty when the call succeeds.
    registry.call(*registry.find("MiniMap"), static_cast<Component*>(&map), "SetTarget", args, error);
    ASSERT_EQ(error, "");
    // The map centres on the target's x and z at once, before a frame has run.
    expectNear(map.centre(), {10.f, -4.f});

    for (int frame = 0; frame < 30; ++frame) {
        world.runFrame(1.f / 60);
        const glm::vec3 p = tractor.transform().position();
        expectNear(map.centre(), {p.x, p.z});
    }
    // Thirty frames at 1/60 s move the tractor 6 * 0.5 = 3 units, from 10 to about 13. This shows
    // that the comparisons above did not pass on a target standing still.
    EXPECT_GT(map.centre().x, 12.f);

    // With its target destroyed the map keeps the last centre instead of jumping to the origin.
    const glm::vec2 last = map.centre();
    world.destroy(tractor);
    world.runFrame(1.f / 60);
    world.runFrame(1.f / 60);
    expectNear(map.centre(), last);
}

TEST_F(MiniMapTest, ZoomScalesTheViewAndBadZoomsAreRefused) {
    SceneObject& tractor = world.createObject("Tractor");
    tractor.transform().setPosition({100.f, 0.f, 50.f});
    MiniMap& map = world.createObject("Map").add<MiniMap>();
    map.viewSize = {100.f, 60.f};
    map.setTarget(&tractor);
    // The first zoom is accepted; 0 and 1000 are out of range and leave it at 2 instead of being
    // clamped.
    map.setZoom(2.f);
    map.setZoom(0.f);
    map.setZoom(1000.f);
    EXPECT_EQ(map.zoom, 2.f);
    EXPECT_TRUE(std::ranges::any_of(log::lines(), [](const std::string& l) { return l.find("zoom 0 refused") != std::string::npos; }));

    // The extent is the view size divided by the zoom: 100 / 2 by 60 / 2. Half of it on each side
    // of (100, 50) gives the bounds, which map to 0 and 1. The height of a point plays no part.
    expectNear(map.extent(), {50.f, 30.f});
    expectNear(map.boundsMin(), {75.f, 35.f});
    expectNear(map.boundsMax(), {125.f, 65.f});
    expectNear(map.toMap({100.f, 9.f, 50.f}), {0.5f, 0.5f});
    expectNear(map.toMap({125.f, 0.f, 65.f}), {1.f, 1.f});
    expectNear(map.toMap({75.f, 0.f, 35.f}), {0.f, 0.f});
}

TEST_F(MiniMapTest, FollowingRotationPutsTheTargetsForwardUp) {
    SceneObject& tractor = world.createObject("Tractor");
    tractor.transform().setEulerAngles({0.f, 90.f, 0.f});  // facing +X
    MiniMap& map = world.createObject("Map").add<MiniMap>();
    map.viewSize = {40.f, 20.f};
    map.followRotation = true;
    map.setTarget(&tractor);

    EXPECT_NEAR(map.headingDegrees(), 90.f, 1e-3f);
    // The target stands at the origin, so 5 forward on a view 20 high is a quarter of the map: 0.5
    // + 0.25 up. In the same way 10 to the right on a width of 40 gives 0.75 across.
    expectNear(map.toMap(tractor.transform().forward() * 5.f), {0.5f, 0.75f});
    expectNear(map.toMap(tractor.transform().right() * 10.f), {0.75f, 0.5f});
    // The turned 40 x 20 view covers 20 along X and 40 along Z.
    expectNear(map.boundsMin(), {-10.f, -20.f});
    expectNear(map.boundsMax(), {10.f, 20.f});

    map.followRotation = false;
    world.runFrame(1.f / 60);
    // Without following, +X is to the right again, although the tractor still faces that way.
    EXPECT_EQ(map.headingDegrees(), 0.f);
    expectNear(map.toMap({10.f, 0.f, 0.f}), {0.75f, 0.5f});
}

TEST_F(MiniMapTest, ItsCameraAndMarkerShowWhatTheMapMaps) {
    SceneObject& tractor = world.createObject("Tractor");
    tractor.transform().setPosition({30.f, 0.f, -12.f});
    // A slanted heading, because a quarter turn could hide swapped axes or a wrong sign.
    tractor.transform().setRotation(glm::angleAxis(glm::radians(35.f), glm::vec3(0, 1, 0)));
    MiniMap& map = world.createObject("MiniMap").add<MiniMap>();
    map.viewSize = {50.f, 50.f};
    map.zoom = 2.f;
    map.followRotation = true;
    map.setTarget(&tractor);
    world.runFrame(1.f / 60);

    const Camera* camera = map.camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target, CameraTarget::MiniMap);
    const MapMarker* marker = map.object().get<MapMarker>();
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->onMap(world));
    expectNear(*marker->onMap(world), {0.5f, 0.5f});
    // The camera's picture and toMap() must agree, or marks would sit beside what they mark. The
    // view is square, hence the aspect of 1, and the raised third point shows that height does not
    // shift it.
    for (const glm::vec3 offset : {glm::vec3(5, 0, 0), glm::vec3(0, 0, 8), glm::vec3(-6, 3, 4)}) {
        const glm::vec3 p = tractor.transform().position() + offset;
        const glm::vec3 seen = camera->worldToViewport(p, 1);
        expectNear({seen.x, seen.y}, map.toMap(p));
    }

    // No frame runs after this move, so the map is still centred on the old position and its own
    // target lies outside it.
    tractor.transform().translate({40.f, 0.f, 0.f});  // beyond the 25 m the map shows at zoom 2
    EXPECT_FALSE(marker->onMap(world)) << "a target off the map has no marker";

    map.setEnabled(false);
    EXPECT_FALSE(camera->isLive()) << "a map switched off draws nothing";
}

TEST_F(MiniMapTest, TargetArrowPointsItsWayAndTheDestinationStaysOnTheEdge) {
    SceneObject& tractor = world.createObject("Tractor");
    tractor.transform().setEulerAngles({0.f, 90.f, 0.f});  // facing +X
    SceneObject& zone = world.createObject("Zone");
    zone.transform().setPosition({0.f, 0.f, 20.f});  // inside the 60 m view, straight up (+Z)
    MiniMap& map = world.createObject("Map").add<MiniMap>();
    map.viewSize = {60.f, 60.f};
    map.setTarget(&tractor);
    map.setDestination(&zone);
    world.runFrame(1.f / 60);

    const MapMarker* arrow = map.targetMarker();
    const MapMarker* goal = map.destinationMarker();
    ASSERT_TRUE(arrow && goal);
    EXPECT_EQ(arrow, map.object().get<MapMarker>());
    EXPECT_EQ(arrow->shape, MapMarkerShape::Arrow);
    ASSERT_TRUE(arrow->headingOnMap(world));
    EXPECT_NEAR(*arrow->headingOnMap(world), 90.f, 1e-3f) << "a north-up map shows the tractor facing right";
    // The zone is 20 units ahead on a view 60 high, a third of the map above the centre, about
    // 0.833.
    expectNear(*goal->shownAt(world), {0.5f, 0.5f + 20.f / 60.f});

    zone.transform().setPosition({-300.f, 0.f, 0.f});  // far off to the left
    // onMap() is empty for a point outside the view, while shownAt() brings the destination's mark
    // back to the edge.
    EXPECT_FALSE(goal->onMap(world));
    ASSERT_TRUE(goal->shownAt(world)) << "an off-map destination shows on the edge towards it";
    // The mark stops 0.06 inside the border, so it is not at 0. The zone lies straight to the
    // left, so the height stays at the middle.
    expectNear(*goal->shownAt(world), {0.06f, 0.5f});

    map.followRotation = true;
    world.runFrame(1.f / 60);
    EXPECT_NEAR(*arrow->headingOnMap(world), 0.f, 1e-3f) << "a map that turns with the tractor shows it facing up";
    // The tractor faces +X and the zone lies towards -X, so turning the map moves the mark from
    // the left edge to the bottom.
    expectNear(*goal->shownAt(world), {0.5f, 0.06f});  // behind it now: the bottom edge

    map.setDestination(nullptr);
    world.runFrame(1.f / 60);
    EXPECT_FALSE(goal->shownAt(world)) << "no destination, no mark";
}

TEST_F(MiniMapTest, ABadZoomFromTheSceneFallsBackToOne) {
    auto scene = world.makeScene("level");
    MiniMap& map = scene->createObject("Map").add<MiniMap>();
    // Written straight into the field, as scene data would be, so setZoom() has no chance to
    // refuse it. The value is checked when the scene is switched in, and it becomes 1 with a
    // warning.
    map.zoom = -3.f;
    world.switchScene(std::move(scene));
    EXPECT_EQ(map.zoom, 1.f);
    EXPECT_TRUE(std::ranges::any_of(log::lines(), [](const std::string& l) {
        return l.starts_with("[warning]") && l.find("zoom -3 is outside") != std::string::npos;
    }));
}

}  // namespace
}  // namespace furrow::sdk
