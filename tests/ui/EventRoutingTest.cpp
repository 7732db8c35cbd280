// Hit-testing, routing to the top-most widget, clicks, press and release handlers, drags, and
// scripted taps.
#include "UiFixture.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"

#include <functional>
#include <utility>

using namespace furrow;
using namespace furrow::testing;

namespace {

// Sends pointer input through the fixture's EventSystem and checks which widgets and handlers hear
// it, and in what order. Input is queued, by position or by widget, and takes effect when frame()
// runs the world, so a test queues, runs a frame, then reads the results. Button listeners append
// to the clicks member, while the pointer and drag probes append to the shared uiJournal, which
// take() returns and empties. Two fixtures set the scenes: one has two overlapping buttons, the
// other a scroll area with a button inside it.
class RoutingTest : public UiFixture {
protected:
    // Two buttons overlapping in x 150..200: A first, then B (drawn over A).
    RoutingTest() : root(canvas()) {
        // A rectangle is a corner and a size, so A spans x 0..200 and B spans x 150..350. The
        // tests rely on this: x = 50 hits A alone, 175 lies in both, 300 hits B alone and 500 hits
        // neither.
        a = &widget<Button>(root, "A", {{0, 0}, {200, 100}});
        b = &widget<Button>(root, "B", {{150, 0}, {200, 100}});
        a->onClick.addListener([this] { clicks.push_back("A"); });
        b->onClick.addListener([this] { clicks.push_back("B"); });
    }
    SceneObject& root;
    Button* a = nullptr;
    Button* b = nullptr;
    Lines clicks;
};

TEST_F(RoutingTest, TheTopMostWidgetTakesThePointer) {
    tap({175, 50});
    EXPECT_EQ(clicks, Lines{"B"}) << "a later sibling is on top";
    tap({50, 50});
    EXPECT_EQ(clicks, (Lines{"B", "A"}));
    tap({500, 50});
    EXPECT_EQ(clicks.size(), 2u) << "nothing under the pointer";

    // A child is above its parent; its press goes to the parent's button when it has no handler.
    widget<Text>(a->object(), "Label", {{0, 0}, {100, 100}});
    // x = 20 lies inside the label (0..100) and left of B, so the label is the top-most widget
    // there and A can click only if the press is passed up to it.
    tap({20, 50});
    EXPECT_EQ(clicks.back(), "A");
    // A higher sorting order wins over scene order.
    SceneObject& popup = canvas("Popup", 1);
    auto& cover = widget<Button>(popup, "Cover", {{0, 0}, {400, 400}});
    cover.onClick.addListener([this] { clicks.push_back("Cover"); });
    // The cover spans 0..400 and so includes (175, 50). The same point is tapped at order -1,
    // below the root canvas at 0, and again at 1, above it.
    popup.get<Canvas>()->sortingOrder = -1;
    tap({175, 50});
    EXPECT_EQ(clicks.back(), "B") << "a lower sorting order is below";
    popup.get<Canvas>()->sortingOrder = 1;
    tap({175, 50});
    EXPECT_EQ(clicks.back(), "Cover");
}

TEST_F(RoutingTest, InactiveDisabledAndNonTargetWidgetsAreIgnored) {
    // Three separate switches are tried in turn: the object's active flag, the component's enabled
    // flag and raycastTarget. Each is turned back on before the next is cleared, so that one cause
    // explains each result.
    b->object().setActive(false);
    tap({175, 50});
    EXPECT_EQ(clicks, Lines{"A"}) << "an inactive widget is not hit";

    b->object().setActive(true);
    b->setEnabled(false);
    tap({175, 50});
    EXPECT_EQ(clicks, (Lines{"A", "A"})) << "a disabled widget is not hit";

    b->setEnabled(true);
    b->raycastTarget = false;
    tap({175, 50});
    EXPECT_EQ(clicks, (Lines{"A", "A", "A"})) << "a widget that is no raycast target lets the pointer through";
}

TEST_F(RoutingTest, ANonInteractableButtonSwallowsTheClick) {
    // Unlike the switches in the previous test, this one leaves B in the way: it is still hit and
    // still covers A, but its listeners do not run.
    b->interactable = false;
    tap({175, 50});
    EXPECT_TRUE(clicks.empty()) << "neither B (not interactable) nor A (covered) fires";
    EXPECT_EQ(b->visualState(), VisualState::Disabled);
}

TEST_F(RoutingTest, AClickIsAPressAndAReleaseOnTheSameWidget) {
    events.pressAt({50, 50});
    // The press is still queued until this frame runs, so the visual state could not be checked
    // sooner.
    frame();
    EXPECT_EQ(a->visualState(), VisualState::Pressed);
    events.releaseAt({300, 50});  // over B
    frame();
    EXPECT_TRUE(clicks.empty()) << "pressed on A, released on B";
    EXPECT_EQ(a->visualState(), VisualState::Normal) << "the release still reaches A";

    // Straying off and coming back before the release still clicks.
    events.pressAt({50, 50});
    // The moves name pointer 0, the one that pressAt and releaseAt drive. (900, 900) is over no
    // widget, and all four events are handled in the one frame below.
    events.pointerMove(0, {900, 900});
    events.pointerMove(0, {60, 50});
    events.releaseAt({60, 50});
    frame();
    EXPECT_EQ(clicks, Lines{"A"});
}

TEST_F(RoutingTest, PressAndReleaseReachEveryHandlerOnTheObjectWhileHeld) {
    // The probe is added to the object that already holds A's Button, so both components must
    // receive the same press and release.
    PointerProbe& probe = pointerProbe(a->object(), "hold");
    events.pressAt({50, 50});
    frame();
    EXPECT_EQ(take(), Lines{"hold:pressed"});
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(take().empty()) << "nothing while held";
    events.releaseAt({50, 50});
    frame();
    // The release is reported before the click, and a handler may rely on that order.
    EXPECT_EQ(take(), (Lines{"hold:released", "hold:clicked"}));
    EXPECT_EQ(clicks, Lines{"A"});
    // The probe overwrites its last event on every call, so this is the position carried by the
    // click.
    EXPECT_EQ(probe.last.position, glm::vec2(50, 50));

    // Handlers beside a non-interactable button still hear the pointer; the button does nothing.
    a->interactable = false;
    tap({50, 50});
    EXPECT_EQ(take(), (Lines{"hold:pressed", "hold:released", "hold:clicked"}));
    EXPECT_EQ(clicks, Lines{"A"});
}

TEST_F(RoutingTest, EachPointerIsFollowedOnItsOwn) {
    pointerProbe(a->object(), "a");
    PointerProbe& pb = pointerProbe(b->object(), "b");
    events.pointerDown(1, {50, 50});
    events.pointerDown(2, {300, 50});
    // Pointer 1 goes up while pointer 2 is still down on B. The release must complete A's click
    // and leave B pressed, which a single shared pressed widget could not do.
    events.pointerUp(1, {50, 50});
    frame();
    EXPECT_EQ(take(), (Lines{"a:pressed", "b:pressed", "a:released", "a:clicked"}));
    EXPECT_TRUE(b->isPressed());
    events.pointerUp(2, {300, 50});
    frame();
    EXPECT_EQ(take(), (Lines{"b:released", "b:clicked"}));
    EXPECT_EQ(pb.last.pointerId, 2);
}

TEST_F(RoutingTest, EventsWaitForTheNextFrameAndKeepTheirOrder) {
    events.pressAt({50, 50});
    // Press and release wait in the same queue. Handled in this order they make a click; the other
    // way round, the release would have no press to match.
    events.releaseAt({50, 50});
    EXPECT_TRUE(clicks.empty()) << "nothing happens before the frame starts";
    frame();
    EXPECT_EQ(clicks, Lines{"A"});
}

TEST_F(UiFixture, PointerPositionsArriveInCanvasUnits) {
    events.setScreenSize({960, 540});  // half the reference resolution
    SceneObject& root = canvas();
    auto& button = widget<Button>(root, "Button", {{100, 100}, {200, 200}});
    PointerProbe& probe = pointerProbe(button.object(), "p");
    // The button covers 100..300 in canvas units, which is 50..150 in pixels at scale 0.5. A hit
    // test that used raw pixels against the canvas rectangle would miss at 75; 75 / 0.5 = 150 is
    // inside.
    tap({75, 75});  // (150, 150) in the canvas
    EXPECT_EQ(take(), (Lines{"p:pressed", "p:released", "p:clicked"}));
    EXPECT_EQ(probe.last.position, glm::vec2(150, 150));
    EXPECT_EQ(probe.last.screenPosition, glm::vec2(75, 75));
}

// ---------------------------------------------------------------- scene events

class Doorbell : public Component {
public:
    int rings = 0;
    std::string lastVisitor;
    void ring() { ++rings; }
    // Counts as a ring too, so rings gives the total over both operations.
    void ringFor(std::string visitor) {
        ++rings;
        lastVisitor = std::move(visitor);
    }
};

TEST_F(UiFixture, OnClickCallsAnOperationOfAnotherComponentConfiguredInTheScene) {
    // Configured calls name their component and operation by string, so both operations are
    // registered here before the click has to find them.
    registry.component<Doorbell>("Doorbell")
        .operation("Ring", &Doorbell::ring)
        .operation("RingFor", &Doorbell::ringFor);
    SceneObject& door = world.createObject("Door");
    auto& bell = door.add<Doorbell>();
    SceneObject& root = canvas();
    auto& button = widget<Button>(root, "Bell", {{0, 0}, {100, 100}});
    // A configured call holds the target object, the component's registered name, the operation's
    // name and the arguments, which are empty for Ring.
    button.onClick.calls.push_back({Ref<SceneObject>(&door), "Doorbell", "Ring", {}});
    button.onClick.calls.push_back({Ref<SceneObject>(&door), "Doorbell", "RingFor", {Value("postman")}});
    int listened = 0;
    // Copies the ring count at the moment the listener runs. It would be 0 if listeners ran before
    // the configured calls, and 2 once both calls have run.
    button.onClick.addListener([&] { listened = bell.rings; });

    tap({50, 50});
    EXPECT_EQ(bell.rings, 2);
    EXPECT_EQ(bell.lastVisitor, "postman");
    EXPECT_EQ(listened, 2) << "listeners from code run after the configured calls";
}

TEST_F(UiFixture, PointerEventsPassPressAndReleaseToConfiguredCalls) {
    registry.component<Doorbell>("Doorbell").operation("Ring", &Doorbell::ring);
    SceneObject& door = world.createObject("Door");
    auto& bell = door.add<Doorbell>();
    SceneObject& pedal = placed(canvas(), "Pedal", {{0, 0}, {100, 100}});
    pedal.add<Image>();
    // No Button is involved: an Image and PointerEvents on the same object are enough to run the
    // configured calls.
    auto& triggers = pedal.add<PointerEvents>();
    triggers.onPressed.calls.push_back({Ref<SceneObject>(&door), "Doorbell", "Ring", {}});
    triggers.onReleased.calls.push_back({Ref<SceneObject>(&door), "Doorbell", "Ring", {}});
    events.pressAt({50, 50});
    frame();
    EXPECT_EQ(bell.rings, 1);
    events.releaseAt({500, 500});  // let go elsewhere: still released
    frame();
    EXPECT_EQ(bell.rings, 2);
}

// ---------------------------------------------------------------- drags

class DragTest : public UiFixture {
protected:
    // A list area with a button inside it, and a probe beside the area.
    DragTest() : root(canvas()) {
        area = &widget<ScrollArea>(root, "List", {{0, 0}, {400, 400}});
        // The probe shares the area's object, so it hears the same drags as the ScrollArea. The
        // presses land on the item, a child, and the drag has to find its handlers on the parent.
        probe = &area->object().add<DragProbe>();
        item = &widget<Button>(area->object(), "Item", {{0, 0}, {400, 100}});
        item->onClick.addListener([this] { ++itemClicks; });
    }
    SceneObject& root;
    ScrollArea* area = nullptr;
    DragProbe* probe = nullptr;
    Button* item = nullptr;
    int itemClicks = 0;
};

TEST_F(DragTest, ADragPastTheThresholdGoesToTheDragHandlersAndCancelsTheClick) {
    events.pressAt({100, 50});
    // This move is 5 units from the press. The next one, at y = 30, is 20 units away and starts
    // the drag.
    events.pointerMove(0, {100, 45});  // under the threshold: no drag yet
    frame();
    EXPECT_TRUE(take().empty());
    events.pointerMove(0, {100, 30});
    events.pointerMove(0, {100, 20});
    frame();
    EXPECT_EQ(take(), (Lines{"drag:began", "drag:dragged", "drag:dragged"}));
    // The first delta runs from the previous position, 45 to 30, and not from the press at 50. The
    // 5 units moved below the threshold are therefore not reported.
    EXPECT_EQ(probe->deltas, (std::vector<glm::vec2>{{0, -15}, {0, -10}}));
    EXPECT_TRUE(area->isDragging());
    // y = 20 is still inside the item (0..100), so it is the drag that prevents the click and not
    // a release off the button.
    events.releaseAt({100, 20});
    frame();
    EXPECT_EQ(take(), Lines{"drag:ended"});
    EXPECT_EQ(itemClicks, 0) << "the list took the drag, so the item does not click";
    EXPECT_FALSE(area->isDragging());
    EXPECT_FALSE(item->isPressed());

    tap({100, 50});
    EXPECT_EQ(itemClicks, 1) << "a tap without moving still clicks";
}

TEST_F(DragTest, ContentOutsideTheAreaIsNotHit) {
    auto& outside = widget<Button>(area->object(), "Far", {{0, 600}, {400, 100}});
    int farClicks = 0;
    outside.onClick.addListener([&] { ++farClicks; });
    // The point is inside the button's own rectangle, y 600..700, but below the area's bottom edge
    // at 400. Clipping alone keeps it from being hit.
    tap({100, 650});
    EXPECT_EQ(farClicks, 0) << "clipped by the scroll area's rectangle";
}

// ---------------------------------------------------------------- scripted taps

TEST_F(RoutingTest, ScriptedClickTapsTheWidgetsCentreInTheNextFrame) {
    events.click(*a);
    EXPECT_TRUE(clicks.empty());
    frame();
    EXPECT_EQ(clicks, Lines{"A"}) << "A's centre (100, 50) is not covered by B";

    // Like a real tap it goes to whatever is on top there, and says so.
    SceneObject& popup = canvas("Popup", 1);
    auto& cover = widget<Button>(popup, "Cover", {{0, 0}, {400, 400}});
    cover.onClick.addListener([this] { clicks.push_back("Cover"); });
    // Emptied so that the last line read below belongs to this click.
    log::clear();
    events.click(*a);
    frame();
    EXPECT_EQ(clicks, (Lines{"A", "Cover"}));
    const auto lines = log::lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Popup/Cover"), std::string::npos) << lines.back();
}

TEST_F(RoutingTest, ScriptedPressHoldsUntilReleased) {
    PointerProbe& probe = pointerProbe(b->object(), "b");
    events.press(*b);
    frame();
    EXPECT_TRUE(b->isPressed());
    // 180 frames of 1/60 s. The journal below shows that holding adds no entries and does not
    // release by itself.
    for (int i = 0; i < 180; ++i) frame();  // three seconds
    events.release(*b);
    frame();
    EXPECT_EQ(take(), (Lines{"b:pressed", "b:released", "b:clicked"}));
    EXPECT_TRUE(probe.last.synthetic);
    EXPECT_EQ(clicks, Lines{"B"});
}

// Runs its action in the next onFrame and then forgets it, so a test can act from inside a frame.
class OnceInFrame : public Component {
public:
    std::function<void()> action;

protected:
    void onFrame() override {
        // The action is emptied before it is called, so it runs once, and an action that sets a
        // new one for the next frame would not have it wiped afterwards.
        if (action) std::exchange(action, nullptr)();
    }
};

TEST_F(RoutingTest, ScriptedClickOnAWidgetDestroyedBeforeTheFrameIsDroppedWithAMessage) {
    // Queued during a frame whose end destroys the button: the tap finds nothing to aim at.
    world.createObject("Script").add<OnceInFrame>().action = [this] {
        // The click has to be queued before the destroy call, while b still refers to a live
        // button.
        events.click(*b);
        world.destroy(b->object());
    };
    frame();
    // Cleared between the two frames, so the single line expected below must come from the frame
    // that tries to deliver the click.
    log::clear();
    frame();
    EXPECT_TRUE(clicks.empty());
    const auto lines = log::lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("destroyed"), std::string::npos) << lines[0];
}

}  // namespace
