// A distant object draws its simple version: the switch by distance to the main camera, the
// hysteresis at the boundary, and renderers the game had switched off staying off.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <string>

using namespace furrow;

namespace {

class LevelOfDetailTest : public ::testing::Test {
protected:
    LevelOfDetailTest() : world(registry) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
        SceneObject& root = world.createObject("Tractor");
        SceneObject& detailed = world.createObject("Body", &root);
        body = &world.createObject("Chassis", &detailed).add<MeshRenderer>();
        wheel = &world.createObject("Wheel", &detailed).add<MeshRenderer>();
        marker = &world.createObject("Marker", &detailed).add<MeshRenderer>();
        marker->setEnabled(false);  // the game shows it only now and then
        far = &world.createObject("Far", &root).add<MeshRenderer>();
        lod = &root.add<LevelOfDetail>();
        lod->detail = &detailed;
        lod->lowDetail = &far->object();
        lod->distance = 60;
        lod->hysteresis = 6;
        eye = &world.createObject("Camera").add<Camera>();
    }
    ~LevelOfDetailTest() override { world.clear(); }

    // The camera `d` metres away, then long enough for a check.
    void cameraAt(float d) {
        eye->object().transform().setPosition({0, 0, -d});
        for (int i = 0; i < 20; ++i) world.runFrame(1.f / 60);
    }
    void expectDrawn(bool detailed) {
        EXPECT_EQ(lod->isFar(), !detailed);
        EXPECT_EQ(body->enabled(), detailed);
        EXPECT_EQ(wheel->enabled(), detailed);
        EXPECT_EQ(far->enabled(), !detailed);
        EXPECT_FALSE(marker->enabled()) << "what the game switched off stays off";
    }

    TypeRegistry registry;
    World world;
    MeshRenderer *body = nullptr, *wheel = nullptr, *marker = nullptr, *far = nullptr;
    LevelOfDetail* lod = nullptr;
    Camera* eye = nullptr;
};

TEST_F(LevelOfDetailTest, SwitchesByDistanceWithHysteresis) {
    // Out past the boundary, back inside it but within the hysteresis, then in, and so on.
    const struct {
        float distance;
        bool detailed;
    } walk[] = {{10, true}, {59, true}, {61, false}, {200, false}, {57, false}, {54.5f, false},
                {53.5f, true}, {58, true}, {60.5f, false}, {5, true}};
    for (const auto& step : walk) {
        SCOPED_TRACE("camera at " + std::to_string(step.distance) + " m");
        cameraAt(step.distance);
        expectDrawn(step.detailed);
    }
}

TEST_F(LevelOfDetailTest, StartsFarWithoutShowingTheDetailAndFollowsANewCamera) {
    far->setEnabled(true);  // as a scene may leave it
    eye->object().transform().setPosition({0, 0, -100});
    world.runFrame(1.f / 60);
    expectDrawn(false);
    // The camera goes away; another, near, takes over.
    world.destroy(eye->object());
    eye = &world.createObject("Other").add<Camera>();
    cameraAt(20);
    expectDrawn(true);
}

TEST_F(LevelOfDetailTest, ChecksOnlyEveryInterval) {
    lod->checkInterval = 0.5f;
    cameraAt(10);
    eye->object().transform().setPosition({0, 0, -100});
    world.runFrame(0.1f);
    EXPECT_FALSE(lod->isFar()) << "not looked at yet";
    for (int i = 0; i < 5; ++i) world.runFrame(0.1f);
    EXPECT_TRUE(lod->isFar());
}

}  // namespace
