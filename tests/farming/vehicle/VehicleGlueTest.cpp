// The game's components around the vehicle controller: the hold-to-start engine button, the
// stacking camera offset, the camera settings panel, the tyre follower and the nitro button.
#include "../zones/ZonesFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "engine/ui/Slider.h"
#include "sdk/vehicle/DrivingButton.h"
#include "sdk/vehicle/DrivingCamera.h"
#include "sdk/vehicle/NitroReserve.h"
#include "sdk/vehicle/VehicleController.h"

namespace furrow::zonetest {
namespace {

// Loads a vehicle scene and runs one frame, so that the components have found their camera, key
// and vehicle before a test acts. The tests then press buttons, move sliders or put the tractor
// into zones, and read the effect on the vehicle controller, the camera and the HUD. Two tests
// call SetUp again for each case, which reloads the scene; references taken before such a reload
// must be looked up again.
class VehicleGlueTest : public ZoneSceneTest {
protected:
    void SetUp() override {
        load("zones_vehicle.json");
        frames(1);
    }
    sdk::VehicleController& tractor() { return on<sdk::VehicleController>("Tractor"); }
    sdk::DrivingCamera& camera() { return on<sdk::DrivingCamera>("Camera"); }
    EngineStartButton& button() { return on<EngineStartButton>("HUD/EngineButton"); }
    Animator& key() { return on<Animator>("HUD/EngineButton/Key"); }
    float fill(std::string_view path) { return on<Image>(path).fillAmount(); }
    int started() { return on<EventProbe>("Probe").count("engine started"); }
    // As the UI delivers them to the button's object.
    void press() { static_cast<PointerHandler&>(button()).onPointerPressed(PointerEvent{}); }
    void release() { static_cast<PointerHandler&>(button()).onPointerReleased(PointerEvent{}); }
};

TEST_F(VehicleGlueTest, EngineButtonTakesTheKeyAnimatorUnderItAndLocksTheVehicle) {
    EXPECT_EQ(button().engineKeyAnim.get(), &key());
    EXPECT_FALSE(tractor().enabled()) << "undrivable until the engine is started";
    EXPECT_FLOAT_EQ(button().delayCounter, 3);
}

TEST_F(VehicleGlueTest, EngineStartsOnlyAfterAThreeSecondHold) {
    struct Case {
        int heldFrames;
        bool starts;
    };
    for (const Case c : {Case{174, false}, Case{181, true}}) {  // 2.9 s and just over 3 s
        SCOPED_TRACE(c.heldFrames);
        // A fresh scene gives each case a locked vehicle, a full counter and a probe with no
        // starts, so the second case does not inherit the first one's hold.
        SetUp();
        // Cleared by hand so that finding it true later can only be the work of the start.
        tractor().engineSound = false;
        press();
        EXPECT_TRUE(button().startTingEngine);
        EXPECT_TRUE(key().getBool("on"));
        frames(90);
        // 90 frames of 1/60 s are 1.5 s, half of the three-second hold, so the filler stands at
        // 0.5.
        EXPECT_NEAR(fill("HUD/EngineButton/Filler"), 0.5f, 0.01f);
        EXPECT_TRUE(on<AudioSource>("HUD/EngineButton").isPlaying()) << "the starter runs while held";
        // The hold goes on without a release: 84 more frames make 174 (2.9 s), 91 more make 181
        // (about 3.02 s). Neither total sits exactly on the three-second limit, where rounding
        // could decide the result.
        frames(c.heldFrames - 90);
        EXPECT_EQ(tractor().enabled(), c.starts);
        EXPECT_EQ(tractor().engineSound, c.starts);
        EXPECT_EQ(started(), c.starts ? 1 : 0);
        if (c.starts) {
            frames(60);  // still held
            EXPECT_EQ(started(), 1) << "one start per hold";
        }

        release();
        EXPECT_FALSE(button().startTingEngine);
        EXPECT_FLOAT_EQ(fill("HUD/EngineButton/Filler"), 1);
        EXPECT_FLOAT_EQ(button().delayCounter, 3) << "releasing starts over";
        EXPECT_TRUE(key().getBool("off"));
        EXPECT_FALSE(on<AudioSource>("HUD/EngineButton").isPlaying());
        // Letting go neither starts the engine after a short hold nor stops it after a full one.
        EXPECT_EQ(tractor().enabled(), c.starts);
    }
    // Enabled again, the button locks the vehicle again.
    at("HUD/EngineButton").setActive(false);
    at("HUD/EngineButton").setActive(true);
    // The last case left the vehicle enabled, so finding it disabled here shows that switching the
    // button on locks it anew.
    EXPECT_FALSE(tractor().enabled());
}

TEST_F(VehicleGlueTest, CameraZonesStackTheirOrbitOffsetsAndEachRestoresTheDistance) {
    // Read before the first zone, as the later checks are relative to it.
    const float distance = camera().distance;
    moveTo("Tractor", {20, 0, 0});
    frames(2);
    EXPECT_FLOAT_EQ(camera().orbitX, 15);
    EXPECT_FLOAT_EQ(camera().orbitY, 5);
    EXPECT_FLOAT_EQ(camera().distance, distance + 3);

    seconds(4);
    moveTo("Tractor", {40, 0, 0});
    frames(2);
    EXPECT_FLOAT_EQ(camera().orbitX, 30) << "the second zone adds its offset on top";
    EXPECT_FLOAT_EQ(camera().orbitY, 10);
    // The second zone starts from the remembered distance and not from the already enlarged one;
    // otherwise this would be distance + 6.
    EXPECT_FLOAT_EQ(camera().distance, distance + 3) << "the remembered distance plus the offset";

    // The second zone is only about six seconds old now, so this restore belongs to the first one,
    // although the tractor has since been in another zone.
    seconds(6);  // ten seconds after the first zone
    EXPECT_FLOAT_EQ(camera().distance, distance);
    EXPECT_FLOAT_EQ(camera().orbitX, 30) << "only the distance is restored";
    // The distance is already back, so a second restore would not show. Moving it to 12 makes the
    // second zone's own restore visible four seconds later.
    camera().distance = 12;
    seconds(4);  // ten seconds after the second zone
    EXPECT_FLOAT_EQ(camera().distance, distance);
}

TEST_F(VehicleGlueTest, SettingsPanelEditsAndRestoresTheCamera) {
    auto& setting = on<VehicleCameraSetting>("Camera");
    EXPECT_EQ(setting.vehicleCamera.get(), &camera()) << "the camera on its own object";
    EXPECT_FLOAT_EQ(setting.orgDistance, 7);
    EXPECT_FLOAT_EQ(on<Slider>("HUD/DistanceSlider").value(), 7);
    EXPECT_FLOAT_EQ(on<Slider>("HUD/HeightSlider").value(), camera().height);
    EXPECT_FLOAT_EQ(on<Slider>("HUD/PitchSlider").value(), camera().pitchAngle);

    on<Slider>("HUD/DistanceSlider").setValue(12);
    on<Slider>("HUD/HeightSlider").setValue(4);
    on<Slider>("HUD/PitchSlider").setValue(20);
    EXPECT_FLOAT_EQ(camera().distance, 12);
    EXPECT_FLOAT_EQ(camera().height, 4);
    EXPECT_FLOAT_EQ(camera().pitchAngle, 20);

    // The restore uses the values remembered from the start, so it undoes the slider edits above.
    setting.RestoreOrgValue();
    EXPECT_FLOAT_EQ(camera().distance, 7);
    EXPECT_FLOAT_EQ(camera().height, setting.orgHeight);
    EXPECT_FLOAT_EQ(camera().pitchAngle, setting.orgPitch);

    // Opening the panel holds the tractor until the settings are accepted.
    setting.ShowSetting();
    EXPECT_TRUE(held("Tractor"));
    setting.OkSetting();
    EXPECT_FALSE(held("Tractor"));
}

TEST_F(VehicleGlueTest, TyreFollowsItsWheelAndTakesTheOffsetOnce) {
    SceneObject& wheel = at("Tractor/Wheel");
    wheel.transform().setLocalPosition({1, 0.7f, 1.5f});
    wheel.transform().setLocalEulerAngles({30, 0, 0});
    // Several frames, because an offset added per frame would pile up: x would go 1.1, 1.2, 1.3
    // instead of staying at the wheel's 1 plus 0.1.
    frames(3);
    const Transform& tyre = at("Tractor/Tyre").transform();
    EXPECT_NEAR(tyre.localPosition().x, 1.1f, 1e-5f);
    EXPECT_NEAR(tyre.localPosition().y, 0.75f, 1e-5f);
    EXPECT_NEAR(tyre.localPosition().z, 1.5f, 1e-5f);
    const glm::quat a = tyre.rotation(), b = wheel.transform().rotation();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5f);
}

TEST_F(VehicleGlueTest, NitroButtonReleasesItselfWhenTheReserveRunsLow) {
    struct Case {
        float reserve;
        bool staysOn;
    };
    // Both reserves are above zero: the button lets go while a little is left and does not wait
    // for an empty reserve.
    for (const Case c : {Case{50, true}, Case{1.5f, false}}) {
        SCOPED_TRACE(c.reserve);
        SetUp();
        auto& nitro = on<noscontroller>("HUD/NitroButton");
        auto& gas = on<sdk::DrivingButton>("HUD/GasPedal");
        EXPECT_EQ(nitro._mycam.get(), &camera()) << "found in the scene";
        on<sdk::NitroReserve>("Tractor").reserve = c.reserve;

        nitro.mouseDown();
        // Pressing works at once, before any frame runs; the check of the reserve that may undo it
        // comes with the frame below.
        EXPECT_FLOAT_EQ(camera().minFieldOfView, 70);
        EXPECT_FLOAT_EQ(camera().maxFieldOfView, 90);
        EXPECT_TRUE(gas.pressed);
        EXPECT_TRUE(at("WindEffect").activeSelf());

        frames(1);
        // The gauge shows the reserve as a share of 100, so 50 gives 0.5 and 1.5 gives 0.015, even
        // in the frame that releases the button.
        EXPECT_NEAR(fill("HUD/NitroButton/Gauge"), c.reserve / 100, 1e-6f);
        EXPECT_EQ(gas.pressed, c.staysOn);
        EXPECT_EQ(at("WindEffect").activeSelf(), c.staysOn);
        // The release narrows the view from 70 to 90 back to 50 to 70, so 70 is the lower bound
        // with nitro and the upper bound without it.
        EXPECT_FLOAT_EQ(camera().maxFieldOfView, c.staysOn ? 90 : 70);
        if (!c.staysOn) {
            EXPECT_FLOAT_EQ(gas.input, 0);
            EXPECT_FLOAT_EQ(camera().minFieldOfView, 50);
        }
    }
}

}  // namespace
}  // namespace furrow::zonetest
