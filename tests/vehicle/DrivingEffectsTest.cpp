// The driving effects follow their cause: dust behind the wheels grows with speed on soil and is
// not raised at rest, on a road or on open grass; the exhaust smokes more, darker and bigger as
// the throttle opens, and not at all with the engine off.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderTypes.h"
#include "sdk/vehicle/ExhaustSmoke.h"
#include "sdk/vehicle/GroundSurface.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleTypes.h"
#include "sdk/vehicle/WheelDust.h"

#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::sdk;

namespace {

// A tractor at the origin facing +z with dust behind both rear wheels and an exhaust; ahead of
// it a soil field (z 20..60) and then a road (z 60..120), each a trigger volume with its surface.
class DrivingEffectsTest : public ::testing::Test {
protected:
    DrivingEffectsTest() : world(registry) {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        registerRenderTypes(registry);
        registerVehicleTypes(registry);
        physics.install(world);
        ground("Field", 40, 1);
        ground("Road", 90, 0);
        SceneObject& o = world.createObject("Tractor");
        o.add<RigidBody>();
        o.add<BoxCollider>().size = glm::vec3(2, 1.5f, 4);
        tractor = &o.add<VehicleController>();
        dust = &o.add<WheelDust>();
        for (float x : {-1.f, 1.f}) {
            SceneObject& d = world.createObject(x < 0 ? "DustL" : "DustR", &o);
            d.transform().setLocalPosition({x, 0.15f, -2});
            auto& fx = d.add<ParticleEffect>();
            fx.emissionRate = 0;
            fx.maxParticles = 200;
            dust->emitters.push_back(&fx);
        }
        SceneObject& e = world.createObject("Exhaust", &o);
        exhaust = &e.add<ParticleEffect>();
        exhaust->emissionRate = 0;
        smoke = &e.add<ExhaustSmoke>();
        frames(1);
    }
    ~DrivingEffectsTest() override { world.clear(); }

    void ground(const char* name, float z, float dustiness) {
        SceneObject& g = world.createObject(name);
        g.transform().setLocalPosition({0, 0, z});
        auto& box = g.add<BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(20, 2, name[0] == 'F' ? 40 : 60);
        g.add<GroundSurface>().dust = dustiness;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.f / 60);
    }
    // Drives at full throttle until the tractor's front is past `z`.
    void driveTo(float z) {
        tractor->setHeldInput(1, 0, 0);
        for (int i = 0; i < 60 * 30 && tractor->object().transform().position().z < z; ++i) frames(1);
    }
    void place(float z) {
        tractor->object().transform().setLocalPosition({0, 0, z});
        frames(2);
    }
    ParticleEffect& dustL() { return *dust->emitters[0].get(); }

    TypeRegistry registry;
    World world;
    PhysicsSystem physics;
    VehicleController* tractor = nullptr;
    WheelDust* dust = nullptr;
    ParticleEffect* exhaust = nullptr;
    ExhaustSmoke* smoke = nullptr;
};

TEST_F(DrivingEffectsTest, DustRisesWithSpeedOnSoilOnlyAndNeverAtRest) {
    frames(30);
    EXPECT_EQ(dust->groundDust(), 0) << "open grass";
    place(30);  // standing in the field
    frames(30);
    EXPECT_EQ(dust->groundDust(), 1);
    EXPECT_EQ(dust->currentRate(), 0);
    EXPECT_EQ(dustL().particleCount(), 0) << "no dust at rest";

    tractor->setHeldInput(1, 0, 0);
    frames(30);
    const float slow = dustL().emissionRate;
    EXPECT_GT(slow, 0);
    frames(30);
    const float faster = dustL().emissionRate;
    EXPECT_GT(faster, slow) << "more with speed";
    EXPECT_NEAR(faster, dust->ratePerKmh * tractor->speed(), 0.5f);
    EXPECT_GT(dustL().particleCount(), 5);
    EXPECT_EQ(dust->emitters[1]->emissionRate, faster) << "both wheels";

    driveTo(75);  // well onto the road, still at speed
    EXPECT_GT(tractor->speed(), 20);
    EXPECT_EQ(dust->groundDust(), 0);
    EXPECT_EQ(dustL().emissionRate, 0) << "none on the road";
    frames(90);
    EXPECT_EQ(dustL().particleCount(), 0) << "what was raised on the field has settled";
}

TEST_F(DrivingEffectsTest, LeavingAFieldBackOntoGrassStopsTheDust) {
    place(30);
    tractor->setHeldInput(0, 1, 0);  // reverse out of the field's back edge
    for (int i = 0; i < 60 * 20 && tractor->object().transform().position().z > 12; ++i) frames(1);
    EXPECT_EQ(dust->groundDust(), 0) << "the field was left: open ground again";
    EXPECT_EQ(dustL().emissionRate, 0);
}

TEST_F(DrivingEffectsTest, ExhaustFollowsTheThrottle) {
    struct Step {
        float throttle;
        const char* what;
    };
    float lastRate = -1, lastShade = 2, lastSize = 0;
    for (const Step& s : {Step{0, "idle"}, Step{0.5f, "half throttle"}, Step{1, "full throttle"}}) {
        place(0);  // standing: accelerating whenever the pedal is down
        tractor->setHeldInput(s.throttle, 0, 0);
        frames(30);  // the smoke has followed the pedal
        EXPECT_TRUE(exhaust->isPlaying()) << s.what;
        EXPECT_GT(exhaust->emissionRate, lastRate) << s.what << ": more smoke";
        EXPECT_LT(exhaust->color.r, lastShade) << s.what << ": darker";
        EXPECT_GT(exhaust->startSize, lastSize) << s.what << ": bigger puffs";
        lastRate = exhaust->emissionRate;
        lastShade = exhaust->color.r;
        lastSize = exhaust->startSize;
    }
    EXPECT_NEAR(lastRate, smoke->fullRate, 1) << "full throttle reaches the full rate";

    tractor->stopEngine();
    frames(1);
    EXPECT_FALSE(exhaust->isPlaying()) << "no smoke with the engine off";
    frames(120);
    EXPECT_EQ(exhaust->particleCount(), 0);
    tractor->startEngine();
    tractor->setHeldInput(0, 0, 0);
    frames(30);
    EXPECT_NEAR(exhaust->emissionRate, smoke->idleRate, 0.5f) << "idling again";
}

}  // namespace
