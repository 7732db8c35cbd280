// The objective panel: writing and typing a task's message, the music going silent, the start
// moments, the delayed show, hiding; the simple timed panel; the tool detector's message.
#include "HudFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "game/behaviours/AutoDisable.h"
#include "game/level/AlertMessgae.h"
#include "game/level/AutoTyping.h"
#include "game/level/ObjectiveHandler.h"
#include "game/level/ObjectiveSimple.h"

namespace furrow::hudtest {
namespace {

class ObjectiveDisplayTest : public HudTest {
protected:
    // A hidden panel whose child text carries the typing component, as in the gameplay scene.
    ObjectiveHandler& panel(PositionON moment = PositionON::Enabled, bool typingEnabled = true) {
        // The panel starts inactive so that the start moment and the references are set before
        // anything reacts to it being shown. The label is active itself and hidden only through
        // its parent, so showing the panel is enough to wake the typing.
        SceneObject& p = object("StooryTeller", nullptr, false);
        SceneObject& label = object("Message", &p);
        text = &label.add<Text>();
        text->text = "placeholder";
        typing = &label.add<AutoTyping>();
        typing->typingSound = {"typing"};
        typing->setEnabled(typingEnabled);
        ObjectiveHandler& h = p.add<ObjectiveHandler>();
        h.startTObjectiveOn = moment;
        h.objectTiveText = text;
        h.typingText = typing;
        return h;
    }
    // Matches the whole call, including the false for `ignore`, so a typing sound played with true
    // would not be counted.
    long typingSounds() const { return sounds->count("PlayCustomeSoundClip(typing,false)"); }

    Text* text = nullptr;
    AutoTyping* typing = nullptr;
};

TEST_F(ObjectiveDisplayTest, MessageOnAHiddenPanelIsTypedFromTheFirstLetterWithTheMusicOff) {
    ObjectiveHandler& h = panel();
    h.TypText(std::string("Plough"));
    // Stops the test here if nothing was noted, because `front()` on an empty list is invalid.
    ASSERT_FALSE(sounds->calls.empty());
    EXPECT_EQ(sounds->calls.front(), musicOff) << "the music goes silent as the message starts";
    EXPECT_TRUE(h.object().activeSelf());
    EXPECT_EQ(h.lastMsg, "Plough");
    EXPECT_EQ(text->text, "") << "the typing started and cleared the text";
    frames(3);
    EXPECT_EQ(text->text, "P");
    seconds(1);
    EXPECT_EQ(text->text, "Plough");
    // One sound more than there are letters: six letters give seven.
    EXPECT_EQ(typingSounds(), 7);
    // Nothing here is bound to the end of the typing, so finishing a message does not bring the
    // music back by itself.
    EXPECT_EQ(sounds->count(musicOn), 0);
}

TEST_F(ObjectiveDisplayTest, MessageOnAShowingPanelGoesStraightIntoTheText) {
    ObjectiveHandler& h = panel();
    h.TypText(std::string("abc"));
    // Enough for the first letter only, so the second message arrives in the middle of a run.
    frames(4);
    ASSERT_EQ(text->text, "a");

    h.TypText(std::string("Water the crop"));
    EXPECT_EQ(text->text, "Water the crop") << "written at once";
    EXPECT_EQ(h.lastMsg, "Water the crop");
    seconds(1);
    // No new run: the run in progress went on with its own message.
    EXPECT_EQ(text->text, "abc");
    // Three letters plus one, all from the first run. Typing the second message as well would have
    // added many more.
    EXPECT_EQ(typingSounds(), 4);
}

TEST_F(ObjectiveDisplayTest, LastTextBeforeAnyMessageShowsAnEmptyPanel) {
    ObjectiveHandler& h = panel();
    h.TypLastText();
    // The label held "placeholder" when it was built, so the empty text checked below shows that
    // the empty last message really replaced it.
    seconds(1);
    EXPECT_TRUE(h.object().activeSelf());
    EXPECT_EQ(text->text, "");

    // The panel is already showing after the call above, so this message is written straight into
    // the text while still being kept as the last one.
    h.TypText(std::string("Sow"));
    h.TypTextCustome("Spray");
    EXPECT_EQ(h.lastMsg, "Sow") << "the custom form does not keep its message";
    // The panel has to be hidden again for the last message to be shown afresh; the text then
    // changes from "Spray" to "Sow", which proves that it came from `lastMsg`.
    h.object().setActive(false);
    h.TypLastText();
    seconds(1);
    EXPECT_EQ(text->text, "Sow");
}

TEST_F(ObjectiveDisplayTest, StartMomentShowsThePanelWithoutACall) {
    struct Case {
        PositionON moment;
        bool shows;
    };
    // The Disable row expects nothing because the panel is not switched off before the checks are
    // made.
    for (const Case c : {Case{PositionON::None, false}, Case{PositionON::Created, true},
                         Case{PositionON::FirstFrame, true}, Case{PositionON::Enabled, true},
                         Case{PositionON::Disable, false}}) {
        SCOPED_TRACE(static_cast<int>(c.moment));
        // The typing component is switched off in the scene: only the panel's show enables it.
        ObjectiveHandler& h = panel(c.moment, false);
        h.object().setActive(true);
        // The FirstFrame row needs a frame to run before its moment comes.
        frames(1);
        EXPECT_EQ(typing->enabled(), c.shows);
        EXPECT_EQ(sounds->count(musicOff) > 0, c.shows);
        world.destroy(h.object());
        frames(1);
        // Cleared after the old panel is gone, so that neither its show nor its removal is counted
        // in the next row, which only asks whether the music went off at all.
        sounds->calls.clear();
    }
}

TEST_F(ObjectiveDisplayTest, DelayedShowWaitsRealTimeThroughAPause) {
    // The hidden case shows that the wait runs although the panel itself is inactive, and the
    // showing case that an active panel still waits before its typing is enabled.
    for (bool showing : {false, true}) {
        SCOPED_TRACE(showing ? "showing panel" : "hidden panel");
        // With no start moment and the typing switched off, only the delayed show can enable the
        // typing or silence the music.
        ObjectiveHandler& h = panel(PositionON::None, false);
        if (showing) h.object().setActive(true);
        pause();
        h.TypText("Harvest", 0.5f);
        h.TypText("Harvest", 0.8f);  // each call waits on its own
        EXPECT_EQ(text->text, "Harvest") << "the text is written at once";
        // Unlike the form without a delay, this one does not keep its message, so `TypLastText`
        // would not bring it back.
        EXPECT_EQ(h.lastMsg, "");
        seconds(0.4f);
        EXPECT_FALSE(typing->enabled());
        EXPECT_EQ(sounds->count(musicOff), 0);
        // 0.6 s in total: past the first wait of 0.5 s and short of the second of 0.8 s, hence
        // exactly one call to silence the music. The 0.3 s further down passes 0.8 s too.
        seconds(0.2f);
        EXPECT_TRUE(h.object().activeSelf());
        EXPECT_TRUE(typing->enabled()) << "shown after half a second of real time, the clock standing still";
        EXPECT_EQ(sounds->count(musicOff), 1);
        seconds(0.3f);
        EXPECT_EQ(sounds->count(musicOff), 2) << "the second wait ends too";

        world.destroy(h.object());
        // The pause belongs to the world, which both rounds share, so it has to be lifted by hand.
        world.time().setScale(1);
        frames(1);
        sounds->calls.clear();
    }
}

TEST_F(ObjectiveDisplayTest, ADelayedShowOutlivesThePanelHidingDuringItsWait) {
    // With no start moment, an enabled typing component at the end can only come from the delayed
    // show and not from the panel being activated.
    ObjectiveHandler& h = panel(PositionON::None, false);
    h.object().setActive(true);
    h.TypText("Plough", 0.5f);
    seconds(0.2f);
    h.HideObjectivePanel();
    // 0.7 s after the message, so the 0.5 s wait ran out while the panel was hidden.
    seconds(0.5f);
    EXPECT_TRUE(h.object().activeSelf()) << "the show still comes";
    EXPECT_TRUE(typing->enabled());
}

TEST_F(ObjectiveDisplayTest, HidingPlaysAnAlertAndLeavesTheMusicOffUntilSoundsOn) {
    ObjectiveHandler& h = panel();
    h.TypText(std::string("Park"));
    seconds(1);
    sounds->calls.clear();

    h.HideObjectivePanel();
    EXPECT_FALSE(h.object().activeSelf());
    // The whole list is compared, so hiding may add nothing beside the alert, and in particular no
    // call that starts the music.
    EXPECT_EQ(sounds->calls, (std::vector<std::string>{alertSound}));
    h.SoundsOn();
    EXPECT_EQ(sounds->calls.back(), musicOn);
}

TEST_F(ObjectiveDisplayTest, EffectByNameShowsThePanelAndCancelsItsOtherPendingCalls) {
    ObjectiveHandler& h = panel(PositionON::None);
    h.object().setActive(true);
    h.callLater("TypeEffect", 1);
    h.callLater("TypeEffect", 2);
    // Only the first call is due by now. The second would stay pending until 2 s, so finding none
    // pending means that the first one cancelled it.
    seconds(1.1f);
    EXPECT_EQ(sounds->count(musicOff), 1);
    EXPECT_FALSE(h.isCallPending("TypeEffect"));
}

// ---- the simple timed panel ----

class ObjectiveSimpleTest : public HudTest {
protected:
    // `objectiveTxt` is left unset on purpose of the lookup: the label is a child, and the panel
    // has to find it when it is enabled.
    ObjectiveSimple& simplePanel() {
        SceneObject& p = object("Simple", nullptr, false);
        label = &object("Label", &p).add<Text>();
        animator = &p.add<Animator>();
        animator->parameters = {{"On", AnimatorParameterKind::Bool, 0}};
        hide = &p.add<AutoDisable>();
        return p.add<ObjectiveSimple>();
    }
    Text* label = nullptr;
    Animator* animator = nullptr;
    AutoDisable* hide = nullptr;
};

TEST_F(ObjectiveSimpleTest, TimedMessageAnimatesOutBeforeItsAutoDisableHidesIt) {
    ObjectiveSimple& s = simplePanel();
    // Switched on and off once to let the lookup happen, leaving the panel hidden so that
    // `SetText` has to show it.
    s.object().setActive(true);
    s.object().setActive(false);
    EXPECT_EQ(s.objectiveTxt.get(), label) << "the text is found in the children when enabled";
    s.SetText("Well done", 3);
    EXPECT_EQ(label->text, "Well done");
    EXPECT_TRUE(s.object().activeSelf());
    EXPECT_FLOAT_EQ(hide->disableDelay, 3);
    EXPECT_TRUE(animator->getBool("On"));

    // The animation is due off at 3 - 1.3 = 1.7 s, so it is checked at 1.65 s and 1.75 s. The
    // hiding at 3 s is bracketed in the same way, at 2.95 s and 3.05 s.
    seconds(1.65f);
    EXPECT_TRUE(animator->getBool("On"));
    seconds(0.1f);
    EXPECT_FALSE(animator->getBool("On")) << "1.3 seconds before the end";
    seconds(1.2f);
    EXPECT_TRUE(s.object().activeSelf());
    seconds(0.1f);
    EXPECT_FALSE(s.object().activeSelf()) << "hidden by its AutoDisable after 3 scaled seconds";
}

TEST_F(ObjectiveSimpleTest, ShortHideMakesTheAnimationOffDueAtOnce) {
    ObjectiveSimple& s = simplePanel();
    s.SetText("Hi");
    // Switched on first, so that the change to off can be seen.
    s.Animtor(true);
    // 1 - 1.3 is below zero, so there is nothing to wait for and the next frame already switches
    // the animation off.
    s.HideObjective(1);
    EXPECT_FLOAT_EQ(hide->disableDelay, 1);
    frames(1);
    EXPECT_FALSE(animator->getBool("On"));
    EXPECT_FALSE(s.isCallPending("AnimtorOff"));
}

// ---- the tool detector ----

TEST_F(HudTest, ToolDetectorSpeaksOnlyForAttachBodiesAndOnlyUnderItsName) {
    struct Case {
        const char* detectorName;
        const char* bodyTag;
        bool speaks;
    };
    // The second row changes only the body's tag and the third only the detector's name, so each
    // shows that its condition is needed by itself.
    for (const Case c : {Case{"Rear ToolDetector", "attach", true}, Case{"Rear ToolDetector", "Player", false},
                         Case{"RearSensor", "attach", false}}) {
        SCOPED_TRACE(std::string(c.detectorName) + " / " + c.bodyTag);
        SceneObject& teller = object("Teller", nullptr, false);
        Text& message = teller.add<Text>();
        ObjectiveHandler& objective = teller.add<ObjectiveHandler>();
        objective.objectTiveText = &message;
        // The detector is given no reference to the panel; it reaches it through the
        // `stooryTeller` field of the component registered as "GamePlayHandler".
        world.createObject("GamePlay").add<FakeGamePlayHandler>().stooryTeller = &teller;

        SceneObject& detector = object(c.detectorName);
        detector.add<BoxCollider>().isTrigger = true;
        AlertMessgae& alert = detector.add<AlertMessgae>();
        SceneObject& body = object("Body");
        body.setTag(c.bodyTag);
        // The trigger message is delivered directly, so the result does not depend on positions or
        // on a physics step.
        PhysicsMessages::triggerEntered(alert, body.add<BoxCollider>());

        EXPECT_EQ(message.text, c.speaks ? AlertMessgae::message : "");
        EXPECT_EQ(teller.activeSelf(), c.speaks);
        // All four objects go, because a leftover "GamePlay" object would let the next row's
        // detector find a handler whose panel is already destroyed.
        for (SceneObject* o : {&teller, &detector, &body, world.findByName("GamePlay")}) world.destroy(*o);
        frames(1);
        // `GameManager` is shared state outside the world, so destroying the objects does not
        // reset it.
        GameManager::resetForTests();
    }
}

}  // namespace
}  // namespace furrow::hudtest
