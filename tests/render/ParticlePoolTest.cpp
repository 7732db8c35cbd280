// Particle effects are pooled: the store is sized once when the effect becomes live, and emitting,
// dying out, switching off and on again or a driver changing the rate never grow it again.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

using namespace furrow;

namespace {

class ParticlePoolTest : public ::testing::Test {
protected:
    ParticlePoolTest() : world(registry) {
        registerCoreTypes(registry);
        registerRenderTypes(registry);
        SceneObject& o = world.createObject("Exhaust");
        o.setActive(false);
        fx = &o.add<ParticleEffect>();
        fx->maxParticles = 40;
        fx->lifetime = 0.5f;
        fx->emissionRate = 0;
        o.setActive(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.f / 60);
    }
    TypeRegistry registry;
    World world;
    ParticleEffect* fx = nullptr;
};

TEST_F(ParticlePoolTest, EmittingAtAnyRateAndSwitchingOffAndOnReusesTheStore) {
    ASSERT_GE(fx->particles().capacity(), 40u) << "sized when it became live";
    const auto* store = fx->particles().data();
    for (int cycle = 0; cycle < 5; ++cycle) {
        // A driver pushing the rate past what the store holds: the cap holds instead.
        for (float rate : {0.f, 20.f, 200.f, 5.f}) {
            fx->emissionRate = rate;
            frames(20);
            EXPECT_LE(fx->particleCount(), 40);
        }
        fx->object().setActive(false);
        EXPECT_EQ(fx->particleCount(), 0);
        fx->object().setActive(true);
    }
    EXPECT_EQ(fx->particles().data(), store);
    EXPECT_EQ(fx->poolGrowths(), 0);

    fx->maxParticles = 80;  // a live change of the cap is the one thing that grows it
    fx->emissionRate = 400;
    frames(10);
    EXPECT_EQ(fx->poolGrowths(), 1);
    EXPECT_GT(fx->particleCount(), 40);
}

TEST_F(ParticlePoolTest, EachParticleKeepsTheLookItWasEmittedWithAndGrows) {
    fx->emissionRate = 60;
    fx->startSize = 0.2f;
    fx->growth = 1;
    fx->color = {0.6f, 0.6f, 0.6f, 0.5f};
    frames(6);  // 0.1 s
    fx->startSize = 0.5f;
    fx->color = {0.1f, 0.1f, 0.1f, 0.8f};
    frames(1);
    const auto& ps = fx->particles();
    ASSERT_GE(ps.size(), 6u);
    EXPECT_EQ(ps.front().color, (Color{0.6f, 0.6f, 0.6f, 0.5f})) << "the first ones stay pale";
    EXPECT_NEAR(ps.front().size, 0.2f + 0.1f, 0.02f) << "and grew for their age";
    EXPECT_EQ(ps.back().color, (Color{0.1f, 0.1f, 0.1f, 0.8f}));
    EXPECT_NEAR(ps.back().size, 0.5f, 0.02f);
}

}  // namespace
