// Particle effects, cameras and lights: what the front end reads each frame.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

using namespace furrow;

namespace {

// Runs particle effects, cameras, lights and mesh filters inside a real World and reads back what
// a front end would draw. Types are registered in the constructor, before a test creates objects.
// Tests set up the scene, step it with frames at a fixed sixtieth of a second where time matters,
// then compare with counts and positions worked out by hand. Effects are configured while their
// object is inactive, so that switching it on is the moment they start with the final settings.
class SceneViewTest : public ::testing::Test {
protected:
    SceneViewTest() : world(registry) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.f / 60);
    }
    TypeRegistry registry;
    World world;
};

TEST_F(SceneViewTest, ParticlesEmitWhilePlayingAndDieOutAfterStop) {
    SceneObject& o = world.createObject("Dust");
    o.setActive(false);
    auto& dust = o.add<ParticleEffect>();
    dust.emissionRate = 30;
    dust.lifetime = 0.5f;
    dust.playOnCreate = false;
    o.setActive(true);
    // Half a second passes with no particle, as playOnCreate was turned off before the object
    // became active.
    frames(30);
    EXPECT_FALSE(dust.isPlaying());
    EXPECT_EQ(dust.particleCount(), 0);

    dust.play();
    frames(60);  // 1 s: a steady state of rate x lifetime particles
    EXPECT_TRUE(dust.isPlaying());
    // 30 a second living 0.5 s gives 15 at once; the margin of 1 covers births and deaths that
    // fall on a frame's edge.
    EXPECT_NEAR(dust.particleCount(), 15, 1);
    float highest = 0;
    for (const auto& p : dust.particles()) {
        EXPECT_GE(p.position.y, 0.f) << "emitted upwards";
        highest = std::max(highest, p.position.y);
    }
    // Particles that never left the ground would pass the check in the loop, so one must have
    // climbed.
    EXPECT_GT(highest, 0.5f);

    dust.stop();
    EXPECT_FALSE(dust.isPlaying());
    EXPECT_TRUE(dust.isAlive()) << "the particles already out live on";
    // 31 frames are about 0.517 s, just past the 0.5 s lifetime of the last particle emitted.
    frames(31);
    EXPECT_EQ(dust.particleCount(), 0);
    EXPECT_FALSE(dust.isAlive());
}

TEST_F(SceneViewTest, AOneCycleEffectStopsItselfAndPlayOnCreateStartsIt) {
    SceneObject& o = world.createObject("Burst");
    o.setActive(false);
    auto& burst = o.add<ParticleEffect>();
    burst.loop = false;
    burst.duration = 0.25f;
    burst.burst = 10;
    burst.emissionRate = 40;
    // Longer than the half second run below, so no particle dies before the count: 10 from the
    // burst and 0.25 x 40 = 10 from the rate make 20.
    burst.lifetime = 2;
    o.setActive(true);
    EXPECT_TRUE(burst.isPlaying());
    // No frame has run yet, so the burst came out during activation itself.
    EXPECT_EQ(burst.particleCount(), 10);
    frames(30);
    EXPECT_FALSE(burst.isPlaying());
    EXPECT_EQ(burst.particleCount(), 20) << "the burst and 0.25 s at 40 a second";

    world.time().setScale(0);
    // More than 3 s of frames against a lifetime of 2 s; only the zero time scale keeps the
    // particles alive.
    frames(200);
    EXPECT_EQ(burst.particleCount(), 20) << "particles run in game time";

    o.setActive(false);
    // Switching off empties the effect at once, without waiting for a frame.
    EXPECT_EQ(burst.particleCount(), 0);
}

TEST_F(SceneViewTest, CamerasProjectWhatTheyFaceAndTheMainOneIsTheLowestDepthScreenCamera) {
    SceneObject& eye = world.createObject("Eye");
    eye.transform().setPosition({0, 2, -10});
    auto& cam = eye.add<Camera>();
    cam.depth = 1;
    SceneObject& map = world.createObject("MiniMap");
    map.transform().setPosition({0, 50, 0});
    map.transform().setEulerAngles({90, 0, 0});  // looking down
    auto& top = map.add<Camera>();
    top.target = CameraTarget::MiniMap;
    top.orthographic = true;
    top.orthographicSize = 20;
    // Lower than the other camera's depth, so it is drawn first, yet its target keeps it from
    // being the main camera.
    top.depth = -1;

    EXPECT_EQ(Camera::main(world), &cam);
    EXPECT_EQ(Camera::inDrawOrder(world), (std::vector<Camera*>{&top, &cam}));

    // The result holds x and y as fractions of the view, with 0.5 in the middle, and the distance
    // ahead in z. The eye is at z = -10 and looks along +Z, so this point is 10 away.
    const glm::vec3 ahead = cam.worldToViewport({0, 2, 0}, 16.f / 9);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4);
    EXPECT_NEAR(ahead.z, 10.f, 1e-3);
    EXPECT_GT(cam.worldToViewport({3, 2, 0}, 16.f / 9).x, 0.5f) << "+X is to the right";
    EXPECT_GT(cam.worldToViewport({0, 4, 0}, 16.f / 9).y, 0.5f) << "+Y is up";

    // The mini-map camera sees the ground below it; a point 10 m ahead (+Z) is 10/20 of half the view up.
    const glm::vec3 ground = top.worldToViewport({0, 0, 10}, 1);
    EXPECT_NEAR(ground.x, 0.5f, 1e-4);
    // 0.5 for the centre plus half of the upper half, 0.25.
    EXPECT_NEAR(ground.y, 0.75f, 1e-4);
    EXPECT_NEAR(ground.z, 50.f, 1e-3);

    cam.setEnabled(false);
    // A disabled camera no longer counts, which leaves only the mini-map one.
    EXPECT_EQ(Camera::main(world), nullptr) << "the mini-map camera never becomes the main one";
}

TEST_F(SceneViewTest, TheSunIsTheFirstDirectionalLightAndShinesAlongItsForward) {
    // Created ahead of the sun, so taking simply the first light would pick the wrong one.
    world.createObject("Lamp").add<Light>().type = LightType::Point;
    SceneObject& sunObject = world.createObject("Sun");
    sunObject.transform().setEulerAngles({90, 0, 0});
    auto& sun = sunObject.add<Light>();
    // Its type was never set, so this also relies on a new light being directional.
    EXPECT_EQ(Light::sun(world), &sun);
    EXPECT_EQ(Light::all(world).size(), 2u);
    EXPECT_NEAR(sun.direction().y, -1.f, 1e-5) << "pitched 90 degrees, it shines straight down";
}

TEST_F(SceneViewTest, AMeshFilterDrawsItsShapeUntilItWritesAMeshOfItsOwn) {
    auto& filter = world.createObject("Trail").add<MeshFilter>();
    EXPECT_EQ(filter.mesh(), nullptr);
    filter.shape = PrimitiveShape::Plane;
    EXPECT_EQ(filter.mesh(), Mesh::primitive(PrimitiveShape::Plane).get());
    Mesh& own = filter.customMesh();
    // The shape is still Plane here; the filter's own mesh goes before it.
    EXPECT_EQ(filter.mesh(), &own);
    EXPECT_EQ(own.name(), "Trail");
}

}  // namespace
