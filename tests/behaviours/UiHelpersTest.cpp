// The slide-in panel, the delayed and self-unlocking buttons, the timer and the countdown.
#include "../level/hud/HudFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/behaviours/AutoCountDownTime.h"
#include "game/behaviours/AutoTimerHandler.h"
#include "game/behaviours/ButtonAutoEnableDisable.h"
#include "game/behaviours/ButtonPressHelper.h"
#include "game/behaviours/UI_SlideIn.h"

namespace furrow::hudtest {
namespace {

// Gives every test a canvas to hang its objects on. A test that clears the scene has to make a new
// one, since the pointer would otherwise lead to a destroyed object.
class UiHelpersTest : public HudTest {
protected:
    UiHelpersTest() { canvas = &object("Canvas"); canvas->add<Canvas>(); }
    SceneObject* canvas = nullptr;
};

TEST_F(UiHelpersTest, SlideInComesFromItsEdgeAfterItsDelayAndSettles) {
    struct Case {
        UI_SlideIn::SlideType from;
        glm::vec2 start;  // where it is placed when shown (rest at 100, 50; the canvas 1920 x 1080)
    };
    using S = UI_SlideIn::SlideType;
    // The panel starts one canvas size away from its rest, with y growing downwards: 50 + 1080 =
    // 1130 for the bottom, 50 - 1080 = -1030 for the top, 100 - 1920 = -1820 for the left and 100
    // + 1920 = 2020 for the right.
    for (const Case c : {Case{S::FromBottom, {100, 1130}}, Case{S::FromTop, {100, -1030}},
                         Case{S::FromLeft, {-1820, 50}}, Case{S::FromRight, {2020, 50}}}) {
        SCOPED_TRACE(static_cast<int>(c.from));
        SceneObject& panel = object("Panel", canvas, false);
        auto& rect = panel.add<RectLayout>();
        // Set before the showing, because the slide takes the position it finds then as its place
        // of rest.
        rect.anchoredPosition = {100, 50};
        auto& slide = panel.add<UI_SlideIn>();
        slide.slideType = c.from;
        slide.startDelay = 0.5f;
        panel.setActive(true);
        EXPECT_EQ(rect.anchoredPosition, c.start);
        seconds(0.45f);
        EXPECT_EQ(rect.anchoredPosition, c.start) << "waits its delay";
        seconds(0.5f);
        EXPECT_NE(rect.anchoredPosition, c.start);
        seconds(30);
        EXPECT_NEAR(glm::distance(rect.anchoredPosition, glm::vec2(100, 50)), 0, 0.5f);
        world.destroy(panel);
        frames(1);
    }
}

TEST_F(UiHelpersTest, ClosingASlideInLeavesTheNextShowingIntact) {
    SceneObject& panel = object("Panel", canvas, false);
    auto& rect = panel.add<RectLayout>();
    rect.anchoredPosition = {0, 200};
    auto& slide = panel.add<UI_SlideIn>();
    slide.transitionSpeed = 3;
    panel.setActive(true);
    seconds(5);
    slide.CloseWindow();
    seconds(5);
    EXPECT_LT(rect.anchoredPosition.y, -1000) << "glided out over the top";
    panel.setActive(false);
    // The panel is shown again from far outside the canvas. It must still know its first place of
    // rest; taking the present position for it would leave the panel out of sight.
    panel.setActive(true);
    seconds(5);
    EXPECT_NEAR(rect.anchoredPosition.y, 200, 0.5f) << "and slides in to its place again";
}

TEST_F(UiHelpersTest, PressHelperLocksItsButtonAndFiresOncePerPress) {
    SceneObject& host = object("PlayButton", canvas, false);
    auto& button = host.add<Button>();
    auto& helper = host.add<ButtonPressHelper>();
    helper.callEventOn = CallEventOn::None;  // acts only when pressed
    int fired = 0;
    helper.clickEvent.addListener([&] { ++fired; });
    // Repeated showings must neither fire the event nor register with the button twice, which
    // would show below as more than one firing for a press.
    for (int i = 0; i < 3; ++i) {  // the panel shown three times
        host.setActive(true);
        host.setActive(false);
    }
    host.setActive(true);
    seconds(3);
    EXPECT_EQ(fired, 0) << "None never fires on its own";
    button.click();
    EXPECT_FALSE(button.interactable);
    button.click();  // locked: a second press does nothing
    // The event comes 2 seconds after the press: nothing at 1.9, once at 2.1, and the button is
    // unlocked by then.
    seconds(1.9f);
    EXPECT_EQ(fired, 0);
    seconds(0.2f);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(button.interactable);
}

TEST_F(UiHelpersTest, PressHelperMomentsFireByThemselves) {
    struct Case {
        CallEventOn on;
        int firedAfterShowing;  // 2.5 s after the object is shown
        int firedAfterDisabling;  // then 2.5 s after the helper alone is disabled
    };
    for (const Case c : {Case{CallEventOn::OnCreated, 1, 1}, Case{CallEventOn::OnFirstFrame, 1, 1},
                         Case{CallEventOn::OnEnable, 1, 1}, Case{CallEventOn::OnDisable, 0, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.on));
        SceneObject& host = object("Button", canvas, false);
        auto& button = host.add<Button>();
        auto& helper = host.add<ButtonPressHelper>();
        helper.callEventOn = c.on;
        int fired = 0;
        helper.clickEvent.addListener([&] { ++fired; });
        host.setActive(true);
        seconds(2.5f);
        EXPECT_EQ(fired, c.firedAfterShowing);
        // Only the helper is disabled and its object stays active, yet the OnDisable event still
        // comes after the delay.
        helper.setEnabled(false);
        seconds(2.5f);
        EXPECT_EQ(fired, c.firedAfterDisabling);
        EXPECT_TRUE(button.interactable);
        clearScene();
        canvas = &object("Canvas");
    }
}

TEST_F(UiHelpersTest, AutoEnableDisableGivesTheButtonBackItsStateOnce) {
    for (bool enabelButton : {true, false}) {
        SceneObject& host = object("RewardButton", canvas, false);
        auto& button = host.add<Button>();
        auto& helper = host.add<ButtonAutoEnableDisable>();
        helper.enabelButton = enabelButton;
        host.setActive(true);
        host.setActive(false);
        host.setActive(true);
        EXPECT_EQ(button.onClick.listenerCount(), 1u);
        button.click();
        EXPECT_FALSE(button.interactable);
        seconds(2.1f);
        // After two seconds the button takes the state in enabelButton: true unlocks it, false
        // leaves it locked.
        EXPECT_EQ(button.interactable, enabelButton);
        world.destroy(host);
        frames(1);
    }
}

class TimerTest : public UiHelpersTest {
protected:
    // Builds a timer with its bar and text and returns it running. The timer stays inactive until
    // all is wired, is then shown, and starts to count only with StartTimer(true). The bar gets a
    // holder because the timer shows and hides the bar's parent. Completions add up in completed
    // across all timers of a test.
    AutoTimerHandler& timer(bool forward, float maxTime) {
        SceneObject& holder = object("BarHolder", canvas, false);
        bar = &object("Bar", &holder).add<Image>();
        text = &object("TimeText", canvas).add<Text>();
        auto& t = object("Timer", canvas, false).add<AutoTimerHandler>();
        t.forwardTime = forward;
        t.maxTime = maxTime;
        t.TimefillBar = bar;
        t.TimeText = text;
        t.onTimeComplete.addListener([this] { ++completed; });
        t.object().setActive(true);
        t.StartTimer(true);
        return t;
    }
    Image* bar = nullptr;
    Text* text = nullptr;
    int completed = 0;
};

TEST_F(TimerTest, BackwardTimerShowsAClockAndCompletesOnce) {
    auto& t = timer(false, 65);
    frames(1);
    // One frame leaves 65 - 1/60, about 64.98 seconds, and the clock drops the fraction: 64
    // seconds are 01:04.
    EXPECT_EQ(text->text, "01:04") << "65 s less one frame";
    EXPECT_TRUE(bar->object().parent()->activeSelf() == false);
    seconds(66);
    EXPECT_EQ(text->text, "00:00");
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.isComleted);
    EXPECT_EQ(sounds->count(alertSound), 1);
    seconds(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TimerTest, ForwardTimerShowsItsPercentageAndFillsTheBar) {
    timer(true, 10);
    seconds(5);
    EXPECT_EQ(text->text, "50");
    EXPECT_TRUE(bar->object().parent()->activeSelf());
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
    seconds(5.1f);
    // The number stands alone while the timer runs; the percent sign comes with the completion.
    EXPECT_EQ(text->text, "100 %");
    EXPECT_FALSE(bar->object().parent()->activeSelf());
    EXPECT_EQ(completed, 1);
}

TEST_F(TimerTest, ZeroMaxTimeFillsAtOnceWithoutDividingByZero) {
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward);
        completed = 0;
        timer(forward, 0);
        frames(1);
        EXPECT_EQ(bar->fillAmount(), forward ? 1 : 0);
        // After one frame the text is still the running one, without the percent sign; the
        // completion is looked for a frame later.
        EXPECT_EQ(text->text, forward ? "100" : "00:00");
        frames(1);
        EXPECT_EQ(completed, 1);
        clearScene();
        canvas = &object("Canvas");
    }
}

TEST_F(TimerTest, TimerWaitsForStartAndResetsWhenEnabledAgain) {
    auto& t = timer(false, 30);
    seconds(10);
    t.StartTimer(false);
    EXPECT_FALSE(t.enabled());
    t.StartTimer(true);
    // Starting again goes back to the full 30 seconds, not to the 20 left when it was stopped.
    EXPECT_EQ(t.currentTime, 30);
    t.ResetValues();
    seconds(1);
    EXPECT_EQ(t.currentTime, 30) << "after a reset it waits for StartTimer(true)";
}

TEST_F(UiHelpersTest, CountdownShowsWholeSecondsAndFiresWithOneLeft) {
    struct Case {
        float counterTime;
        const char* shownAfter2s;
        bool firedAfter5s;
    };
    // The text is the time left with its fraction dropped: after 2.05 seconds 5 leaves 2.95 and
    // shows 2, and 3.5 leaves 1.45 and shows 1. The event comes when one second is left, at 4 and
    // at 2.5 seconds. Starts of 1 and 0.5 have no more than that to begin with, so they show and
    // fire nothing.
    for (const Case c : {Case{5, "2", true}, Case{3.5f, "1", true}, Case{1, "", false}, Case{0.5f, "", false}}) {
        SCOPED_TRACE(c.counterTime);
        SceneObject& host = object("Countdown", canvas, false);
        auto& text = host.add<Text>();
        auto& countdown = host.add<AutoCountDownTime>();
        countdown.counterTime = c.counterTime;
        int fired = 0;
        countdown.OnTimeCompLete.addListener([&] { ++fired; });
        host.setActive(true);
        seconds(2.05f);
        EXPECT_EQ(text.text, c.shownAfter2s);
        seconds(3);
        EXPECT_EQ(fired, c.firedAfter5s ? 1 : 0);
        host.setActive(false);
        host.setActive(true);  // restarts from counterTime
        seconds(5);
        // The second showing adds one more firing, not two, so nothing of the first countdown is
        // left over.
        EXPECT_EQ(fired, c.firedAfter5s ? 2 : 0);
        world.destroy(host);
        frames(1);
    }
}

}  // namespace
}  // namespace furrow::hudtest
