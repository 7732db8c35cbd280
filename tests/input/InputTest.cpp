// Keys, pointers and axes as the game reads them frame by frame.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace furrow;

namespace {

// What a component sees of one key during its frame update.
class KeyWatcher : public Component {
public:
    std::string key = "space";
    // One entry per frame run since the list was last taken, so a test compares the whole sequence
    // and a missing or extra frame shows up as well.
    std::vector<std::string> seen;

protected:
    void onFrame() override {
        const Input& in = *world().service<Input>();
        std::string s;
        if (in.keyWentDown(key)) s += "down ";
        if (in.keyHeld(key)) s += "held ";
        if (in.keyWentUp(key)) s += "up ";
        // Each word is added with a trailing space, which substr cuts off: "down held " is stored
        // as "down held". A frame with nothing to report stores "-" so that it still takes a place
        // in the list.
        seen.push_back(s.empty() ? "-" : s.substr(0, s.size() - 1));
    }
};

class InputTest : public ::testing::Test {
protected:
    // The core and input types are registered before the first object is created. The watcher
    // joins the world last, when the Input service that its onFrame dereferences is already
    // provided.
    InputTest() : world(registry), input(world) {
        registerCoreTypes(registry);
        registerInputTypes(registry);
        world.addSystem(input);
        world.provide<Input>(&input);
        watcher = &world.createObject("Watcher").add<KeyWatcher>();
    }
    // Members are destroyed in reverse order, input before world. Clearing here removes the
    // objects while the input they look up still exists.
    ~InputTest() override { world.clear(); }
    void frame() { world.runFrame(1.f / 60); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Takes the list and leaves an empty one behind, so a second call returns only the frames run
    // since the first.
    std::vector<std::string> seen() { return std::exchange(watcher->seen, {}); }

    // Declaration order matters: world is built from registry and input from world.
    TypeRegistry registry;
    World world;
    Input input;
    KeyWatcher* watcher = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    frame();
    input.keyDown("space");
    input.keyDown("space");  // the backend's key repeat changes nothing
    frames(3);
    input.keyUp("space");
    frames(2);
    EXPECT_EQ(seen(), (Lines{"-", "down held", "held", "held", "up", "-"}));
}

// Four key events arrive before one frame, yet each gets a frame of its own: down, up, down, up,
// then "-" for the fifth. Merging them would lose both taps, as the key ends where it began.
TEST_F(InputTest, ATapBetweenTwoFramesIsStillSeenDownThenUp) {
    frame();
    input.keyDown("Space");  // names ignore case
    input.keyUp("space");
    input.keyDown("space");
    input.keyUp("space");
    frames(5);
    EXPECT_EQ(seen(), (Lines{"-", "down held", "up", "down held", "up", "-"}));
}

TEST_F(InputTest, PressKeyForOneFrameGoesDownNextFrameAndUpTheOneAfter) {
    frame();
    EXPECT_TRUE(input.pressKeyForOneFrame("space"));
    EXPECT_FALSE(input.keyWentDown("space")) << "nothing changes before the next frame";
    frames(3);
    EXPECT_EQ(seen(), (Lines{"-", "down held", "up", "-"}));

    // Emptied first, so that the last line can only come from the call below.
    log::clear();
    EXPECT_FALSE(input.pressKeyForOneFrame("spacebar"));
    ASSERT_FALSE(log::lines().empty());
    EXPECT_NE(log::lines().back().find("unknown key \"spacebar\""), std::string::npos);
    frame();
    EXPECT_FALSE(input.anyKeyWentDown());
}

TEST_F(InputTest, ConsoleReachesInputThroughTheRegistry) {
    const ClassInfo* info = registry.find("Input");
    ASSERT_NE(info, nullptr);
    std::string error;
    const Value ok = registry.call(*info, &input, "pressKeyForOneFrame", std::vector<Value>{Value("escape")}, error);
    EXPECT_EQ(error, "");
    // Stops the test here if the call gave no bool, since the next line dereferences the result.
    ASSERT_TRUE(ok.is<bool>());
    EXPECT_TRUE(*ok.as<bool>());
    frame();
    const Value back = registry.call(*info, &input, "backPressed", {}, error);
    EXPECT_TRUE(back.is<bool>() && *back.as<bool>());
}

TEST_F(InputTest, TheBackKeyIsEscape) {
    input.keyDown("escape");
    frame();
    EXPECT_TRUE(input.backPressed());
    frame();
    EXPECT_FALSE(input.backPressed()) << "once per press";
    EXPECT_TRUE(input.keyHeld("escape"));
}

// Keys held together for one frame, and the raw axis values they must give.
struct AxisCase {
    std::vector<const char*> keys;
    float horizontal, vertical;
};

class AxisTest : public InputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisTest, RawAxesComeFromArrowsAndLetters) {
    for (const char* k : GetParam().keys) input.keyDown(k);
    frame();
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_FLOAT_EQ(input.axisRaw("Vertical"), GetParam().vertical);
}

// Opposite keys cancel to 0, while two keys for the same direction, "up" and "w", still give 1 and
// not 2.
INSTANTIATE_TEST_SUITE_P(Keys, AxisTest,
                         ::testing::Values(AxisCase{{}, 0, 0}, AxisCase{{"right"}, 1, 0}, AxisCase{{"a"}, -1, 0},
                                           AxisCase{{"left", "right"}, 0, 0}, AxisCase{{"w"}, 0, 1},
                                           AxisCase{{"down", "d"}, 1, -1}, AxisCase{{"up", "w"}, 0, 1}));

TEST_F(InputTest, SmoothedAxesEaseInSnapOnReversalAndEaseOut) {
    frame();  // a frame of known length for the easing
    input.keyDown("right");
    frame();
    const float first = input.axis("Horizontal");
    EXPECT_NEAR(first, 3.f / 60, 1e-4) << "sensitivity 3 a second";
    // With the frame above that makes 21 steps of 0.05, or 1.05, which must stop at exactly 1.
    frames(20);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 1);

    // Release and opposite press fall in the same frame. Easing down from 1 would give about 0.95;
    // the expected -0.05 is one step from 0.
    input.keyUp("right");
    input.keyDown("left");
    frame();
    EXPECT_NEAR(input.axis("Horizontal"), -3.f / 60, 1e-4) << "reversing starts again from 0";
    input.keyUp("left");
    frames(30);
    EXPECT_FLOAT_EQ(input.axis("Horizontal"), 0);

    input.setAxis("Horizontal", 0.5f);  // a stick
    frame();
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), 0.5f);
    // The stick value was set once and still counts: 0.5 + 1 = 1.5, cut to 1.
    input.keyDown("right");
    frame();
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), 1) << "keys and stick add up, within -1..1";
    EXPECT_FLOAT_EQ(input.axisRaw("NoSuchAxis"), 0);
}

TEST_F(InputTest, TouchesAreFollowedByIdWithEdgesPerFrame) {
    input.pointerDown(3, 10, 20);
    input.pointerDown(7, 100, 200);
    frame();
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_TRUE(input.pointerWentDown(3));
    EXPECT_EQ(input.pointerPosition(7), glm::vec2(100, 200));
    input.pointerMove(3, 15, 20);
    input.pointerMove(3, 18, 24);
    input.pointerUp(7, 100, 200);
    frame();
    EXPECT_FALSE(input.pointerWentDown(3));
    EXPECT_TRUE(input.pointerHeld(3));
    // Both moves since the last frame are summed: from (10, 20) to (18, 24) is (8, 4), not just
    // the last step of (3, 4).
    EXPECT_EQ(input.pointer(3).delta, glm::vec2(8, 4));
    EXPECT_TRUE(input.pointerWentUp(7));
    ASSERT_EQ(input.touches().size(), 2u) << "a touch released this frame is still reported";
    // Unlike touches(), the count leaves out the touch that has just been released.
    EXPECT_EQ(input.touchCount(), 1);
    frame();
    EXPECT_EQ(input.touches().size(), 1u);
    EXPECT_FALSE(input.pointerHeld(7));

    // Pointer 3 is still down here. Its release shows as an ordinary up edge in the next frame.
    input.releaseAll();
    frame();
    EXPECT_TRUE(input.pointerWentUp(3));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, PointersAndReturnReachTheUi) {
    registerUiTypes(registry);
    EventSystem events(world);
    world.addSystem(events);
    world.provide<EventSystem>(&events);
    SceneObject& root = world.createObject("Canvas");
    root.add<Canvas>();
    SceneObject& o = world.createObject("Start", &root);
    // A 200 by 100 area, which the press at (50, 50) falls inside.
    o.add<RectLayout>().pin({0, 0}, {200, 100}, {0, 0}, {0, 0});
    int clicks = 0;
    o.add<Button>().onClick.addListener([&] { ++clicks; });

    input.pointerDown(0, 50, 50);
    input.pointerUp(0, 50, 50);
    frame();
    // Press and release both reach the button within a single frame, whereas a key tap is spread
    // over two.
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(input.pointerWentDown(0));

    // events and clicks are locals that die before the fixture does, so the objects, the system
    // entry and the service pointer must all go while they are still alive.
    world.clear();
    world.removeSystem(events);
    world.provide<EventSystem>(nullptr);
}

}  // namespace
