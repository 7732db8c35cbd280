// Driving: speed caps, holding still, the driver-control and engine switches, reversing, walls,
// steering, nitro, the on-screen controls and the driving camera.
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Camera.h"
#include "sdk/vehicle/DrivingButton.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/NitroReserve.h"
#include "sdk/vehicle/SteeringWheelControl.h"
#include "sdk/vehicle/TiltControl.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"
#include "sdk/vehicle/VehicleTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

using namespace furrow;
using namespace furrow::sdk;

namespace {

// Drives a tractor through whole frames of a real world with physics, a vehicle manager and, where
// a test adds them, on-screen controls or a driving camera. Input goes in as held input, device
// input or touch controls, and the results are read from the controller, the body and the
// transforms. Input stays in force until it is replaced, so a test sets it once and then lets time
// pass. The tractor starts at the origin facing +z, which is why many expectations are written in
// plain world axes.
class VehicleTest : public ::testing::Test {
protected:
    VehicleTest() : world(registry) {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        registerVehicleTypes(registry);
        registerRenderTypes(registry);
        physics.install(world);
        manager = &world.createObject("Vehicles").add<VehicleManager>();
        SceneObject& o = world.createObject("Tractor");
        o.setTag("Player");
        body = &o.add<RigidBody>();
        o.add<BoxCollider>().size = glm::vec3(2, 1.5f, 4);
        tractor = &o.add<VehicleController>();
        world.runFrame(frame);  // first frame: the controller starts taking physics steps
    }
    // Clears the world while the physics still exists: the physics is declared after the world and
    // so is destroyed before it.
    ~VehicleTest() override { world.clear(); }

    // Runs `seconds` of frames, calling `each` after every one.
    template <class F>
    void drive(float seconds, F each) {
        // Adding 0.5 rounds to the nearest frame. 0.25 s is 15 frames, but float error could give
        // 14.99, which the cast alone would cut to 14.
        const int frames = static_cast<int>(seconds / frame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            world.runFrame(frame);
            each();
        }
    }
    void drive(float seconds) {
        drive(seconds, [] {});
    }
    glm::vec3 position() const { return tractor->object().transform().position(); }

    // Shared by the constructor and drive(), so the seconds in the tests match the time the world
    // is stepped.
    static constexpr float frame = 1.f / 60;
    TypeRegistry registry;
    World world;
    PhysicsSystem physics;
    VehicleManager* manager = nullptr;
    RigidBody* body = nullptr;
    VehicleController* tractor = nullptr;
};

// Looks types and fields up by their text, as a console would, so a C++ rename that changes a
// registered name fails here even though everything still compiles.
TEST_F(VehicleTest, ConsoleNamesAreRegistered) {
    const std::pair<const char*, const char*> names[] = {
        {"VehicleController", "speed"},        {"VehicleController", "maxSpeed"},
        {"VehicleController", "engineRunning"}, {"VehicleController", "canControl"},
        {"VehicleController", "enabled"},      {"VehicleManager", "controlMode"},
        {"VehicleManager", "activePlayerVehicle"}, {"RigidBody", "isKinematic"},
        {"RigidBody", "velocity"},             {"Collider", "isTrigger"},
        {"BoxCollider", "enabled"},            {"BoxCollider", "center"},
        {"BoxCollider", "size"},               {"SphereCollider", "center"},
        {"SphereCollider", "radius"},          {"DrivingCamera", "fieldOfView"},
    };
    for (auto [type, field] : names) {
        const ClassInfo* info = registry.find(type);
        // Must be an assert: the next line dereferences info.
        ASSERT_NE(info, nullptr) << type;
        EXPECT_NE(registry.findField(*info, field), nullptr) << type << "." << field;
    }
    const EnumInfo* mode = registry.findEnum("MobileControlMode");
    ASSERT_NE(mode, nullptr);
    // Ties each number to its name, so reordering the modes shows up here as well as renaming
    // them.
    EXPECT_EQ(mode->format(0), "TouchButtons");
    EXPECT_EQ(mode->format(1), "Tilt");
    EXPECT_EQ(mode->format(2), "SteeringWheel");
}

TEST_F(VehicleTest, FullThrottleReachesTheCapAndNeverPassesIt) {
    for (float cap : {20.f, 30.f}) {
        // Back to the origin and to rest, so the second cap is also reached from a standstill and
        // not from the first cap's 20 km/h.
        tractor->object().transform().setPosition(glm::vec3(0));
        body->velocity = glm::vec3(0);
        tractor->maxSpeed = cap;
        tractor->setHeldInput(1, 0, 0);
        float highest = 0;
        drive(15, [&] { highest = std::max(highest, tractor->speed()); });
        // The peak over all frames, not the final speed, is what shows that the cap was not
        // overshot on the way.
        EXPECT_LE(highest, cap + 1e-3f) << "cap " << cap;
        EXPECT_NEAR(tractor->speed(), cap, 1e-3f) << "cap " << cap;
        // km/h of the body's own velocity, and the ground it covers.
        EXPECT_NEAR(tractor->speed(), glm::length(body->velocity) * 3.6f, 1e-3f);
        const float z = position().z;
        drive(1);
        // 30 km/h is 8.33 m/s, so the tractor must cover 8.33 m, within a centimetre; at 20 km/h
        // it is 5.56 m.
        EXPECT_NEAR(position().z - z, cap / 3.6f, 0.01f) << "one second at the cap";
    }
}

TEST_F(VehicleTest, LoweredCapBrakesDownToIt) {
    tractor->maxSpeed = 30;
    tractor->setHeldInput(1, 0, 0);
    drive(15);
    // The throttle stays fully down, so the loss of speed comes from the lowered cap and not from
    // a lifted foot.
    tractor->setMaxSpeed(20);
    drive(3);
    EXPECT_NEAR(tractor->speed(), 20, 1e-3f);
}

TEST_F(VehicleTest, KinematicBodyHoldsTheVehicleExactlyWhereItIsEvenOnTheGas) {
    // Half steering as well as gas, so that both the position and the heading are changing when
    // the hold begins.
    tractor->setHeldInput(1, 0, 0.5f);
    drive(3);
    ASSERT_GT(tractor->speed(), 5);
    body->isKinematic = true;  // as the game does when it holds the player
    drive(2.f / 60);           // the step that sees the flag
    const glm::vec3 held = position();
    const glm::quat heading = tractor->object().transform().rotation();
    // Exact comparison on purpose: even a tiny drift per frame would add up over a long hold. A
    // failed ASSERT inside the lambda leaves only the lambda, so the remaining frames still run.
    drive(5, [&] {
        ASSERT_EQ(position(), held);
        ASSERT_EQ(tractor->object().transform().rotation(), heading);
    });
    EXPECT_EQ(body->velocity, glm::vec3(0));
    EXPECT_EQ(tractor->speed(), 0);

    body->isKinematic = false;
    // No new input is given: the gas held since the start takes effect again, from zero speed
    // because the hold cleared the velocity.
    drive(1);
    EXPECT_GT(tractor->speed(), 5) << "drives on from a standstill once released";
}

TEST_F(VehicleTest, WithoutDriverControlOrEngineTheThrottleIsIgnored) {
    struct Case {
        const char* name;
        bool canControl, engine;
    };
    // Each case takes away one of the two conditions and keeps the other, so each is shown to
    // block the throttle by itself. The gas is held from here to the end of the case.
    for (Case c : {Case{"driver control off", false, true}, Case{"engine off", true, false}}) {
        tractor->object().transform().setPosition(glm::vec3(0));
        body->velocity = glm::vec3(0);
        tractor->canControl = c.canControl;
        tractor->setEngineRunning(c.engine);
        tractor->setHeldInput(1, 0, 0);
        drive(2);
        // Exactly the origin: a blocked throttle may not let the vehicle creep at all.
        EXPECT_EQ(position(), glm::vec3(0)) << c.name;

        // Moving when it happens: it rolls to a stop.
        tractor->canControl = true;
        // Both conditions are restored to get the vehicle rolling on the gas that is still held,
        // before one is taken away at speed.
        tractor->startEngine();
        drive(3);
        ASSERT_GT(tractor->speed(), 10) << c.name;
        tractor->canControl = c.canControl;
        tractor->setEngineRunning(c.engine);
        float previous = tractor->speed();
        drive(10, [&] {
            // Speed may not rise in any frame; the small margin allows for float rounding.
            EXPECT_LE(tractor->speed(), previous + 1e-4f) << c.name;
            previous = tractor->speed();
        });
        EXPECT_EQ(tractor->speed(), 0) << c.name;
        tractor->canControl = true;
        tractor->startEngine();
    }
}

// One pedal does both jobs: the brake input slows the vehicle to zero and, still held, drives it
// backwards. The signed speed is followed because speed() reads positive in both directions and
// would rise again after the stop.
TEST_F(VehicleTest, BrakeStopsThenReverses) {
    tractor->setHeldInput(1, 0, 0);
    drive(3);
    const float z = position().z;
    tractor->setHeldInput(0, 1, 0);
    float previous = tractor->signedSpeed();
    drive(8, [&] {
        EXPECT_LE(tractor->signedSpeed(), previous + 1e-4f);
        previous = tractor->signedSpeed();
    });
    EXPECT_NEAR(tractor->signedSpeed(), -tractor->maxReverseSpeed, 1e-3f);
    EXPECT_NEAR(tractor->speed(), tractor->maxReverseSpeed, 1e-3f) << "speed reads without sign";
    // Reversing has more than made up for the distance rolled while braking.
    EXPECT_LT(position().z, z);
}

TEST_F(VehicleTest, SolidWallStopsTheVehicle) {
    SceneObject& wall = world.createObject("Wall");
    wall.transform().setPosition(glm::vec3(0, 0, 20));
    wall.add<BoxCollider>().size = glm::vec3(20, 3, 1);
    tractor->setHeldInput(1, 0, 0);
    drive(10);
    // The wall is 1 m thick around z = 20, so its near face is at 19.5. The collider is 4 m long,
    // putting the nose 2 m ahead of the origin, which must therefore stop at about 17.5. The
    // contact slop is the overlap the physics tolerates.
    EXPECT_LE(position().z + 2, 19.5f + physics.settings().contactSlop) << "the nose stays at the wall";
    EXPECT_LT(tractor->speed(), 1.f);
}

TEST_F(VehicleTest, SteeringTurnsWithSpeedOnly) {
    tractor->setHeldInput(0, 0, 1);
    drive(1);
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(tractor->object().transform().rotation(), glm::quat(1, 0, 0, 0)) << "a standing vehicle does not turn";
    tractor->setHeldInput(1, 0, 1);
    drive(3);
    EXPECT_GT(tractor->object().transform().forward().x, 0.5f) << "steering right turns towards +x";
    EXPECT_GT(position().x, 1.f);
}

// The cap is reached before the boost starts, so any speed above 30 comes from the nitro alone.
TEST_F(VehicleTest, NitroBurnsForMoreSpeedAndRefills) {
    NitroReserve& nitro = tractor->object().add<NitroReserve>();
    tractor->maxSpeed = 30;
    tractor->setHeldInput(1, 0, 0);
    drive(12);
    ASSERT_NEAR(tractor->speed(), 30, 1e-3f);
    // The device input carries no throttle, only the boost. It is kept apart from the held input,
    // which goes on pressing the gas.
    manager->applyDeviceInput(0, 0, 0, true);
    float highest = 0;
    drive(3, [&] { highest = std::max(highest, tractor->speed()); });
    // The boost raises the cap by speedBoost: at least half of it must be gained within 3 s, and
    // no more than the whole.
    EXPECT_GT(highest, 30 + nitro.speedBoost * 0.5f);
    EXPECT_LE(highest, 30 + nitro.speedBoost + 1e-3f);
    EXPECT_NEAR(nitro.reserve, NitroReserve::full - 3 * nitro.burnPerSecond, 1.f);

    // Emptied by hand with the boost still pressed; it also gives the refill check below a start
    // at zero.
    nitro.reserve = 0;
    drive(0.2f);
    EXPECT_FALSE(tractor->isBoosting()) << "an empty tank gives nothing";
    manager->applyDeviceInput(0, 0, 0, false);
    drive(2);
    // Two seconds at the refill rate, counted once the boost has been let go.
    EXPECT_NEAR(nitro.reserve, 2 * nitro.refillPerSecond, 0.5f);
    EXPECT_NEAR(tractor->speed(), 30, 1e-3f) << "back to the cap";
}

// ---------------------------------------------------------------- controls

TEST_F(VehicleTest, ManagerAdoptsTheVehicleAndPassesDeviceInputToTheActiveOne) {
    EXPECT_EQ(VehicleManager::instance(), manager);
    EXPECT_EQ(manager->vehicle(), tractor);

    SceneObject& other = world.createObject("Harvester");
    other.add<RigidBody>();
    auto& harvester = other.add<VehicleController>();
    EXPECT_EQ(manager->vehicle(), tractor) << "the first one stays active";

    // The free function is given no manager, yet its input must arrive at the vehicle this one has
    // active.
    applyDeviceInput(1, 0, -0.5f, false);
    EXPECT_EQ(tractor->input(InputSource::Device).throttle, 1);
    manager->setActivePlayerVehicle(&harvester);
    // Without this the tractor would keep the full throttle it was last sent and drive on with
    // nobody at the controls.
    EXPECT_EQ(tractor->input(InputSource::Device).throttle, 0) << "the old vehicle lets go";
    applyDeviceInput(0.5f, 0, 0, false);
    EXPECT_EQ(harvester.input(InputSource::Device).throttle, 0.5f);
}

TEST_F(VehicleTest, GasPedalDrivesAndReleasingLetsTheVehicleRoll) {
    DrivingButton& gas = world.createObject("Gas").add<DrivingButton>();
    // With sensitivity 0 there is no ramp: the input is 1 as soon as the button is pressed, before
    // another frame runs.
    gas.sensitivity = 0;
    world.runFrame(frame);
    gas.press();
    EXPECT_TRUE(gas.pressed);
    EXPECT_EQ(gas.input, 1);
    drive(3);
    const float fast = tractor->speed();
    EXPECT_GT(fast, 20);
    gas.release();
    drive(1);
    EXPECT_LT(tractor->speed(), fast);
    EXPECT_GT(tractor->speed(), 0) << "rolls on for a while";
}

// All three controls are turned or pressed at the same time, so the steering value shows which one
// the current mode listens to.
TEST_F(VehicleTest, EachControlModeSteersWithItsOwnControl) {
    SceneObject& hud = world.createObject("Hud");
    auto& right = hud.add<DrivingButton>();
    right.role = DrivingButtonRole::Right;
    right.sensitivity = 0;
    auto& wheel = hud.add<SteeringWheelControl>();
    auto& tilt = hud.add<TiltControl>();
    world.runFrame(frame);

    right.press();
    wheel.press();
    wheel.setValue(-wheel.maxAngle / 2);
    tilt.setValue(-0.3f);  // beyond the dead zone by 0.25, times 2
    // Bound once and read again after each switch, so it relies on input() returning a reference
    // to the live values; a copy would keep its first value.
    const float& steer = tractor->input(InputSource::Touch).steer;
    manager->setControlMode(MobileControlMode::TouchButtons);
    EXPECT_EQ(steer, 1);
    manager->setControlMode(MobileControlMode::SteeringWheel);
    // Half the wheel's maximum angle, to the left, gives half steering.
    EXPECT_EQ(steer, -0.5f);
    manager->setControlMode(MobileControlMode::Tilt);
    EXPECT_NEAR(steer, -0.5f, 1e-5f);

    // Let go, the wheel turns back to the middle.
    manager->setControlMode(MobileControlMode::SteeringWheel);
    wheel.release();
    drive(1);
    EXPECT_EQ(wheel.angle, 0);
    EXPECT_EQ(steer, 0);
}

TEST_F(VehicleTest, ButtonRampsUpWhilePressedAndLetsGoWhenHidden) {
    auto& gas = world.createObject("Gas").add<DrivingButton>();
    gas.sensitivity = 2;
    world.runFrame(frame);
    gas.press();
    drive(0.25f);
    // Sensitivity is input per second: 2 times 0.25 s is 0.5. One frame adds about 0.033, so the
    // margin forgives one frame more or less.
    EXPECT_NEAR(gas.input, 0.5f, 0.05f);
    EXPECT_EQ(tractor->input(InputSource::Touch).throttle, gas.input);
    // No frame follows: hiding the button must itself clear the touch input, or the vehicle would
    // drive on with no pedal left to release.
    gas.object().setActive(false);
    EXPECT_EQ(tractor->input(InputSource::Touch).throttle, 0) << "a hidden pedal is not held down";
}

TEST_F(VehicleTest, DrivingCameraSitsBehindAndWidensWithSpeed) {
    SceneObject& camObject = world.createObject("Camera");
    auto& view = camObject.add<Camera>();
    // A value of the render camera's own, so the end of the test can tell that it was given back.
    view.fieldOfView = 35;
    auto& cam = camObject.add<DrivingCamera>();
    world.runFrame(frame);
    EXPECT_EQ(manager->camera(), &cam);
    // The first frame puts the camera straight into place, with no easing in from where the object
    // was created.
    const glm::vec3 behind = position() - glm::vec3(0, 0, cam.distance) + glm::vec3(0, cam.height, 0);
    EXPECT_NEAR(glm::distance(camObject.transform().position(), behind), 0, 1e-3f);
    EXPECT_NEAR(cam.fieldOfView(), cam.minFieldOfView, 1e-3f);

    EXPECT_EQ(view.fieldOfView, cam.fieldOfView()) << "the render camera shows the driving camera's view";

    tractor->maxSpeed = 30;
    tractor->setHeldInput(1, 0, 0);
    drive(12);
    EXPECT_NEAR(cam.fieldOfView(), cam.maxFieldOfView, 0.5f);
    EXPECT_EQ(view.fieldOfView, cam.fieldOfView());
    const glm::vec3 now = position() - glm::vec3(0, 0, cam.distance) + glm::vec3(0, cam.height, 0);
    // The margin leaves room for the camera to trail a moving vehicle a little.
    EXPECT_LT(glm::distance(camObject.transform().position(), now), 2.f) << "keeps up behind it";
    EXPECT_GT(glm::dot(camObject.transform().forward(), glm::vec3(0, 0, 1)), 0.9f) << "looks ahead";
    EXPECT_LT(camObject.transform().forward().y, 0) << "and a little down";

    cam.orbitX = 90;  // around to the vehicle's left side, looking at it
    // Goes to the new place at once instead of easing there over several frames.
    cam.snap();
    const glm::vec3 offset = camObject.transform().position() - position();
    EXPECT_NEAR(offset.x, -cam.distance, 1e-3f);
    EXPECT_NEAR(offset.z, 0, 1e-3f);
    EXPECT_GT(camObject.transform().forward().x, 0.9f);

    cam.setEnabled(false);
    EXPECT_EQ(view.fieldOfView, 35) << "the render camera gets its own view back";
}

TEST_F(VehicleTest, DrivingCameraStaysClearOfWhatTheVehicleDraws) {
    SceneObject& camObject = world.createObject("Camera");
    auto& cam = camObject.add<DrivingCamera>();
    cam.distance = 7;
    cam.height = 2.5f;
    cam.clearance = 2;
    cam.pitchAngle = 0;  // looking level, the view clears the load at any height over it
    // Something long and tall in tow: from 1 to 11 m behind the origin, 4 m high.
    SceneObject& load = world.createObject("Trolley", &tractor->object());
    load.transform().setLocalPosition({0, 2, -6});
    load.transform().setLocalScale({2, 4, 10});
    load.add<MeshFilter>().shape = PrimitiveShape::Cube;
    load.add<MeshRenderer>();
    world.runFrame(frame);
    const glm::vec3 offset = camObject.transform().position() - position();
    // The trolley's back at 11 m plus the clearance of 2 m gives 13 m, more than the camera's own
    // distance of 7.
    EXPECT_NEAR(offset.z, -13.f, 1e-3f) << "2 m behind the trolley's back";
    EXPECT_NEAR(offset.y, 5.f, 1e-3f) << "1 m over its top";

    load.setActive(false);  // unhitched: back to the camera's own distance, within half a second
    // Longer than the half second in which the change has to be noticed; the snap then removes
    // what is left of the easing, so the position can be compared exactly.
    drive(0.6f);
    cam.snap();
    const glm::vec3 near = camObject.transform().position() - position();
    EXPECT_NEAR(near.z, -7.f, 1e-3f);
    EXPECT_NEAR(near.y, 2.5f, 1e-3f);
}

// A cab 3 m high, 1 m ahead of the origin: the middle of the view passes over its top, so the
// ground ahead shows rather than the machine.
TEST_F(VehicleTest, DrivingCameraLooksOverTheVehicleAtTheGroundAhead) {
    SceneObject& camObject = world.createObject("Camera");
    auto& cam = camObject.add<DrivingCamera>();
    cam.distance = 8;
    cam.height = 2;
    cam.pitchAngle = 15;
    cam.clearance = 1;
    SceneObject& cab = world.createObject("Cab", &tractor->object());
    cab.transform().setLocalPosition({0, 1.5f, 0.5f});
    cab.transform().setLocalScale({2, 3, 1});  // top at 3 m, from z 0 to 1
    cab.add<MeshFilter>().shape = PrimitiveShape::Cube;
    cab.add<MeshRenderer>();
    world.runFrame(frame);
    const glm::vec3 eye = camObject.transform().position();
    const glm::vec3 view = camObject.transform().forward();
    // Where the middle of the view crosses the cab's front top edge (z = 1 m ahead of the origin).
    const float t = (position().z + 1 - eye.z) / view.z;
    const float over = eye.y + view.y * t - (position().y + 3);
    EXPECT_NEAR(over, cam.sightClearance, 1e-3f) << "just over the cab, no higher";
    EXPECT_NEAR(eye.z - position().z, -8, 1e-3f) << "the distance is kept";

    cam.pitchAngle = 5;  // a flatter view needs less height to clear it
    drive(0.6f);
    cam.snap();
    // The same sum solved for the eye: the cab's 3 m and 0.4 m of sight clearance, plus what the
    // view drops over 9 m. At 5 degrees the drop is 0.79 m, so the eye sits at about 4.19 m; at 15
    // degrees it was 2.41 m and the eye 5.81 m.
    EXPECT_NEAR(camObject.transform().position().y - position().y, 3.4f + 9 * std::tan(glm::radians(5.f)), 1e-3f);

    cab.setActive(false);  // nothing to look over: the camera's own height
    drive(0.6f);
    cam.snap();
    EXPECT_NEAR(camObject.transform().position().y - position().y, 2, 1e-3f);
}

TEST_F(VehicleTest, DrivingCameraEasesBackAndUpWhileTheVehicleWorks) {
    SceneObject& camObject = world.createObject("Camera");
    auto& cam = camObject.add<DrivingCamera>();
    cam.distance = 8;
    cam.height = 3;
    world.runFrame(frame);
    // Worked out anew at every call. The vehicle stands still throughout, so a change in the
    // offset is the camera's own movement.
    auto offset = [&] { return camObject.transform().position() - position(); };
    cam.setWorking(true);
    world.runFrame(frame);
    // After one frame the camera has started back, but by less than half a metre.
    EXPECT_GT(offset().z, -8.5f) << "no jump when the tool goes down";
    EXPECT_LT(offset().z, -8.f);
    drive(3);
    EXPECT_NEAR(offset().z, -(8 + cam.workDistance), 0.05f);
    EXPECT_NEAR(offset().y, 3 + cam.workHeight, 0.05f);
    cam.setWorking(false);
    drive(3);
    EXPECT_NEAR(offset().z, -8, 0.05f);
    EXPECT_NEAR(offset().y, 3, 0.05f);
}

// The vehicle turns a quarter round at once: the camera lags behind, swings round without a
// jump and settles behind it again.
TEST_F(VehicleTest, DrivingCameraSwingsRoundBehindATurnSmoothly) {
    SceneObject& camObject = world.createObject("Camera");
    camObject.add<DrivingCamera>();
    world.runFrame(frame);
    tractor->object().transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    // Heights are left out, so the camera's place above the vehicle does not lower the value.
    // After the turn it starts near 0, since the camera still stands behind the old heading.
    auto behindness = [&] {  // 1 straight behind the vehicle, 0 at its side
        const glm::vec3 back = glm::normalize(glm::vec3(position().x, 0, position().z) -
                                              glm::vec3(camObject.transform().position().x, 0,
                                                        camObject.transform().position().z));
        return glm::dot(back, tractor->object().transform().forward());
    };
    world.runFrame(frame);
    EXPECT_LT(behindness(), 0.3f) << "not rigidly attached";
    float last = behindness();
    float biggestStep = 0;
    drive(3, [&] {
        const float now = behindness();
        // A fall would mean the camera overshot or swung back.
        EXPECT_GE(now, last - 1e-4f) << "it swings one way only";
        biggestStep = std::max(biggestStep, now - last);
        last = now;
    });
    EXPECT_LT(biggestStep, 0.1f) << "no jump";
    EXPECT_GT(behindness(), 0.999f) << "settled behind it";
    // Checks the aim as well as the place. The camera also looks down, so the value stays under 1;
    // 0.95 allows about 18 degrees between the two directions.
    EXPECT_GT(glm::dot(camObject.transform().forward(), tractor->object().transform().forward()), 0.95f);
}

}  // namespace
