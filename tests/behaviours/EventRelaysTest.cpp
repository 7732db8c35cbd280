// Contact relays (which phases raise which event, tag rules, trigger flag), activation and
// animator helpers, and the runtime button helper.
#include "../level/hud/HudFixture.h"

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "game/behaviours/AutoAnimatorspeed.h"
#include "game/behaviours/AutoColliderEvents.h"
#include "game/behaviours/AutoIKToPos.h"
#include "game/behaviours/AutoTriggerEvents.h"
#include "game/behaviours/AutoTriggerHide.h"
#include "game/behaviours/AutoTriggerShow.h"
#include "game/behaviours/AutoanimatorRepeat.h"
#include "game/behaviours/ButtonClickEventRunTime.h"
#include "game/behaviours/OnEnable_Event.h"

#include <string>

namespace furrow::hudtest {
namespace {

// Relays are driven without any physics: a test passes a relay and a collider to one of the phase
// functions, as if a contact had just happened. Listeners append one letter per raising to a
// string, so a single comparison shows which events were raised, how often and in what order.
class EventRelaysTest : public HudTest {
protected:
    // A body of `tag` whose collider is what a relay is told touched it.
    Collider& visitor(const char* tag) {
        SceneObject& o = object("Visitor");
        o.setTag(tag);
        return o.add<BoxCollider>();
    }
    // Counts the raisings of an event through a listener.
    static void count(SceneEvent& event, std::string& log, char mark) {
        // The string is held by reference and the mark by value. The string therefore has to
        // outlive every raising of the event, including those that come from clearing the scene.
        event.addListener([&log, mark] { log += mark; });
    }
    using Phase = void (*)(Component&, Collider&);
    // The four phases share one signature, so a test can list them in the order of a real contact
    // and run them in a loop.
    static constexpr Phase enter = &PhysicsMessages::triggerEntered;
    static constexpr Phase stay = &PhysicsMessages::triggerStaying;
    static constexpr Phase leave = &PhysicsMessages::triggerLeft;
    static constexpr Phase collide = &PhysicsMessages::collided;
};

TEST_F(EventRelaysTest, ColliderEventsRaiseByPhaseAndSetting) {
    using On = AutoColliderEvents::EventsOn;
    struct Case {
        On on;
        const char* raised;  // for a trigger contact entering, staying twice and leaving
    };
    // The phases are sent as enter, stay, stay, leave. All therefore gives "essx", with one letter
    // for each of the two stays, while Enter_Exit skips both stays and gives "ex".
    const Case cases[] = {{On::None, ""},    {On::All, "essx"},       {On::Enter, "e"},        {On::Exit, "x"},
                          {On::Enter_Exit, "ex"}, {On::Stay, "ss"}, {On::Stay_Exit, "ssx"}};
    Collider& player = visitor("Player");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.on));
        SceneObject& zone = object("Zone");
        zone.add<BoxCollider>();
        auto& relay = zone.add<AutoColliderEvents>();
        relay.callEventOn = c.on;
        relay.interactionType = ObjectInteractionType::Trigger;
        std::string raised;
        count(relay.actionOnEnter.onActionComplete, raised, 'e');
        count(relay.actionOnSaty.onActionComplete, raised, 's');
        count(relay.actionOnExit.onActionComplete, raised, 'x');
        for (Phase phase : {enter, stay, stay, leave}) phase(relay, player);
        EXPECT_EQ(raised, c.raised);
        // The player is kept for all the cases, but each gets a fresh zone. The frame lets the
        // destruction finish before the next zone is made.
        world.destroy(zone);
        frames(1);
    }
}

TEST_F(EventRelaysTest, RelaysCountContactsByKindAndTag) {
    struct Case {
        ObjectInteractionType kind;
        const char* tag;
        bool triggerCounts, collisionCounts, isTrigger;
    };
    // A kind of None counts the same contacts as Both. Collision and Trigger each drop the other
    // sort of contact, and Trigger is the one kind that leaves the box as a trigger. The last two
    // rows vary the tag: a longer tag still counts when it contains "Player", and "Trolly" alone
    // does not.
    const Case cases[] = {
        {ObjectInteractionType::None, "Player", true, true, false},
        {ObjectInteractionType::Both, "Player", true, true, false},
        {ObjectInteractionType::Collision, "Player", false, true, false},
        {ObjectInteractionType::Trigger, "Player", true, false, true},
        {ObjectInteractionType::Both, "PlayerTrolly", true, true, false},  // contains "Player"
        {ObjectInteractionType::Both, "Trolly", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.kind) << " " << c.tag);
        Collider& other = visitor(c.tag);
        // The zone is made inactive so that the kind and the phase are set before the relays are
        // first enabled.
        SceneObject& zone = object("Zone", nullptr, false);
        auto& box = zone.add<BoxCollider>();
        // The flag starts as the opposite of what is expected, so the check after enabling proves
        // that a relay wrote it. In the Trigger row it starts false and must become true; in the
        // others it starts true and must become false.
        box.isTrigger = !c.isTrigger;
        auto& colliderRelay = zone.add<AutoColliderEvents>();
        auto& triggerRelay = zone.add<AutoTriggerEvents>();
        colliderRelay.interactionType = c.kind;
        colliderRelay.callEventOn = AutoColliderEvents::EventsOn::Enter;
        triggerRelay.interactionType = c.kind;
        triggerRelay.callEventOn = AutoTriggerEvents::EventsOn::Enter;
        zone.setActive(true);
        EXPECT_EQ(box.isTrigger, c.isTrigger);
        std::string raised;
        count(colliderRelay.actionOnEnter.onActionComplete, raised, 'c');
        count(triggerRelay.actionOnEnter.onActionComplete, raised, 't');
        enter(colliderRelay, other);
        enter(triggerRelay, other);
        // Both relays are told of the same contact, the collider relay first, so the result is
        // either "ct" or nothing. A single letter would mean that the two disagree on the rule.
        EXPECT_EQ(raised, c.triggerCounts ? "ct" : "");
        raised.clear();
        collide(colliderRelay, other);
        collide(triggerRelay, other);
        EXPECT_EQ(raised, c.collisionCounts ? "ct" : "");
        clearScene();
    }
}

// The relay is sent the same stay message as a collider relay, but it has no event for it. With
// Both set, the sequence enter, stay, leave gives "ex".
TEST_F(EventRelaysTest, TriggerEventsHaveNoStayPhase) {
    Collider& player = visitor("Player");
    auto& relay = object("Gate").add<AutoTriggerEvents>();
    relay.callEventOn = AutoTriggerEvents::EventsOn::Both;
    std::string raised;
    count(relay.actionOnEnter.onActionComplete, raised, 'e');
    count(relay.actionOnExit.onActionComplete, raised, 'x');
    for (Phase phase : {enter, stay, leave}) phase(relay, player);
    EXPECT_EQ(raised, "ex");
}

TEST_F(EventRelaysTest, ShowAndHideZonesNeedTheExactTag) {
    // The sign starts hidden, so finding it active at the end shows that the zone switched it on.
    SceneObject& sign = object("Sign", nullptr, false);
    SceneObject& hideZone = object("HideZone");
    auto& hide = hideZone.add<AutoTriggerHide>();
    SceneObject& showZone = object("ShowZone");
    auto& show = showZone.add<AutoTriggerShow>();
    show.showObject = &sign;
    std::string raised;
    count(hide.actionComplete.onActionComplete, raised, 'h');
    count(show.actionComplete.onActionComplete, raised, 's');
    // "ParkBay" contains "Park" but is not equal to it. The contact relays would accept such a tag
    // by its contents, while these two zones must ignore it.
    Collider& longer = visitor("ParkBay");
    enter(hide, longer);
    enter(show, longer);
    EXPECT_EQ(raised, "");
    Collider& park = visitor("Park");
    enter(show, park);
    enter(hide, park);
    EXPECT_EQ(raised, "sh");
    EXPECT_TRUE(sign.activeSelf());
    EXPECT_FALSE(hideZone.activeSelf()) << "without a target it hides its own object";
}

TEST_F(EventRelaysTest, AnEventWhoseListenerDestroysObjectsSkipsTheGoneOnes) {
    // Level set-up destroys the other levels while their relays' events are being raised.
    SceneObject& doomed = object("OtherLevel");
    doomed.add<Button>();
    SceneObject& zone = object("Zone");
    auto& relay = zone.add<OnEnable_Event>();
    // Switched off first, so that activating the zone further down is what raises the event, with
    // the stored call and the listener in place by then.
    zone.setActive(false);
    relay.onEnable.calls.push_back({&doomed, "", "setActive", {Value(false)}});
    relay.onEnable.addListener([&] { relay.onEnable.calls.clear(); });  // changes the event it is raised from
    // The target is destroyed and a frame is run before the event is raised, so the stored call
    // then refers to an object that no longer exists.
    world.destroy(doomed);
    frames(1);
    log::clear();
    zone.setActive(true);
    EXPECT_TRUE(relay.onEnable.calls.empty());
    // The log was cleared just before the enabling, so this single line comes from the raising. It
    // shows that the stored call was still handled, and skipped with a message, although the
    // listener empties the list during the same raising.
    const auto lines = log::lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("gone"), std::string::npos);
}

TEST_F(EventRelaysTest, OnEnableEventRaisesAtEachEnablingAndDisabling) {
    // Starting inactive lets both listeners be in place before the first enabling, so the three
    // switches below are recorded from the beginning as "+-+".
    SceneObject& panel = object("Panel", nullptr, false);
    auto& relay = panel.add<OnEnable_Event>();
    std::string raised;
    count(relay.onEnable, raised, '+');
    count(relay.onDisable, raised, '-');
    panel.setActive(true);
    panel.setActive(false);
    panel.setActive(true);
    EXPECT_EQ(raised, "+-+");
    world.clear();
    EXPECT_EQ(raised, "+-+-") << "unloading the scene disables it too";
}

TEST_F(EventRelaysTest, RandomChildPicksShowOneAndEmptyParentsDoNothing) {
    SceneObject& group = object("Crates");
    for (int i = 0; i < 4; ++i) object("Crate", &group);
    auto& relay = object("Zone").add<AutoTriggerEvents>();
    // The pick is random, so the test counts the children shown and does not ask which one it is.
    // The four crates start active, so a count of one also shows that the other three were hidden.
    relay.RandomeEnable(&group);
    int shown = 0;
    for (const auto& c : group.children()) shown += c->activeSelf();
    EXPECT_EQ(shown, 1);
    relay.RandomeDisable(&group);
    SceneObject& empty = object("Empty");
    // Cleared so that the two calls on the childless parent are counted alone. Together they may
    // log one line, not one each.
    log::clear();
    relay.RandomeEnable(&empty);
    relay.RandomeDisable(&empty);
    EXPECT_EQ(log::lines().size(), 1u) << "one warning";
}

TEST_F(EventRelaysTest, AnimatorRepeatTriggersOnceWithTheDefaultsInRealTime) {
    SceneObject& gate = object("Gate", nullptr, false);
    auto& animator = gate.add<Animator>();
    animator.parameters = {{"play", AnimatorParameterKind::Trigger, 0}};
    auto& repeat = gate.add<AutoanimatorRepeat>();
    gate.setActive(true);
    // With the game clock stopped, a repeat that counted game time would never fire. The trigger
    // seen below must come from the real clock.
    pause();  // real time runs on
    int triggers = 0;
    for (int f = 0; f < 60 * 16; ++f) {
        frames(1);
        // A trigger stays set until something resets it. Resetting it as soon as it is seen makes
        // one firing count once, not once for every following frame.
        if (animator.getBool("play")) {
            ++triggers;
            animator.resetTrigger("play");
        }
        // At 60 frames a second this is 4 s, and the next check is at 6 s, so the two enclose the
        // single firing at 5 s.
        if (f == 60 * 4) {
            EXPECT_EQ(triggers, 0) << "not before 5 s";
        }
        if (f == 60 * 6) {
            EXPECT_EQ(triggers, 1);
        }
        // Switching the gate off and on at 11 s would start a new run if enabling reset the
        // counter. The total must still be one when the loop ends.
        if (f == 60 * 11) {
            gate.setActive(false);
            gate.setActive(true);  // the count is kept over enablings
        }
    }
    EXPECT_EQ(triggers, 1);
    EXPECT_EQ(repeat.counter, 1);
}

TEST_F(EventRelaysTest, AnimatorSpeedIsSetAfterItsDelay) {
    SceneObject& mill = object("Windmill", nullptr, false);
    auto& animator = mill.add<Animator>();
    auto& speed = mill.add<AutoAnimatorspeed>();
    // The delay is set while the object is inactive and runs from the activation. The checks at
    // 0.9 s and 1.1 s enclose the change from speed 1 to speed 3.
    speed.startDelay = 1;
    speed.animSpeed = 3;
    mill.setActive(true);
    seconds(0.9f);
    EXPECT_EQ(animator.speed, 1);
    seconds(0.2f);
    EXPECT_EQ(animator.speed, 3);
    // The delayed call is made once. Nothing may stay scheduled that would overwrite the speed
    // again later.
    EXPECT_FALSE(speed.isCallPending("SetAnimatorSpeed"));
}

TEST_F(EventRelaysTest, IkGoalsFollowTheTargetsOnlyWhileActive) {
    SceneObject& figure = object("Farmer");
    auto& animator = figure.add<Animator>();
    auto& ik = figure.add<AutoIKToPos>();
    SceneObject& handle = object("Handle");
    handle.transform().setPosition({1, 1, 0});
    ik.animator = &animator;
    ik.ikPositions.rightHand = &handle;
    // Moving to the goal is asked for while the IK itself is still off. The weight must stay 0
    // until ikActive is set as well.
    ik.MoveToIkPos = true;
    frames(1);
    EXPECT_EQ(ik.goals[IkLimb::RightHand].positionWeight, 0) << "IK off";
    ik.ikActive = true;
    frames(1);
    EXPECT_EQ(ik.goals[IkLimb::RightHand].positionWeight, 1) << "a weight of 5 is full";
    EXPECT_EQ(ik.goals[IkLimb::RightHand].position, glm::vec3(1, 1, 0));
    // A limb without a target object is marked as such, so its goal is not mistaken for a real
    // position at the origin.
    EXPECT_FALSE(ik.goals[IkLimb::LeftFoot].hasTarget);
}

TEST_F(EventRelaysTest, RuntimeButtonListensOnceAndReportsABadTemplate) {
    SceneObject& levelButton = object("LevelButton");
    auto& button = levelButton.add<Button>();
    auto& helper = levelButton.add<ButtonClickEventRunTime>();
    // Each round enables the helper again. If enabling added a listener without checking for an
    // earlier one, the button would end with several and answer one click several times.
    for (int i = 0; i < 3; ++i) {
        levelButton.setActive(false);
        levelButton.setActive(true);
    }
    EXPECT_EQ(button.onClick.listenerCount(), 1u);
    helper.SetInteractable(false);
    EXPECT_FALSE(button.interactable);

    // This overload takes a template object and makes a copy of it, unlike the bool one above. The
    // Ref is spelled out because a raw pointer converts to bool by a standard conversion, which
    // overload resolution ranks above building a Ref.
    helper.SetInteractable(Ref<SceneObject>(&levelButton));
    frames(1);
    // One helper is the original on the level button and the other is on the copy made from it.
    EXPECT_EQ(world.findAll<ButtonClickEventRunTime>().size(), 2u);
    SceneObject& plain = object("PlainTemplate");
    log::clear();
    // The template has no helper component, so the call must report that in a single line.
    helper.SetInteractable(Ref<SceneObject>(&plain));
    const auto lines = log::lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("has no ButtonClickEventRunTime"), std::string::npos);
}

}  // namespace
}  // namespace furrow::hudtest
