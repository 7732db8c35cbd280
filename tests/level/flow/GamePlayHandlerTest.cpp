// The level flow in the level scene: the clock, pause and resume, the completion and failure
// sequences with their reward and unlock, the rate-us panel, leaving the level, the HUD controls.
#include "tests/level/flow/FlowFixture.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LateBinding.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/farming/ToolsController.h"
#include "game/level/ArrowsHandler.h"
#include "sdk/vehicle/VehicleManager.h"

#include <cmath>

namespace furrow::flowtest {
namespace {

// Drives the level scene through its handler and checks what a player would notice. A test loads a
// level, sets the handler's clock or delays, runs frames of a chosen length, then reads panels and
// texts by scene path along with coins, unlocks, ads and analytics events. Two paths leave play:
// completeTasks leads to the win sequence, and a clock at zero leads to the failure sequence.
// Coins and the rated and tutorial flags live in the game manager rather than the scene, so tests
// set them before loading. After a scene change the handler has to be fetched again.
constexpr float quarter = 0.25f;  // a frame length that adds up exactly

struct ClockCase {
    float totalTime;
    double elapsed;
    const char* shown;
};

class ClockTextTest : public FlowTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTextTest, ShowsMinutesAndSecondsLeftAndFillsTheBar) {
    const ClockCase c = GetParam();
    loadLevel();
    GamePlayHandler& h = handler();
    // The bar shows CurrentTime as a share of totallTime, so both are set together. With 185 and
    // 125 seconds played, 60 / 185 leaves the bar about 0.32 full.
    h.totallTime = h.CurrentTime = c.totalTime;
    h.StartGame();
    advance(c.elapsed, quarter);
    EXPECT_EQ(text("HUD/TimeText"), c.shown);
    EXPECT_FLOAT_EQ(h.CurrentTime, c.totalTime - static_cast<float>(c.elapsed));
    EXPECT_NEAR(at("HUD/TimeBar")->get<Image>()->fillAmount(), h.CurrentTime / c.totalTime, 1e-6);
}

// Seconds are cut off, not rounded: 184.75 left reads 03:04 and 0.25 left reads 00:00. Minutes do
// not roll over into hours, so 6000 seconds left reads 100:00.
INSTANTIATE_TEST_SUITE_P(Clock, ClockTextTest,
                         ::testing::Values(ClockCase{185, 1, "03:04"}, ClockCase{185, 0.25, "03:04"},
                                           ClockCase{185, 125, "01:00"}, ClockCase{185, 184.75, "00:00"},
                                           ClockCase{10, 0.5, "00:09"}, ClockCase{6005, 5, "100:00"}));

TEST_F(FlowTest, ClockWaitsForAStartOperation) {
    loadLevel();
    advance(0.5);  // the intro starts it after one second
    EXPECT_FALSE(handler().isGameStarted);
    EXPECT_FLOAT_EQ(handler().CurrentTime, 185);
    // Half a second has already run, so a start at one second falls well inside this further
    // one-second limit.
    ASSERT_TRUE(runUntil([&] { return handler().isGameStarted; }, 1));
    EXPECT_EQ(at("Intro"), nullptr) << "the cut-scene handler removes its object";
    EXPECT_TRUE(active("HUD/Controls")) << "StartAfterStory switches the control groups on";
}

TEST_F(FlowTest, ClockAtZeroShowsZerosAndFailsTheLevelOnce) {
    loadLevel();
    GamePlayHandler& h = handler();
    h.CurrentTime = 1.9f;  // the eighth quarter-second tick would take it to -0.1
    h.StartGame();
    advance(2, quarter);
    EXPECT_EQ(text("HUD/TimeText"), "00:00");
    EXPECT_FLOAT_EQ(h.CurrentTime, 0) << "the clock stops at zero, never below";
    EXPECT_EQ(h.Minutes, 0);
    EXPECT_EQ(h.Seconds, 0);
    EXPECT_FALSE(gm().GameStoped) << "the last tick itself does not fail yet";

    // The failure is found by the frame after the one that brought the clock to zero, so the
    // player gets one frame with 00:00 on the HUD before it goes.
    frames(1, quarter);
    EXPECT_TRUE(h.isComleted);
    EXPECT_TRUE(gm().GameStoped);
    EXPECT_TRUE(active("Panels/PreLevelFailInfo"));
    EXPECT_FALSE(active("HUD")) << "the HUD canvas goes";
    EXPECT_FALSE(active("Panels/LevelFail"));

    // The notice stays up for the delay, then the fail panel replaces it and the game is muted.
    // Both panels showing together would mean the order of the sequence is broken.
    advance(1, quarter);  // GameFailDelay
    EXPECT_TRUE(active("Panels/LevelFail"));
    EXPECT_FALSE(active("Panels/PreLevelFailInfo"));
    EXPECT_FLOAT_EQ(globalVolume(), 0);

    // The clock stays at zero for these 120 frames, and none of them may start the failure again.
    // A repeat would show up as a second interstitial or a second fail event.
    advance(30, quarter);
    EXPECT_EQ(interstitials(), 1) << "one failure sequence, one interstitial";
    EXPECT_EQ(gm().GetCoins(), 0);
    EXPECT_EQ(gm().GetCurrentChapterLevelUnlock(), 1);
    EXPECT_EQ(events("progression_fail", " Level No1"), 1) << analyticsLog();
    EXPECT_EQ(events("progression_complete", " Level No1"), 0) << analyticsLog();
}

TEST_F(FlowTest, PauseStopsTheClockAndSilencesTheGameResumeRestoresBoth) {
    loadLevel();
    GamePlayHandler& h = handler();
    h.StartGame();
    advance(1, quarter);
    ASSERT_FLOAT_EQ(h.CurrentTime, 184);

    h.Pause();
    EXPECT_TRUE(active("Panels/PausePanel"));
    EXPECT_FLOAT_EQ(world().time().scale(), 0);
    EXPECT_FLOAT_EQ(globalVolume(), 0);
    EXPECT_FALSE(h.isGameStarted);
    EXPECT_EQ(interstitials(), 1);
    auto* effects = at("Sounds/Effects")->get<AudioSource>();
    EXPECT_TRUE(effects->ignoreGlobalVolume) << "the pause pop-up is heard through the mute";
    // Frames still run while paused, but at time scale 0 they add no game time, so three seconds
    // of them leave the clock at 184.
    advance(3, quarter);
    EXPECT_FLOAT_EQ(h.CurrentTime, 184);

    h.Resume();
    EXPECT_FALSE(active("Panels/PausePanel"));
    EXPECT_FLOAT_EQ(world().time().scale(), 1);
    EXPECT_FLOAT_EQ(globalVolume(), 1);
    EXPECT_TRUE(h.isGameStarted);
    advance(1, quarter);
    EXPECT_FLOAT_EQ(h.CurrentTime, 183) << "the clock goes on from where it stopped";
}

TEST_F(FlowTest, ResumeReturnsToTheStateThePauseInterrupted) {
    loadLevel();
    GamePlayHandler& h = handler();
    h.Pause();
    advance(0.5, quarter);
    // The state to return to is the one before the first press. If this press stored it again, it
    // would store the paused state.
    h.Pause();  // a second press while paused changes nothing
    h.Resume();
    EXPECT_FALSE(h.isGameStarted) << "before the engine start the clock still waits";
    EXPECT_FLOAT_EQ(world().time().scale(), 1);
    // A full second of frames has now run, but the half spent paused added no game time. The intro
    // is therefore only halfway to its start and the clock is untouched.
    advance(0.5, quarter);  // the intro's start comes at 1 s of game time
    EXPECT_FLOAT_EQ(h.CurrentTime, 185);

    h.StartGame();
    h.Pause();
    // Here the interrupted state is a running clock. If the second press recorded isGameStarted
    // again it would record false, and Resume would leave the level standing still.
    h.Pause();
    h.Resume();
    EXPECT_TRUE(h.isGameStarted);
}

TEST_F(FlowTest, LosingTheFocusPausesALevelInPlayWithItsPanel) {
    loadLevel();
    GamePlayHandler& h = handler();
    Input& input = *world().service<Input>();
    h.StartGame();
    advance(1, quarter);
    input.loseFocus();
    // The effects of the focus loss are checked after one frame. That frame must not tick the
    // clock either, since 184 is still expected below.
    frames(1, quarter);
    EXPECT_TRUE(active("Panels/PausePanel"));
    EXPECT_FLOAT_EQ(world().time().scale(), 0);
    advance(5, quarter);
    EXPECT_FLOAT_EQ(h.CurrentTime, 184) << "a phone call does not run the clock down";
    input.loseFocus();  // again while paused: still the same pause
    frames(1, quarter);
    h.Resume();
    EXPECT_TRUE(h.isGameStarted);
    EXPECT_FLOAT_EQ(world().time().scale(), 1);

    // Once the level is decided there is nothing to pause.
    h.GameCompleteDelay = 0;
    completeTasks();
    ASSERT_TRUE(runUntil([&] { return gm().GameStoped; }, 1, quarter));
    // The same event that paused the level above must now be ignored: a pause here would set the
    // time scale to 0 and hold up the completion sequence.
    input.loseFocus();
    frames(1, quarter);
    EXPECT_FALSE(active("Panels/PausePanel"));
    EXPECT_FLOAT_EQ(world().time().scale(), 1);
}

// Completing with 2 minutes 59 seconds left: GameWinCoins + 2 whole minutes x 50.
TEST_F(FlowTest, CompletionPaysAtOnceShowsTheStarsAndUnlocksAtItsFifthStep) {
    loadLevel();
    GamePlayHandler& h = handler();
    // With the delay at 1 the pre-completion lasts 1.5 s and would outlast the one-second wait
    // below. At 0 only the remaining half second is left.
    h.GameCompleteDelay = 0;
    // The clock loses under a second before payment, so it stays between 120 and 180 and counts as
    // two whole minutes. The sum is 200 + 2 x 50 = 300.
    h.CurrentTime = 179;
    h.StartGame();
    frames(1, quarter);
    completeTasks();
    EXPECT_FALSE(active("HUD"));
    EXPECT_FALSE(active("HUD/Controls"));
    EXPECT_FALSE(gm().GameStoped) << "pre-completion: the clock still runs";

    ASSERT_TRUE(runUntil([&] { return gm().GameStoped; }, 1, quarter));
    // CallLevelComplete ran this frame: paid before anything is shown.
    EXPECT_EQ(h.Minutes, 2);
    EXPECT_EQ(h.totallVal, 300);
    EXPECT_EQ(gm().GetCoins(), 300);
    // The payment must be in the preferences in the same frame, not only in the manager's own
    // count.
    EXPECT_EQ(GameManager::attachedPreferences()->getInt("Coins"), 300);
    EXPECT_TRUE(active("Panels/LevelComplete"));
    const double t0 = world().time().gameTime();
    // Moves to a moment counted from the completion frame rather than from the last check, so the
    // waits do not add up to a drift. The odd seconds used below lie between the steps of the
    // sequence, so a step that comes a frame early or late does not upset a check.
    const auto at_ = [&](double s) { advance(t0 + s - world().time().gameTime(), quarter); };

    at_(1);
    EXPECT_FALSE(active("Panels/LevelComplete/Star1"));
    at_(3);
    EXPECT_TRUE(active("Panels/LevelComplete/Star1"));
    EXPECT_FALSE(active("Panels/LevelComplete/Star2"));
    at_(7);
    EXPECT_TRUE(active("Panels/LevelComplete/Star3"));
    EXPECT_EQ(gm().GetCurrentChapterLevelUnlock(), 1) << "not unlocked before the fifth step";
    at_(9);
    EXPECT_EQ(gm().GetCurrentChapterLevelUnlock(), 2);
    EXPECT_FALSE(active("Panels/LevelComplete/TimeBonus"));
    at_(11);
    EXPECT_TRUE(active("Panels/LevelComplete/TimeBonus"));
    // Only the bonus part is shown here, 2 x 50. The total with the 200 for winning follows one
    // step later.
    EXPECT_EQ(text("Panels/LevelComplete/TimeBonus/Value"), "100");
    EXPECT_FALSE(active("Panels/LevelComplete/TotalReward"));
    at_(13);
    EXPECT_EQ(text("Panels/LevelComplete/TotalReward/Value"), "300");
    EXPECT_FALSE(active("Panels/LevelComplete/BtnNext"));
    at_(15);
    EXPECT_TRUE(active("Panels/LevelComplete/BtnHome") && active("Panels/LevelComplete/BtnNext") &&
                active("Panels/LevelComplete/BtnRestart"));
    EXPECT_EQ(interstitials(), 0);
    at_(19);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_FLOAT_EQ(at("Sounds/Music")->get<AudioSource>()->volume, 0.15f);
    EXPECT_EQ(gm().GetCoins(), 300) << "paid once";
    EXPECT_EQ(events("progression_complete", " Level No1"), 1) << analyticsLog();
    EXPECT_EQ(events("progression_fail", " Level No1"), 0) << analyticsLog();
}

// Finishing every task is the win: a clock that runs out during the pre-completion notice does
// not fail the level as well.
TEST_F(FlowTest, ClockReachingZeroDuringPreCompletionDoesNotFailTheLevel) {
    loadLevel();
    GamePlayHandler& h = handler();
    // The first frame leaves 0.25 and the one after completeTasks takes the clock to zero, with
    // more than a second of the notice still to run.
    h.CurrentTime = 0.5f;  // pre-completion lasts 1.5 s (GameCompleteDelay 1)
    h.StartGame();
    frames(1, quarter);
    completeTasks();
    advance(1, quarter);
    // The HUD is already hidden, but its text is still written, which shows that the clock really
    // did reach zero.
    EXPECT_EQ(text("HUD/TimeText"), "00:00");
    // Without finished tasks, a clock at zero sets this flag one frame later. Several frames have
    // passed here, so the finished tasks must be what holds the failure back.
    EXPECT_FALSE(h.isComleted);
    EXPECT_FALSE(active("Panels/PreLevelFailInfo"));

    ASSERT_TRUE(runUntil([&] { return active("Panels/LevelComplete"); }, 2, quarter));
    advance(20, quarter);
    EXPECT_FALSE(active("Panels/LevelFail"));
    EXPECT_TRUE(active("Panels/LevelComplete"));
    EXPECT_EQ(gm().GetCoins(), 200) << "no minutes left, no bonus";
    EXPECT_EQ(gm().GetCurrentChapterLevelUnlock(), 2);
    // The fail panel mutes the game, so full volume is a further sign that the failure sequence
    // never ran.
    EXPECT_FLOAT_EQ(globalVolume(), 1);
    EXPECT_EQ(interstitials(), 1);
}

// One row: the level played, whether the player has rated before, and whether the rate-us panel is
// expected in place of the complete panel.
struct RateUsCase {
    int level;
    bool rated;
    bool panelShown;
};

class RateUsTest : public FlowTest, public ::testing::WithParamInterface<RateUsCase> {};

TEST_P(RateUsTest, ComesBeforeTheCompletePanelAfterLevelsTwoAndFourUntilRated) {
    const RateUsCase c = GetParam();
    if (c.rated) gm().SetRateUsCalled();
    // Makes the level played the last one unlocked, as it is when a player first reaches it.
    gm().SetLevelNumberUnlockForCurrentChapter(c.level);
    loadLevel(c.level);
    handler().StartGame();
    frames(1, quarter);
    completeTasks();
    advance(2, quarter);  // past the pre-completion waits
    EXPECT_EQ(active("Panels/RateUsPanel"), c.panelShown);
    // The two panels exclude each other: while rate-us is up the completion waits, and without it
    // the complete panel is already showing.
    EXPECT_EQ(active("Panels/LevelComplete"), !c.panelShown);
    if (!c.panelShown) return;
    EXPECT_FALSE(active("Panels/PreLevelCompleteInfo")) << "one panel on top at a time";

    EXPECT_EQ(gm().GetCoins(), 0) << "nothing paid while the rate-us panel is up";
    handler().HideRateUsPanel();
    advance(0.5, quarter);
    // The first tap is still closing the panel at this point. The complete panel is due between 1
    // and 1.5 seconds after that first tap, and two taps must still lead to a single completion.
    handler().HideRateUsPanel();  // a second tap before the panel closes
    advance(0.5, quarter);
    EXPECT_FALSE(active("Panels/LevelComplete"));
    advance(0.5, quarter);
    EXPECT_TRUE(active("Panels/LevelComplete"));
    EXPECT_FALSE(active("Panels/RateUsPanel"));
    const int paid = gm().GetCoins();
    EXPECT_GT(paid, 0);
    // Leaves time for a completion started by the second tap to pay as well, which would raise the
    // sum.
    advance(2, quarter);
    EXPECT_EQ(gm().GetCoins(), paid) << "the level pays once, however often Later was tapped";
}

TEST_F(FlowTest, TheRewardIsForTheTimeLeftWhenTheLastTaskIsDone) {
    gm().SetLevelNumberUnlockForCurrentChapter(2);
    loadLevel(2);
    GamePlayHandler& h = handler();
    h.CurrentTime = 179;
    h.StartGame();
    frames(1, quarter);
    completeTasks();
    advance(2, quarter);
    ASSERT_TRUE(active("Panels/RateUsPanel"));
    // If the reward were read from the clock at payment, 178.75 - 152 would leave about 27 seconds
    // and no bonus, paying 200. The minutes have to be fixed when the last task is done.
    advance(150, quarter);  // the player reads the panel for a long while
    handler().HideRateUsPanel();
    ASSERT_TRUE(runUntil([&] { return gm().GameStoped; }, 2, quarter));
    EXPECT_EQ(h.totallVal, 300) << "two whole minutes were left when the level was decided";
    EXPECT_EQ(gm().GetCoins(), 300);
}

// Having rated is tried only for levels 2 and 4, since levels 1 and 3 show no panel even to a
// player who has not rated.
INSTANTIATE_TEST_SUITE_P(Levels, RateUsTest,
                         ::testing::Values(RateUsCase{1, false, false}, RateUsCase{2, false, true},
                                           RateUsCase{3, false, false}, RateUsCase{4, false, true},
                                           RateUsCase{2, true, false}, RateUsCase{4, true, false}));

TEST_F(FlowTest, WithoutARateUsPanelTheCompletionFollowsAtOnce) {
    loadLevel(2);
    handler().rateUsPanel = nullptr;
    // No frame runs between this call and the checks, so the completion has to happen inside the
    // call itself and not after a closing delay.
    handler().ShowRateUsPanel();
    EXPECT_TRUE(gm().GameStoped);
    EXPECT_TRUE(active("Panels/LevelComplete"));
}

struct NextCase {
    int level;
    const char* scene;  // loaded by Next
};

class NextTest : public FlowTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTest, LoadsTheNextLevelOrTheMenuPastTheLast) {
    const NextCase c = GetParam();
    loadLevel(c.level);
    frames(1);
    // The reference empties when the handler is destroyed with its scene. Waiting for that shows
    // the old level is really gone, which the name alone cannot when both scenes are called
    // gameplay.
    Ref<GamePlayHandler> old = &handler();
    old->Next();
    // The number goes up even past the last level: from 4 it becomes 5, and the menu is loaded
    // instead of a level.
    EXPECT_EQ(gm().currentLevelNumber, c.level + 1);
    EXPECT_TRUE(active("Panels/LoadingScreen"));
    ASSERT_TRUE(runUntilLoaded([&] { return !old; })) << "the loading screen hands over to the new scene";
    EXPECT_EQ(world().activeScene().name(), c.scene);
    if (std::string(c.scene) == "gameplay") {
        // The level label is written in the new scene's first frame, so it can only be read after
        // one.
        frames(1);
        EXPECT_EQ(text("HUD/LevelInfo"), std::to_string(c.level + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, NextTest,
                         ::testing::Values(NextCase{1, "gameplay"}, NextCase{3, "gameplay"}, NextCase{4, "menu"}));

TEST_F(FlowTest, ReplayAndHomeLeaveThroughTheLoadingScreenEvenWhilePaused) {
    loadLevel(3);
    frames(1);
    Ref<GamePlayHandler> first = &handler();
    first->Replay();
    ASSERT_TRUE(runUntilLoaded([&] { return !first; }));
    EXPECT_EQ(world().activeScene().name(), "gameplay");
    EXPECT_EQ(gm().currentLevelNumber, 3) << "a replay keeps the level";

    frames(1);
    Ref<GamePlayHandler> second = &handler();
    // Pausing sets the time scale to 0. The loading screen must not depend on scaled game time, or
    // it would never hand over to the menu.
    second->Pause();
    second->Home();
    ASSERT_TRUE(runUntilLoaded([&] { return !second; }));
    EXPECT_EQ(world().activeScene().name(), "menu");
}

TEST_F(FlowTest, FirstFrameSetsUpTheHudAndReportsTheLevelStart) {
    loadLevel(3);
    frames(1);
    // Both layouts start hidden. The control group comes on when the level starts after the intro.
    EXPECT_FALSE(active("HUD/Controls"));
    EXPECT_FALSE(active("HUD/AltControls"));
    EXPECT_EQ(text("HUD/LevelInfo"), "3");
    EXPECT_NE(analyticsLog().find("\"name\":\" Level No3\""), std::string::npos) << analyticsLog();
    // Touch buttons are the choice shown before the player picks anything, so only their mark and
    // panel are lit.
    for (const char* mark : {"ButtonsMark", "ButtonsPanel"}) EXPECT_TRUE(active(std::string("HUD/Hovers/") + mark));
    for (const char* mark : {"TiltMark", "WheelMark", "TiltPanel", "WheelPanel"})
        EXPECT_FALSE(active(std::string("HUD/Hovers/") + mark));
    EXPECT_EQ(ads->bannerHideRequests(), 1);
    EXPECT_EQ(gm().GamePlayHandler(), &handler());
}

// One row: the operation called, the index passed to it, the vehicle control mode expected, and
// the positions in the test's hovers list that must be lit.
struct ControlCase {
    const char* operation;
    int index;
    sdk::MobileControlMode mode;
    std::vector<int> on;
};

class ControlModeTest : public FlowTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlModeTest, MarksTheChoiceShowsItsPanelAndSetsTheVehicleControlMode) {
    const ControlCase c = GetParam();
    loadLevel();
    frames(1);
    callOperation(&handler(), c.operation, {Value(c.index)});
    // The marks come first and the panels follow in the same order, so a mode's own pair is i and
    // i + 3: the wheel lights 1 and 4. The rows' lists of lit entries rely on this order.
    const char* hovers[] = {"TiltMark", "WheelMark", "ButtonsMark", "TiltPanel", "WheelPanel", "ButtonsPanel"};
    for (int i = 0; i < 6; ++i) {
        const bool expected = std::find(c.on.begin(), c.on.end(), i) != c.on.end();
        EXPECT_EQ(active(std::string("HUD/Hovers/") + hovers[i]), expected) << hovers[i];
    }
    // The mode follows from the operation and not from the index: TiltControlles with index 4 also
    // lights the wheel panel but still sets Tilt.
    EXPECT_EQ(sdk::VehicleManager::instance()->controlMode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ControlModeTest,
    ::testing::Values(ControlCase{"TiltControlles", 0, sdk::MobileControlMode::Tilt, {0, 3}},
                      ControlCase{"SteeringControlles", 1, sdk::MobileControlMode::SteeringWheel, {1, 4}},
                      ControlCase{"ButtonsControlles", 2, sdk::MobileControlMode::TouchButtons, {2, 5}},
                      // the index marks one entry besides the mode's own two
                      ControlCase{"TiltControlles", 4, sdk::MobileControlMode::Tilt, {0, 3, 4}}));

TEST_F(FlowTest, InvertedControlsSwapTheTwoLayouts) {
    loadLevel();
    handler().SetInverrtControleGP();
    EXPECT_TRUE(active("HUD/Controls"));
    EXPECT_FALSE(active("HUD/AltControls"));
    gm().SetInvertControle(1);
    // The scene is not loaded again, so this call has to switch the old layout off as well as the
    // new one on.
    handler().SetInverrtControleGP();
    EXPECT_FALSE(active("HUD/Controls"));
    EXPECT_TRUE(active("HUD/AltControls"));
}

TEST_F(FlowTest, TutorialStartFreezesTimeOnlyTheFirstTimeEver) {
    loadLevel();
    handler().ShowToturialPanelStart();
    EXPECT_FLOAT_EQ(world().time().scale(), 0);
    EXPECT_FALSE(handler().isGameStarted);
    EXPECT_TRUE(gm().IsTutorialCalled());

    // The tutorial flag must outlive the scene, while the frozen time must not: a time scale still
    // at 0 would leave the new level standing.
    loadLevel();
    EXPECT_FLOAT_EQ(world().time().scale(), 1) << "a new level scene sets time scale 1 when created";
    handler().ShowToturialPanelStart();
    EXPECT_FLOAT_EQ(world().time().scale(), 1);
    EXPECT_TRUE(handler().isGameStarted);
}

TEST_F(FlowTest, ButtonsAndLinks) {
    loadLevel();
    GamePlayHandler& h = handler();
    h.RAteUs();
    h.OpenUrl("https://example.org/privacy");
    ASSERT_EQ(linksOpened().size(), 2u);
    // The store link (shown as the store's web page on a desktop).
    const std::string store = "details?id=" + world().service<Application>()->identifier();
    // Only the end is compared, because the part before it differs between a store link and the
    // store's web page.
    EXPECT_TRUE(linksOpened()[0].ends_with(store)) << linksOpened()[0];
    EXPECT_EQ(linksOpened()[1], "https://example.org/privacy");

    h.ShowStartEngineBtn();
    EXPECT_TRUE(active("HUD/StartEngineBtn"));
    h.HideStartEngineBtn();
    EXPECT_FALSE(active("HUD/StartEngineBtn"));
    h.ToolBtnInteraction(false);
    EXPECT_FALSE(at("HUD/ToolBtn")->get<Button>()->enabled());
    h.ShowToolBtn(false);
    EXPECT_FALSE(h.isPanelOpen(at("HUD/ToolBtn")));
    h.ShowStoryTeller(false);
    EXPECT_FALSE(active("HUD/StooryTeller"));

    // The clock has not started, so the sum is exactly 185 + 15. Added time may lift the clock
    // above the value the level began with.
    h.AddTime(15);
    EXPECT_FLOAT_EQ(h.CurrentTime, 200);
    // Emptied so that the last line found below can only come from the call that follows.
    log::clear();
    h.OnPausedListner();
    const auto lines = log::lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(" OnPausedListner is called"), std::string::npos);
}

TEST_F(FlowTest, FarmingShowsTheArrowsOfTheArrowsHandlersInstance) {
    loadLevel();
    frames(1);
    // Two handlers; the stored instance is the first one, whose object is hidden, so a search
    // in scene order for a live one would find the second.
    auto makeHandler = [&](const char* name) -> ArrowsHandler& {
        SceneObject& o = world().createObject(name);
        auto& h = o.add<ArrowsHandler>();
        SceneObject& level = world().createObject("LevelArrows", &o);
        // The arrows start hidden, so finding them shown later proves that EnableTool switched
        // them on.
        level.setActive(false);
        h.levelArrows = &level;
        return h;
    };
    ArrowsHandler& stored = makeHandler("StoredArrows");  // the first made is stored
    ArrowsHandler& other = makeHandler("OtherArrows");
    // Hidden only after both handlers exist. The stored instance must stay the first one even when
    // its object is inactive.
    stored.object().setActive(false);
    ASSERT_EQ(ArrowsHandler::instance(), &stored);

    ToolsController* tasks = ToolsController::instance.get();
    ASSERT_NE(tasks, nullptr);
    tasks->EnableTool(true);
    // The object's own flag is read because its parent is hidden: the arrows are switched on here
    // but are not active in the scene as a whole.
    EXPECT_TRUE(stored.levelArrows->activeSelf()) << "the instance shows its level arrows";
    EXPECT_FALSE(other.levelArrows->activeSelf());
}

}  // namespace
}  // namespace furrow::flowtest
