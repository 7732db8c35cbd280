// The vehicles' running engine: heard only while the engine runs with its sound switched on,
// higher and louder with speed and throttle, at the player's volume and silent when muted.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/EngineSound.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleTypes.h"

#include <gtest/gtest.h>

#include <utility>

using namespace furrow;
using namespace furrow::sdk;

namespace {

// Builds a tractor with an engine sound in a real world and mixes its audio on a headless backend.
// Tests change a switch, pedal or volume, step whole frames, then read the AudioSource for what
// the sound asked for and the mix peak for what came out. The player's volume hook is static and
// so shared by the whole process: it is taken out while the members are built and put back at
// teardown.
class EngineSoundTest : public ::testing::Test {
protected:
    EngineSoundTest() : world(registry) {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        registerAudioTypes(registry);
        registerVehicleTypes(registry);
        physics.install(world);
        // Two seconds of mono at a constant 0.5: whatever part is playing and at whatever pitch,
        // the mixed peak is half the source's volume.
        audio.clips().add(std::make_shared<AudioClip>("engine_loop", 1, 22050, std::vector<float>(44100, 0.5f)));
        audio.install(world);
        SceneObject& o = world.createObject("Tractor");
        o.add<RigidBody>();
        o.add<BoxCollider>().size = glm::vec3(2, 1.5f, 4);
        vehicle = &o.add<VehicleController>();
        source = &o.add<AudioSource>();
        source->clip = "engine_loop";
        engine = &o.add<EngineSound>();
        // One frame lets the components act, so a test can expect the engine to be heard from its
        // first line.
        frames(1);
    }
    // The world is emptied while the audio and physics it was installed with still exist; members
    // are destroyed in reverse order, so both would otherwise go before it.
    ~EngineSoundTest() override {
        world.clear();
        audio.uninstall();
        EngineSound::playerVolume = gameVolumeHook;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(1.f / 60);
    }
    // Needs the headless backend the fixture creates in Mix mode; with another backend the
    // reference cast throws std::bad_cast.
    float peak() { return dynamic_cast<HeadlessAudioBackend&>(audio.backend()).lastPeak(); }

    // The game may have hooked the player's stored volume in (when its types were registered by an
    // earlier test in this process): these tests are about the engine sound alone.
    decltype(EngineSound::playerVolume) gameVolumeHook = std::exchange(EngineSound::playerVolume, nullptr);
    TypeRegistry registry;
    World world;
    PhysicsSystem physics;
    AudioSystem audio{std::make_unique<HeadlessAudioBackend>(HeadlessAudioBackend::Output::Mix)};
    VehicleController* vehicle = nullptr;
    AudioSource* source = nullptr;
    EngineSound* engine = nullptr;
};

TEST_F(EngineSoundTest, PlaysWhileTheEngineRunsWithItsSoundOn) {
    EXPECT_TRUE(source->isPlaying()) << "a running engine is heard";
    EXPECT_NEAR(source->pitch, engine->idlePitch, 1e-3);
    EXPECT_NEAR(source->volume, engine->idleVolume, 1e-3);
    EXPECT_TRUE(source->loop);

    struct Case { bool running, sound, enabled, heard; };
    // Each switch is turned off alone, then all are on again, which also proves that the sound
    // comes back. Every case sets all three, so nothing carries over from the one before.
    for (const Case c : {Case{false, true, true, false}, Case{true, false, true, false},
                         Case{true, true, false, false}, Case{true, true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << "running " << c.running << " sound " << c.sound << " enabled " << c.enabled);
        vehicle->setEngineRunning(c.running);
        vehicle->setEngineSound(c.sound);
        vehicle->setEnabled(c.enabled);
        frames(2);
        EXPECT_EQ(source->isPlaying(), c.heard);
        // With the 0.5 clip, passing 0.1 takes a source volume above 0.2.
        EXPECT_EQ(peak() > 0.1f, c.heard) << peak();
    }
}

TEST_F(EngineSoundTest, PitchAndVolumeRiseWithSpeedAndThrottle) {
    vehicle->setHeldInput(1, 0, 0);
    // A sixth of a second: the tractor has hardly moved, so the rise comes mainly from the pedal.
    frames(10);
    const float early = source->pitch;
    EXPECT_GT(early, engine->idlePitch) << "the throttle alone raises it";
    frames(60 * 12);  // up to top speed
    EXPECT_NEAR(vehicle->speed(), vehicle->maxSpeed, 1);
    EXPECT_GT(source->pitch, early);
    EXPECT_NEAR(source->pitch, engine->fullPitch, 0.05f);
    EXPECT_NEAR(source->volume, engine->fullVolume, 0.02f);
    vehicle->clearHeldInput();
    frames(60 * 15);  // rolled to a stop, foot off
    EXPECT_NEAR(source->pitch, engine->idlePitch, 0.02f);
}

TEST_F(EngineSoundTest, FollowsThePlayersVolumeAndTheMute) {
    engine->volumeScale = 0.5f;
    frames(2);
    EXPECT_NEAR(source->volume, engine->idleVolume * 0.5f, 1e-3);
    // Clip 0.5 times idle volume times scale 0.5: a quarter of the idle volume.
    EXPECT_NEAR(peak(), 0.5f * engine->idleVolume * 0.5f, 0.01f);
    audio.setGlobalVolume(0);  // sound off
    frames(2);
    EXPECT_FLOAT_EQ(peak(), 0);
}

}  // namespace
