// The sun's shadow map and the mesh shader's variants: a caster darkens the ground under it and
// nowhere else, the map moves in whole texels as the camera moves (still edges), and every
// variant of the mesh shader compiles and links. The window tests need a display (xvfb-run -a).
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/DesktopFrontEnd.h"
#include "backends/sdl/ShaderVariants.h"
#include "backends/sdl/SunShadows.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string_view>

using namespace furrow;
using namespace furrow::sdl;

namespace {

TEST(ShaderDefines, GoRightAfterTheVersionLine) {
    const std::string_view names[] = {"FOG", "SHADOWS"};
    EXPECT_EQ(withDefines("#version 330 core\nvoid main() {}\n", names),
              "#version 330 core\n#define FOG\n#define SHADOWS\nvoid main() {}\n");
    EXPECT_EQ(withDefines("#version 330 core", names), "#version 330 core\n#define FOG\n#define SHADOWS\n");
    EXPECT_EQ(withDefines("#version 330 core\nx\n", {}), "#version 330 core\nx\n");
}

// Where a fixed world point falls in the map, in texels, for a camera at `eye` looking along `yaw`.
glm::vec2 texelOf(SunShadows& map, glm::vec3 eye, float yawDegrees, glm::vec3 point) {
    const glm::vec3 forward(std::sin(glm::radians(yawDegrees)), -0.3f, std::cos(glm::radians(yawDegrees)));
    const glm::mat4 view = glm::lookAt(eye, eye + forward, glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(55.f), 16.f / 9.f, 0.3f, 700.f);
    map.fit(view, projection, 0.3f, 700, glm::normalize(glm::vec3(0.5f, -1, 0.3f)));
    return glm::vec2(map.fitted().shadowMatrix * glm::vec4(point, 1)) * float(SunShadows::mapPixels);
}

TEST(SunShadowsFit, TheMapMovesInWholeTexelsAndKeepsItsSize) {
    SunShadows map;  // fitting needs no graphics context
    const glm::vec3 point(3, 0, 7);
    const glm::vec2 first = texelOf(map, {0, 5, -10}, 0, point);
    const float radius = map.fitted().radius;
    const struct {
        glm::vec3 eye;
        float yaw;
    } moves[] = {{{0.013f, 5, -10}, 0}, {{0.4f, 5.02f, -9.7f}, 3}, {{2.7f, 5.1f, -8}, 17}, {{-5.3f, 4.9f, -3.1f}, -40}};
    for (const auto& m : moves) {
        const glm::vec2 t = texelOf(map, m.eye, m.yaw, point);
        EXPECT_EQ(map.fitted().radius, radius) << "the covered size depends on the lens only";
        const glm::vec2 step = t - first;
        EXPECT_NEAR(step.x, std::round(step.x), 2e-3f) << m.eye.x;
        EXPECT_NEAR(step.y, std::round(step.y), 2e-3f) << m.eye.x;
    }
    EXPECT_TRUE(map.fitted().covers(map.fitted().centre, 0));
    EXPECT_FALSE(map.fitted().covers(map.fitted().centre + glm::vec3(3 * radius, 0, 0), 1));
}

class SdlWindowLightTest : public ::testing::Test {
protected:
    SdlWindowLightTest() : world(registry) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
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
    Pixels shoot() {
        Pixels p;
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(front->step([&](float dt) { world.runFrame(dt); }));
            if (i == 1) p = front->window().readBackBuffer();
            front->present();
        }
        return p;
    }
    SceneObject& box(glm::vec3 position, glm::vec3 scale, Color color, PrimitiveShape shape = PrimitiveShape::Cube) {
        SceneObject& o = world.createObject("Box");
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        o.add<MeshFilter>().shape = shape;
        o.add<MeshRenderer>().material().color = color;
        return o;
    }
    // The green of the picture at a world point on screen.
    int greenAt(const Pixels& p, const Camera& camera, glm::vec3 world) {
        const glm::vec3 v = camera.worldToViewport(world, float(p.width) / float(p.height));
        return p.at(static_cast<int>(v.x * float(p.width - 1)), static_cast<int>((1 - v.y) * float(p.height - 1)))[1];
    }

    TypeRegistry registry;
    World world;
    std::unique_ptr<DesktopFrontEnd> front;
};

TEST_F(SdlWindowLightTest, TheSunsShadowDarkensTheGroundUnderACasterAndNowhereElse) {
    SceneObject& eye = world.createObject("Camera");
    eye.transform().setPosition({8, 10, -10});  // looking past the slab at its shadow
    eye.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(-6, -10, 10)), glm::vec3(0, 1, 0)));
    Camera& camera = eye.add<Camera>();
    const glm::vec3 sunDirection = glm::normalize(glm::vec3(1, -1, 0));
    SceneObject& sunObject = world.createObject("Sun");
    sunObject.transform().setRotation(glm::quatLookAtLH(sunDirection, glm::vec3(0, 0, 1)));
    Light& sun = sunObject.add<Light>();
    sun.shadows = true;
    box({0, 0, 0}, {60, 1, 60}, {0.3f, 0.8f, 0.3f, 1}, PrimitiveShape::Plane);
    // A slab held 3 m up: with the sun 45 degrees from the side its shadow lies 3 m along +x.
    box({0, 3, 0}, {2, 0.3f, 2}, {0.8f, 0.2f, 0.2f, 1});
    const glm::vec3 under(3, 0, 0), open(-3, 0, -3), farOpen(4, 0, 5);

    const Pixels lit = shoot();
    EXPECT_GT(front->renderStats().shadowCasters, 0);
    sun.shadows = false;
    const Pixels plain = shoot();
    EXPECT_EQ(front->renderStats().shadowCasters, 0);

    EXPECT_LT(greenAt(lit, camera, under), greenAt(plain, camera, under) * 3 / 4) << "dark in the shadow";
    EXPECT_NEAR(greenAt(lit, camera, under), greenAt(lit, camera, under + glm::vec3(0.3f, 0, 0.3f)), 6)
        << "the whole patch, not a speck";
    for (glm::vec3 p : {open, farOpen, glm::vec3(3, 0, 2.2f)})
        EXPECT_NEAR(greenAt(lit, camera, p), greenAt(plain, camera, p), 3) << "lit ground stays as it was, at " << p.x
                                                                           << "," << p.z;
    EXPECT_GT(greenAt(plain, camera, under), 150) << "without shadows the ground under the slab is sunlit";
}

// Two maps drawn in turn: a still view shades with the one drawn the frame before (the view's
// drawing need not wait for the new map), and a cut shades at once with the map fitted to where
// the camera now is, so the shadow is right in the cut's first frame.
TEST_F(SdlWindowLightTest, AStillViewShadesWithTheEarlierMapAndACutWithTheFreshOne) {
    SceneObject& eye = world.createObject("Camera");
    const glm::quat look = glm::quatLookAtLH(glm::normalize(glm::vec3(-6, -10, 10)), glm::vec3(0, 1, 0));
    eye.transform().setPosition({8, 10, -10});
    eye.transform().setRotation(look);
    Camera& camera = eye.add<Camera>();
    SceneObject& sunObject = world.createObject("Sun");
    sunObject.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(1, -1, 0)), glm::vec3(0, 0, 1)));
    sunObject.add<Light>().shadows = true;
    box({0, 0, 0}, {200, 1, 200}, {0.3f, 0.8f, 0.3f, 1}, PrimitiveShape::Plane);
    box({0, 3, 0}, {2, 0.3f, 2}, {0.8f, 0.2f, 0.2f, 1});
    box({60, 3, 0}, {2, 0.3f, 2}, {0.8f, 0.2f, 0.2f, 1});
    const SunShadows& maps = front->renderer().sunShadows();
    auto frame = [&] {
        EXPECT_TRUE(front->step([&](float dt) { world.runFrame(dt); }));
        Pixels p = front->window().readBackBuffer();
        front->present();
        return p;
    };

    const Pixels first = frame();
    EXPECT_FALSE(maps.showsEarlierMap()) << "nothing drawn before";
    const Pixels second = frame();
    EXPECT_TRUE(maps.showsEarlierMap());
    EXPECT_EQ(greenAt(second, camera, {3, 0, 0}), greenAt(first, camera, {3, 0, 0})) << "the same shadow";

    eye.transform().setPosition({68, 10, -10});  // a cut to the second slab
    const Pixels cut = frame();
    EXPECT_FALSE(maps.showsEarlierMap());
    EXPECT_LT(greenAt(cut, camera, {63, 0, 0}), greenAt(cut, camera, {57, 0, -3}) * 3 / 4)
        << "the second slab's shadow is there in the cut's first frame";
    frame();
    EXPECT_TRUE(maps.showsEarlierMap()) << "and the next frame takes turns again";
}

TEST_F(SdlWindowLightTest, EveryMeshShaderVariantCompilesAndLinks) {
    for (unsigned features = 0; features < meshVariantCount; ++features) {
        GlProgram program;
        std::string error;
        EXPECT_TRUE(MeshPrograms::build(features, program, error)) << meshVariantName(features) << ": " << error;
        EXPECT_NE(program.id(), 0u) << meshVariantName(features);
    }
}

// The front end lets the driver drop its compiler after each frame that built a program: a
// variant first needed later (a textured mesh here) still builds and draws.
TEST_F(SdlWindowLightTest, AVariantFirstNeededAfterTheCompilerWasReleasedStillDraws) {
    SceneObject& eye = world.createObject("Camera");
    eye.transform().setPosition({0, 8, -8});
    eye.transform().setRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -8, 8)), glm::vec3(0, 1, 0)));
    Camera& camera = eye.add<Camera>();
    box({0, 0, 0}, {60, 1, 60}, {0.3f, 0.8f, 0.3f, 1}, PrimitiveShape::Plane);
    shoot();
    GlProgram::releaseCompiler();  // done by the frame already: nothing to do
    std::string error;
    GlProgram built;
    ASSERT_TRUE(MeshPrograms::build(MeshFog, built, error)) << error;
    GlProgram::releaseCompiler();
    SceneObject& grain = box({0, 0.5f, 0}, {3, 1, 3}, {0.9f, 0.2f, 0.2f, 1});
    grain.get<MeshRenderer>()->material().mainTexture = "stone";
    const Pixels p = shoot();
    const auto* at = p.at(p.width / 2, p.height / 2);
    EXPECT_GT(at[0], at[1] + 40) << "the red textured box is drawn: " << int(at[0]) << "," << int(at[1]);
    EXPECT_GT(greenAt(p, camera, {-10, 0, 5}), 100) << "and the ground around it";
}

}  // namespace
#endif
