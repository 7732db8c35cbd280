// SDL's events into Input and the player's vehicle: keys, mouse, touches and a game controller,
// fed as synthetic events through SDL's own queue (no window or device needed).
#ifdef FURROW_HAVE_SDL_BACKEND
#include "sdk/vehicle/DrivingInput.h"
#include "backends/sdl/SdlInput.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"
#include "sdk/vehicle/VehicleTypes.h"

#include <gtest/gtest.h>

using namespace furrow;
using namespace furrow::sdl;

namespace {

// Pushes keyboard, mouse, touch and controller events through SDL's queue and checks what comes
// out in Input and, further on, in a tractor's controls. The helpers queue events; frame() then
// drains them into sdlInput and runs the world one step, and only after that can a test ask for
// the result. Queries such as keyWentDown speak of the latest frame alone. The first fixture needs
// just SDL's event subsystem; the derived one adds physics, a vehicle manager and a tractor, so
// the same events can be followed down to throttle, steering, brake and speed.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() : world(registry), input(world), sdlInput(input) {
        registerCoreTypes(registry);
        registerInputTypes(registry);
        registerPhysicsTypes(registry);
        sdk::registerVehicleTypes(registry);
        world.addSystem(input);
        world.provide<Input>(&input);
        world.addSystem(driving);
    }
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
        // SDL's queue is shared by the whole process, so events left from an earlier test would
        // otherwise turn up in this one's first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // The systems input and driving are members declared after world and die before it, so the
    // world is cleared here while they still exist.
    ~SdlInputTest() override {
        world.clear();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // SDL_PushEvent copies the event and returns 1 when it is queued, 0 when a filter dropped it.
    // A failed assert leaves this helper only, and the test goes on.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void key(SDL_Keycode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        push(e);
    }
    void axis(Uint8 which, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = which;
        e.caxis.value = value;
        push(e);
    }
    void button(Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = which;
        push(e);
    }
    // Takes SDL's queue into Input, as the front end does before every frame, then runs one.
    void frame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdlInput.handle(e);
        // The step is fixed, so 30 frames are half a second of game time on any machine.
        world.runFrame(1.f / 60);
    }

    // The order matters: world is built from registry, input from world and sdlInput from input.
    TypeRegistry registry;
    World world;
    Input input;
    SdlInput sdlInput;
    sdk::DrivingInput driving;
};

TEST_F(SdlInputTest, KeysGoToInputByName) {
    key(SDLK_w, true);
    key(SDLK_ESCAPE, true);
    key(SDLK_F12, true);
    key(SDLK_CAPSLOCK, true);  // not a key the game knows: dropped
    frame();
    EXPECT_TRUE(input.keyWentDown("w"));
    EXPECT_TRUE(input.backPressed());
    EXPECT_TRUE(input.keyWentDown("f12"));
    EXPECT_FLOAT_EQ(input.axisRaw("Vertical"), 1);

    // Built by hand because key() leaves repeat at 0, which marks a first press.
    SDL_Event repeat{};
    repeat.type = SDL_KEYDOWN;
    repeat.key.keysym.sym = SDLK_w;
    repeat.key.repeat = 1;
    push(repeat);
    key(SDLK_ESCAPE, false);
    frame();
    EXPECT_TRUE(input.keyHeld("w"));
    EXPECT_FALSE(input.keyWentDown("w")) << "key repeat is not a new press";
    EXPECT_TRUE(input.keyWentUp("escape"));
}

TEST_F(SdlInputTest, NamesOfKeysAndControllerButtons) {
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_a, "a"}, {SDLK_z, "z"}, {SDLK_0, "0"}, {SDLK_F1, "f1"}, {SDLK_F12, "f12"}, {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"}, {SDLK_LEFT, "left"}, {SDLK_RSHIFT, "shift"},
        {SDLK_BACKSPACE, "backspace"}, {SDLK_PAGEDOWN, "pagedown"}};
    for (auto [code, name] : keys) {
        // A missing name becomes "?", which fails the comparison instead of reading an empty
        // optional.
        EXPECT_EQ(SdlInput::keyName(code).value_or("?"), name);
        EXPECT_TRUE(Input::isKnownKey(name)) << name;
    }
    EXPECT_FALSE(SdlInput::keyName(SDLK_CAPSLOCK));
    EXPECT_EQ(SdlInput::controllerButtonKey(SDL_CONTROLLER_BUTTON_A).value_or("?"), "t");
    EXPECT_EQ(SdlInput::controllerButtonKey(SDL_CONTROLLER_BUTTON_B).value_or("?"), "escape");
    EXPECT_EQ(SdlInput::controllerButtonKey(SDL_CONTROLLER_BUTTON_Y).value_or("?"), "e") << "held: the engine start";
    EXPECT_EQ(SdlInput::controllerButtonKey(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER).value_or("?"), "n") << "nitro";
    EXPECT_FALSE(SdlInput::controllerButtonKey(SDL_CONTROLLER_BUTTON_LEFTSTICK));
    EXPECT_FLOAT_EQ(SdlInput::axisValue(3000, 0.15f), 0) << "inside the dead zone";
    EXPECT_FLOAT_EQ(SdlInput::axisValue(32767, 0.15f), 1);
    // A Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, too far
    // from -1 for this check.
    EXPECT_FLOAT_EQ(SdlInput::axisValue(-32768, 0.15f), -1);
    // The range past the dead zone is stretched to the full 0 to 1: (0.575 - 0.15) / 0.85 = 0.5.
    EXPECT_NEAR(SdlInput::axisValue(static_cast<Sint16>(32767 * 0.575f), 0.15f), 0.5f, 1e-3);
}

TEST_F(SdlInputTest, MouseIsPointerZeroInPixelsAndTouchesGetSmallIds) {
    // Mouse points are multiplied by the scale, (100, 50) to (200, 100); a finger's place is a
    // fraction of the pixel size, (0.5, 0.25) to (1280, 360).
    sdlInput.setPixelScale({2, 2}, {2560, 1440});  // a high-DPI window of 1280x720 points
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 50;
    push(down);
    SDL_Event synthetic = down;  // SDL's copy of a touch as a mouse press
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    // Were this copy taken for the mouse, pointer 0 would land at x = 1800 instead of 200.
    synthetic.button.x = 900;
    push(synthetic);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    frame();
    EXPECT_TRUE(input.pointerWentDown(0));
    EXPECT_EQ(input.pointerPosition(0), glm::vec2(200, 100));
    EXPECT_TRUE(input.pointerWentDown(1));
    EXPECT_EQ(input.pointerPosition(1), glm::vec2(1280, 360));
    EXPECT_EQ(input.touchCount(), 2) << "the mouse copy of the touch is not a second press";

    finger.type = SDL_FINGERUP;
    push(finger);
    // The release and the new press share one frame, so id 1 is given up and wanted again at once;
    // the release shows first.
    SDL_Event second = finger;
    second.type = SDL_FINGERDOWN;
    second.tfinger.fingerId = 42;
    push(second);
    frame();
    EXPECT_TRUE(input.pointerWentUp(1));
    frame();
    EXPECT_TRUE(input.pointerWentDown(1)) << "the next finger reuses the free id; its press comes a frame later, not lost";
    // The mouse button was never let go, so it still counts beside the new finger.
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(SdlInputTest, ControllerSticksTriggersAndButtons) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_B, true);
    frame();
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), -1);
    EXPECT_FLOAT_EQ(input.axisRaw(SdlInput::throttleAxis), 1);
    EXPECT_TRUE(input.keyWentDown("t")) << "A is the tool button";
    EXPECT_TRUE(input.backPressed()) << "B is back";

    // No release is pushed for the stick, trigger or buttons, so what follows is the work of this
    // event alone.
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focusLost);
    frame();
    EXPECT_TRUE(input.keyWentUp("t")) << "losing the focus lets go of everything";
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), 0);
    EXPECT_TRUE(input.focusLost()) << "and the game hears of it, to pause";
    frame();
    EXPECT_FALSE(input.focusLost());
}

// A tractor the keyboard and the controller drive through the vehicle manager.
class SdlDrivingTest : public SdlInputTest {
protected:
    void SetUp() override {
        SdlInputTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        physics.install(world);
        world.createObject("Vehicles").add<sdk::VehicleManager>();
        SceneObject& o = world.createObject("Tractor");
        o.add<RigidBody>();
        tractor = &o.add<sdk::VehicleController>();
        frame();
    }
    // physics is destroyed with this class, before the base destructor runs, so the world must be
    // cleared here while the system is still installed.
    void TearDown() override {
        world.clear();
        physics.uninstall();
    }
    const sdk::VehicleInput& device() const { return tractor->input(sdk::InputSource::Device); }

    PhysicsSystem physics;
    // Points into the object made in SetUp, so it is dead once the world is cleared.
    sdk::VehicleController* tractor = nullptr;
};

TEST_F(SdlDrivingTest, KeyboardDrivesSteersAndBrakes) {
    key(SDLK_w, true);
    key(SDLK_d, true);
    key(SDLK_n, true);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(device().throttle, 1) << "the eased axis reaches full throttle in well under half a second";
    EXPECT_FLOAT_EQ(device().steer, 1);
    EXPECT_TRUE(device().nitro);
    EXPECT_GT(tractor->signedSpeed(), 3);

    key(SDLK_w, false);
    key(SDLK_d, false);
    key(SDLK_n, false);
    key(SDLK_SPACE, true);
    frame();
    EXPECT_FLOAT_EQ(device().brake, 1) << "space brakes at once";
    EXPECT_FALSE(device().nitro);
    // Brake was checked after one frame, but throttle and steer ease back and get a full second.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FLOAT_EQ(device().throttle, 0);
    EXPECT_FLOAT_EQ(device().steer, 0);
    EXPECT_LT(tractor->signedSpeed(), 0.5f) << "braked to a stop (and on into reverse)";
}

TEST_F(SdlDrivingTest, ControllerTriggersAndStickDriveTheVehicle) {
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    frame();
    // 16384 is about half of 32767, so the throttle is 0.35 / 0.85, about 0.41, already in the
    // first frame.
    EXPECT_NEAR(device().throttle, (0.5f - 0.15f) / 0.85f, 0.01f) << "the right trigger is the throttle";
    EXPECT_LT(device().steer, 0) << "the stick steers left";
    // No further axis events are needed: the stick's last value holds while the steering eases to
    // its end.
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_FLOAT_EQ(device().steer, -1);
    EXPECT_GT(tractor->speed(), 1);

    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frame();
    EXPECT_FLOAT_EQ(device().throttle, 0);
    EXPECT_FLOAT_EQ(device().brake, 1) << "the left trigger brakes";
}

}  // namespace
#endif
