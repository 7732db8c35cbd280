// The HUD feedback: the screen fader, the progress bar, the guide arrows, the counting text and
// the alert pop-up.
#include "HudFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/AlertHandler.h"
#include "game/level/ArrowsHandler.h"
#include "game/level/AutoImageFader.h"
#include "game/level/CounnterEffect.h"
#include "game/level/FillBarHelpingScript.h"

namespace furrow::hudtest {
namespace {

// ---- fader ----

class ImageFaderTest : public HudTest {
protected:
    // Builds a hidden fader with its Image on the same object. `overlay` is reassigned on each
    // call, so it refers to the image of the fader built last; a test holding two faders has to
    // read the earlier one's colour before asking for the second.
    AutoImageFader& fader(bool offAfterCall = true, SceneObject* parent = nullptr) {
        frames(1);  // so that the frame time is 1/60 s when the fade starts
        SceneObject& o = object("Fader", parent, false);
        overlay = &o.add<Image>();
        AutoImageFader& f = o.add<AutoImageFader>();
        f.offAfterCall = offAfterCall;
        return f;
    }
    Image* overlay = nullptr;
};

TEST_F(ImageFaderTest, EveryCallRestartsFromOpaqueBlack) {
    AutoImageFader& f = fader();
    f.FadedEffect(true);
    EXPECT_TRUE(f.object().activeSelf());
    // The default fade takes two seconds, so one frame lowers alpha by (1/60) / 2, about 0.0083.
    EXPECT_EQ(overlay->color, (Color{0, 0, 0, 1 - frame / 2})) << "the first step falls in the frame of the call";
    seconds(1.5f);
    // 1.5 s of a 2 s fade leaves 1 - 1.5 / 2 = 0.25; the tolerance takes in the extra step made in
    // the frame of the call.
    EXPECT_NEAR(overlay->color.a, 0.25f, 0.02f);

    f.FadedEffect(true);
    EXPECT_NEAR(overlay->color.a, 1, 0.01f) << "back to opaque black";
    // The first fade would have ended 0.5 s after the second call, so a fader still shown one
    // second after it proves that the earlier run was dropped and not left running beside the new
    // one.
    seconds(1);
    EXPECT_TRUE(f.object().activeSelf()) << "the first fade does not finish";
    EXPECT_NEAR(overlay->color.a, 0.5f, 0.01f);
    // Together with the second above this makes 123 frames, just past the 120 of a full two-second
    // fade.
    seconds(1.05f);
    EXPECT_FALSE(f.object().activeSelf()) << "hidden at the end of the second fade";
}

TEST_F(ImageFaderTest, EndStateOfEachFade) {
    struct Case {
        bool fadeIn;
        float length;
        bool offAfterCall;
        float alphaAtEnd;
        // 0 means hidden within the call itself, and `never` means that the fader is still shown
        // when the row ends.
        float activeFor;  // seconds the fader stays shown after the call
    };
    const float never = 1e9f;
    // A fade-in clears the overlay to alpha 0 and hides it when the length is over. A fade-out
    // ends opaque and holds for one more second before hiding: 1 + 1 = 2 s for length 1, and 0 + 1
    // = 1 s for length 0. A fade-in of length 0 hides at once, with alpha still 1.
    for (const Case c : {Case{true, 1, true, 0, 1}, Case{true, 1, false, 0, never}, Case{false, 1, true, 1, 2},
                         Case{false, 1, false, 1, never}, Case{true, 0, true, 1, 0}, Case{false, 0, true, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << "fadeIn " << c.fadeIn << " length " << c.length << " off " << c.offAfterCall);
        AutoImageFader& f = fader(c.offAfterCall);
        f.FadedEffect(Color{1, 1, 1, 1}, c.fadeIn, c.length);
        EXPECT_EQ(f.object().activeSelf(), c.activeFor > 0) << "at once";
        if (c.activeFor > 0) {
            // Stops 0.05 s short of the expected hiding, so that the 0.1 s further down steps over
            // it: for 2 s the fader is checked at 1.95 s and again at 2.05 s. Rows that never hide
            // wait 3 s, longer than the longest timed row.
            seconds(c.activeFor < never ? c.activeFor - 0.05f : 3);
            EXPECT_TRUE(f.object().activeSelf());
            EXPECT_EQ(overlay->color.r, 1) << "colour kept";
        }
        seconds(0.1f);
        EXPECT_EQ(f.object().activeSelf(), c.activeFor == never);
        EXPECT_NEAR(overlay->color.a, c.alphaAtEnd, 0.02f);
        // Each row builds its own fader, so the old one is removed with a frame in between to keep
        // rows apart.
        world.destroy(f.object());
        frames(1);
    }
}

TEST_F(ImageFaderTest, PauseHoldsAFadeAndAnInactiveParentStopsIt) {
    AutoImageFader& f = fader();
    f.FadedEffect(true, 1);
    seconds(0.5f);
    pause();
    // Twice the whole length of the fade, so any progress made during the pause would have
    // finished and hidden it.
    seconds(2);
    EXPECT_TRUE(f.object().activeSelf());
    EXPECT_NEAR(overlay->color.a, 0.5f, 0.02f);

    SceneObject& hiddenParent = object("HiddenHud", nullptr, false);
    // From here `overlay` is the orphan's image, no longer that of the paused fader.
    AutoImageFader& orphan = fader(true, &hiddenParent);
    // A colour that no fade in this test produces, so that even a single write by the call would
    // show up below.
    overlay->color = Color{1, 0, 0, 0.3f};
    orphan.FadedEffect(true);
    EXPECT_FALSE(orphan.object().activeSelf()) << "left inactive";
    EXPECT_EQ(overlay->color, (Color{1, 0, 0, 0.3f})) << "and nothing else happens";
}

// ---- progress bar ----

TEST_F(HudTest, ProgressBarTextFillAndCompletion) {
    SceneObject& panel = object("FillBar");
    Image& bar = object("Bar", &panel).add<Image>();
    Text& label = object("Percent", &panel).add<Text>();
    auto& fill = panel.add<FillBarHelpingScript>();
    fill.fillBar = &bar;
    fill.fillTxt = &label;
    int completions = 0;
    fill.actionComplete.onActionComplete.addListener([&] { ++completions; });

    // The rows share one bar and run in order: `completions` is a running total, and what a row
    // expects depends on whether an earlier one left the bar completed.
    struct Step {
        const char* what;
        float counter;  // < 0: ResetValues()
        float max;
        const char* text;
        float amount;
        bool completed;
        int completions;
    };
    // Percentages are cut, not rounded: 2 of 3 is 66.67 and shows "66 %". Once completed, the bar
    // ignores further fills, so 4 of 3 keeps "100 %" and raises no second event. After the reset
    // the same 4 of 3 is accepted: the text shows the raw 133 %, the fill amount stops at 1 and
    // the event fires again.
    for (const Step s : {Step{"1 of 3", 1, 3, "33 %", 1.f / 3, false, 0}, Step{"2 of 3", 2, 3, "66 %", 2.f / 3, false, 0},
                         Step{"3 of 3", 3, 3, "100 %", 1, true, 1}, Step{"past full", 4, 3, "100 %", 1, true, 1},
                         Step{"reset", -1, 0, "00 %", 0, false, 1}, Step{"7 of 10", 7, 10, "70 %", 0.7f, false, 1},
                         Step{"over at once", 4, 3, "133 %", 1, true, 2}}) {
        SCOPED_TRACE(s.what);
        // The row's `max` is not used for a reset.
        if (s.counter < 0) fill.ResetValues();
        else fill.Fill(s.counter, s.max);
        EXPECT_EQ(label.text, s.text);
        EXPECT_FLOAT_EQ(fill.GetValues(), s.amount);
        EXPECT_EQ(fill.completed, s.completed);
        EXPECT_EQ(completions, s.completions);
    }
    fill.FillBarCompleted();
    // The text is compared exactly, spelling and trailing space included, so a change to the label
    // in the game code has to be made here too.
    EXPECT_EQ(label.text, "Comleted ");
}

// ---- guide arrows ----

TEST_F(HudTest, AtMostOneArrowGroupShows) {
    // Kept inactive until the four groups are assigned, because enabling the handler already
    // switches groups and needs them in place.
    SceneObject& holder = object("Arrows", nullptr, false);
    auto& arrows = holder.add<ArrowsHandler>();
    SceneObject* groups[4];
    const char* names[4] = {"Tools", "Levels", "WareHouses", "Parking"};
    // The groups start active themselves, so the "Tools" result after enabling also proves that
    // the other three were switched off.
    for (int i = 0; i < 4; ++i) groups[i] = &object(names[i], &holder);
    arrows.toolsArows = groups[0];
    arrows.levelArrows = groups[1];
    arrows.wareHouseArrows = groups[2];
    arrows.parkingArrows = groups[3];
    // Joins the names of all the active groups, so comparing with a single name checks at once
    // that this group shows and that no other does.
    auto shown = [&] {
        std::string out;
        for (int i = 0; i < 4; ++i)
            if (groups[i]->activeSelf()) out += names[i];
        return out;
    };

    holder.setActive(true);
    EXPECT_EQ(shown(), "Tools") << "enabling shows the tool arrows";
    EXPECT_EQ(ArrowsHandler::instance(), &arrows);

    struct Case {
        void (ArrowsHandler::*enable)(bool);
        bool on;
        const char* shown;
    };
    // The first five rows switch from one group to another. The last passes false for parking
    // while the level arrows show and expects nothing left: each call clears the other groups
    // whatever its argument.
    for (const Case c : {Case{&ArrowsHandler::EnableLevelsArrows, true, "Levels"},
                         Case{&ArrowsHandler::EnableWareHousesArrows, true, "WareHouses"},
                         Case{&ArrowsHandler::EnableParkingArrows, true, "Parking"},
                         Case{&ArrowsHandler::EnableToolsArrows, true, "Tools"},
                         Case{&ArrowsHandler::EnableLevelsArrows, true, "Levels"},
                         Case{&ArrowsHandler::EnableParkingArrows, false, ""}}) {
        SCOPED_TRACE(c.shown);
        (arrows.*c.enable)(c.on);
        EXPECT_EQ(shown(), c.shown);
    }

    // The stored handler gone, the next active one is looked up.
    auto& second = object("MoreArrows").add<ArrowsHandler>();
    // `second` was created while the first handler was still the stored one, so `instance()` has
    // to notice that its stored handler is gone.
    world.destroy(holder);
    frames(1);
    EXPECT_EQ(ArrowsHandler::instance(), &second);
}

// ---- counting text ----

class CounnterEffectTest : public HudTest {
protected:
    // The object stays inactive until the text, the sound and the listener are all in place, so
    // the component first becomes active with everything it looks for on its own object.
    CounnterEffect& counter() {
        SceneObject& o = object("Reward", nullptr, false);
        label = &o.add<Text>();
        sound = &o.add<AudioSource>();
        sound->clip = "count";
        // A looping clip does not end by itself, so a silent source after the count means that the
        // effect stopped it.
        sound->loop = true;
        CounnterEffect& c = o.add<CounnterEffect>();
        c.onCounterComplete.addListener([this] { ++completions; });
        o.setActive(true);
        return c;
    }
    // Runs frames until the count completes (at most `limit`), noting every value shown.
    std::vector<int> countUntilComplete(int limit = 120) {
        std::vector<int> values;
        // The loop does not run at all while `completions` is above 0, so a test that counts twice
        // has to reset it first; otherwise the result is empty and `back()` on it is invalid. The
        // limit of 120 frames, 2 s, keeps a count that never ends from hanging the test.
        for (int i = 0; i < limit && completions == 0; ++i) {  // one value per frame
            frames(1);
            values.push_back(std::stoi(label->text));
        }
        return values;
    }
    Text* label = nullptr;
    AudioSource* sound = nullptr;
    int completions = 0;
};

TEST_F(CounnterEffectTest, CountsInRealTimeWhilePausedAndEndsExactlyOnTheTarget) {
    CounnterEffect& c = counter();
    EXPECT_EQ(c.ScoreCounttext.get(), label) << "taken from its own object";
    pause();
    c.StartCounnterEffect(150, true);
    EXPECT_EQ(label->text, "0") << "the first frame shows 0";
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_TRUE(sound->ignoreGlobalVolume);

    const std::vector<int> values = countUntilComplete();
    EXPECT_EQ(completions, 1);
    // 0.5 s of real time in 1/60 s frames: about 30 counting frames, then the end.
    EXPECT_GE(values.size(), 30u);
    EXPECT_LE(values.size(), 31u);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // Index 15 is the sixteenth frame, about halfway through 0.5 s, where an even count to 150
    // stands near 75; the bounds leave room for a frame either way.
    EXPECT_GT(values[15], 60);
    EXPECT_LT(values[15], 90);
    EXPECT_EQ(values.back(), 150);
    EXPECT_EQ(c.score, 150);
    EXPECT_FALSE(sound->isPlaying()) << "the sound stops at the end";
}

TEST_F(CounnterEffectTest, ZeroTargetIsSilentAndARestartCountsFromZero) {
    CounnterEffect& c = counter();
    c.StartCounnterEffect(0, false);
    EXPECT_FALSE(sound->isPlaying());
    const std::vector<int> values = countUntilComplete();
    EXPECT_GE(values.size(), 30u) << "0 shows for half a second";
    // Compares with a list of zeros of the same length, which checks every frame's value in one
    // go.
    EXPECT_EQ(values, std::vector<int>(values.size(), 0));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(sound->ignoreGlobalVolume);

    // Needed before the second count, since `countUntilComplete` returns at once while this is not
    // 0.
    completions = 0;
    c.StartCounnterEffect(1000, false);
    frames(20);
    // After 20 of some 30 frames the count is near 667. It has to be well above 50 here, so that
    // any value left over from the abandoned run would break the maximum checked at the end.
    ASSERT_GT(c.score, 300);
    c.StartCounnterEffect(50, false);
    EXPECT_EQ(label->text, "0") << "restarted from 0";
    const std::vector<int> restarted = countUntilComplete();
    // The abandoned run had about ten frames left, so had it survived, its completion would have
    // come first and ended the loop before the new count reached 50.
    EXPECT_EQ(completions, 1) << "the abandoned count never completes";
    EXPECT_EQ(restarted.back(), 50);
    EXPECT_LE(*std::max_element(restarted.begin(), restarted.end()), 50);
}

// ---- alert pop-up ----

class AlertPopUpTest : public HudTest {
protected:
    // The handler and its pop-up are separate root objects, so a test that removes them has to
    // destroy both. The text is added before the handler, which is expected to find it on its own
    // object; the pop-up is assigned by hand.
    AlertHandler& alerts() {
        SceneObject& o = object("Alerts");
        info = &o.add<Text>();
        SceneObject& p = object("PopUp", nullptr, false);
        popUp = &p.add<Image>();
        AlertHandler& a = o.add<AlertHandler>();
        a.alertPopUp = popUp;
        return a;
    }
    Text* info = nullptr;
    Image* popUp = nullptr;
};

TEST_F(AlertPopUpTest, EachTypeHasItsColoursAndMessage) {
    const Color white{1, 1, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1}, yellow{1, 0.92156863f, 0.015686275f, 1};
    const Color untouched{0.2f, 0.3f, 0.4f, 1};
    struct Case {
        AlertType type;
        Color popUp, text;
        // An empty string is a real expectation, that the old text is wiped, and so differs from
        // nullptr.
        const char* message;  // nullptr: one of the random messages
    };
    // None still shows the pop-up and empties the text but leaves both colours alone. The value 9
    // gets the same colours and message as General.
    for (const Case c : {Case{AlertType::None, untouched, untouched, ""},
                         Case{AlertType::Drink, white, white, "No Drink Available"},
                         Case{AlertType::Injection, white, white, "No Injection Available"},
                         Case{AlertType::Fire, red, red, "Keep Away From Fire"},
                         Case{AlertType::Gun, yellow, white, "No Gun Availabel"},
                         Case{AlertType::Relaxing, green, white, nullptr},
                         Case{AlertType::General, white, white, "HoHoHo HaHAHaHAHa HEHeHEHe HAIN HaIN"},
                         Case{static_cast<AlertType>(9), white, white, "HoHoHo HaHAHaHAHa HEHeHEHe HAIN HaIN"}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AlertHandler& a = alerts();
        EXPECT_EQ(AlertHandler::instance.get(), &a) << "the last one created";
        // Both colours and the text start from values that no alert uses, so the checks can tell a
        // write from a leftover.
        popUp->color = untouched;
        info->color = untouched;
        info->text = "old";
        a.DisplayAlertPopUp(c.type);
        EXPECT_EQ(a.infoText.get(), info) << "the text on its own object";
        EXPECT_TRUE(popUp->object().activeSelf());
        EXPECT_EQ(popUp->color, c.popUp);
        EXPECT_EQ(info->color, c.text);
        if (c.message) {
            EXPECT_EQ(info->text, c.message);
        } else {
            // Any of the messages is accepted, so the test does not depend on the order of the
            // random numbers.
            const auto& all = AlertHandler::randomMessages();
            EXPECT_NE(std::find(all.begin(), all.end(), info->text), all.end()) << info->text;
        }
        world.destroy(a.object());
        world.destroy(popUp->object());
        frames(1);
    }
}

TEST_F(AlertPopUpTest, PopUpHidesAfterItsDelayCountedFromTheFirstAlert) {
    AlertHandler& a = alerts();
    a.DisplayAlertPopUp(AlertType::Fire);
    seconds(2.9f);
    EXPECT_TRUE(popUp->object().activeSelf());
    a.DisplayAlertPopUp(std::string("Second"));
    EXPECT_EQ(info->text, "Second");
    // Brings the total to 3.1 s after the first alert but only 0.2 s after the second; a delay
    // restarted by the second call would leave the pop-up showing.
    seconds(0.2f);
    EXPECT_FALSE(popUp->object().activeSelf()) << "the first alert's delay hides the second one too";

    pause();
    a.DisplayAlertPopUp();
    // Longer than the delay seen above, which ran out between 2.9 s and 3.1 s, so only the stopped
    // clock can keep the pop-up up.
    seconds(5);
    EXPECT_TRUE(popUp->object().activeSelf()) << "the delay is scaled time";
}

}  // namespace
}  // namespace furrow::hudtest
