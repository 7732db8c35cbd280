// The mini-map's picture of the level in a real window: what it shows, and how seldom it is drawn.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/DesktopFrontEnd.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/minimap/MinimapTypes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <vector>

using namespace furrow;
using namespace furrow::sdl;

namespace {

class SdlWindowMiniMap : public ::testing::Test {
protected:
    SdlWindowMiniMap() : world(registry), input(world), events(world) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
        registerUiTypes(registry);
        sdk::registerMinimapTypes(registry);
        world.addSystem(input);
        world.provide<Input>(&input);
        world.addSystem(events);
        world.provide<EventSystem>(&events);
    }
    void SetUp() override {
        if (!SdlWindow::displayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run -a";
        FrontEndSettings settings;
        settings.window.width = 640;
        settings.window.height = 360;
        settings.window.vsync = false;
        settings.paceWithoutVsync = false;
        std::string error;
        front = DesktopFrontEnd::create(world, settings, error);
        ASSERT_TRUE(front) << error;
    }
    void TearDown() override {
        world.clear();
        front.reset();
    }

    // Frames of `seconds` each, whatever the wall clock says.
    void frames(int count, float seconds = 1.f / 60) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(front->step([&](float) { world.runFrame(seconds); }));
            front->present();
        }
    }
    SceneObject& box(glm::vec3 position, glm::vec3 scale, Color color, PrimitiveShape shape = PrimitiveShape::Cube) {
        SceneObject& o = world.createObject("Box");
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.add<MeshFilter>().shape = shape;
        o.add<MeshRenderer>().material().color = color;
        return o;
    }
    // The colour of the picture where the world point (x, z) lies.
    glm::ivec3 pictureAt(glm::vec2 xz) { return glm::ivec3(pictureRgbaAt(xz)); }
    glm::ivec4 pictureRgbaAt(glm::vec2 xz) {
        const GlTexture& t = front->renderer().miniMapTexture();
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(t.size.x * t.size.y * 4));
        glBindTexture(GL_TEXTURE_2D, t.id);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        const glm::vec2 uv = front->renderer().miniMapArea().toPicture(xz);
        const glm::ivec2 px = glm::clamp(glm::ivec2(uv * glm::vec2(t.size)), glm::ivec2(0), t.size - 1);
        const std::uint8_t* p = &rgba[static_cast<std::size_t>((px.y * t.size.x + px.x) * 4)];
        return {p[0], p[1], p[2], p[3]};
    }

    TypeRegistry registry;
    World world;
    Input input;
    EventSystem events;
    std::unique_ptr<DesktopFrontEnd> front;
};

// A farm: green ground, a red building north-east of the yard, a blue tractor that physics moves.
TEST_F(SdlWindowMiniMap, PictureShowsTheLevelOnceAndAgainOnlyAfterAChange) {
    box({0, 0, 0}, {300, 1, 300}, {0.2f, 0.7f, 0.2f, 1}, PrimitiveShape::Plane);
    SceneObject& building = box({40, 3, 25}, {12, 6, 8}, {0.9f, 0.1f, 0.1f, 1});
    SceneObject& tractor = box({-20, 1, -10}, {3, 2, 4}, {0.1f, 0.1f, 0.9f, 1});
    box({-40, 0.05f, 30}, {10, 1, 10}, {0.6f, 0.4f, 0.2f, 0.5f}, PrimitiveShape::Plane);
    tractor.add<RigidBody>();
    auto& map = world.createObject("MiniMap").add<sdk::MiniMap>();
    map.followRotation = true;
    map.setTarget(&tractor);
    tractor.transform().setRotation(glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)));

    frames(60);
    ASSERT_TRUE(front->renderer().hasMiniMap());
    EXPECT_EQ(front->renderer().miniMapRedraws(), 1) << "drawn when the level is there, not every frame";
    const MapArea area = front->renderer().miniMapArea();
    EXPECT_LE(area.min.x, -20.f);
    EXPECT_GE(area.min.x + area.side, 46.f) << "the area reaches past the building and the tractor";

    const glm::ivec3 roof = pictureAt({40, 25}), yard = pictureAt({10, -30});
    EXPECT_GT(roof.r, 150);
    EXPECT_LT(roof.g, 80) << "the building shows where it stands";
    EXPECT_GT(yard.g, 100);
    EXPECT_LT(yard.r, 100) << "ground beside it";
    // A see-through patch on the ground (a field's paint) is blended into the picture's colour
    // and leaves it opaque: the HUD draws the picture over its frame.
    EXPECT_EQ(pictureRgbaAt({-40, 30}).a, 255);
    const glm::ivec3 underTractor = pictureAt({-20, -10});
    EXPECT_LT(underTractor.b, 100) << "moving vehicles are not part of the picture";
    const int before = front->renderer().miniMapRedraws();

    // Moving the vehicle around changes nothing in the picture.
    for (int i = 0; i < 20; ++i) {
        tractor.transform().translate({1, 0, 0.5f});
        frames(3, 0.1f);
    }
    EXPECT_EQ(front->renderer().miniMapRedraws(), before);

    // A change of what the picture shows (here the building's colour; a field's painted ground
    // works the same) is drawn once within the interval; a second change soon after waits for
    // the interval to pass.
    const int interval = static_cast<int>(MiniMapRefresh().interval() / 0.1);
    building.get<MeshRenderer>()->material().color = {0.95f, 0.95f, 0.1f, 1};
    int waited = 0;
    while (front->renderer().miniMapRedraws() == before && waited <= interval) {
        frames(1, 0.1f);
        ++waited;
    }
    EXPECT_LE(waited, interval) << "drawn again within the interval";
    EXPECT_EQ(front->renderer().miniMapRedraws(), before + 1);
    EXPECT_GT(pictureAt({40, 25}).g, 150) << "the new colour is in the picture";
    building.get<MeshRenderer>()->material().color = {0.1f, 0.1f, 0.1f, 1};
    frames(interval / 2, 0.1f);
    EXPECT_EQ(front->renderer().miniMapRedraws(), before + 1) << "at most once every interval";
    frames(interval, 0.1f);
    EXPECT_EQ(front->renderer().miniMapRedraws(), before + 2);
    EXPECT_LT(pictureAt({40, 25}).g, 60);
    frames(3 * interval, 0.1f);
    EXPECT_EQ(front->renderer().miniMapRedraws(), before + 2) << "nothing else changed";
}

TEST_F(SdlWindowMiniMap, ViewCornersFollowTheCameraOnThePicture) {
    box({0, 0, 0}, {300, 1, 300}, {0.2f, 0.7f, 0.2f, 1}, PrimitiveShape::Plane);
    box({40, 3, 25}, {12, 6, 8}, {0.9f, 0.1f, 0.1f, 1});
    SceneObject& tractor = world.createObject("Tractor");
    tractor.transform().setPosition({10, 0, 5});
    tractor.transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));  // facing +X
    auto& map = world.createObject("MiniMap").add<sdk::MiniMap>();
    map.viewSize = {40, 40};
    map.followRotation = true;
    map.setTarget(&tractor);
    frames(3);

    // The view's top edge lies 20 m ahead (+X), its left edge 20 m to the tractor's left (+Z).
    const MapArea& area = front->renderer().miniMapArea();
    const auto& c = front->renderer().miniMapCorners();
    const glm::vec2 expected[4] = {{-10, 25}, {-10, -15}, {30, -15}, {30, 25}};  // bl, br, tr, tl
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 want = area.toPicture(expected[i]);
        EXPECT_NEAR(c[static_cast<std::size_t>(i)].x, want.x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(c[static_cast<std::size_t>(i)].y, want.y, 1e-3f) << "corner " << i;
    }
}

}  // namespace
#endif
