/*
 * Drives a level from start to exit around one countdown clock. onFrame takes time off CurrentTime
 * while isGameStarted is set and GameStoped is not; running out leads to CallLevelFail, while the
 * last finished task enters through CallLevelCompleteUnlock_RateUSPanel. Both outcomes end in
 * GameStoped and play out as routines that change panels with waits between them. A win goes
 * through preCompletion, on some levels the rate-us panel, then CallLevelComplete and completion,
 * which pays the reward. The private flags keep pausing, winning and failing apart, and onEnabled
 * resets them before play.
 */
#include "game/level/GamePlayHandler.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/LateBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/audio/StoredSoundSettings.h"
#include "game/farming/ToolsController.h"
#include "game/level/ArrowsHandler.h"
#include "game/level/CounnterEffect.h"
#include "game/level/ObjectiveHandler.h"
#include "game/menu/AsynLoadingScreenBase.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "game/state/GameManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/vehicle/VehicleManager.h"

#include <fmt/format.h>

#include <cmath>

namespace furrow {

namespace {

// Scene references may be left unset; every panel and button switched through here is then simply
// skipped, so a scene without one of them still runs its sequences.
void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}

// The object a reward text is shown and hidden through.
void setParentActive(const Ref<Text>& text, bool active) {
    if (Text* t = text.get())
        if (SceneObject* parent = t->object().parent()) parent->setActive(active);
}

// Counts a reward text up through the counter on its own object (skipped while there is none).
void countUp(const Ref<Text>& text, int target) {
    if (Text* t = text.get())
        if (CounnterEffect* counter = t->object().get<CounnterEffect>()) counter->StartCounnterEffect(target, false);
}

ToolsController* sequencer() { return ToolsController::instance.get(); }

}  // namespace

// ---- helpers ----

SoundManager& GamePlayHandler::sounds() const { return SoundManager::instance(world()); }

// Returns null after logging when the object is unset or has no loader on it. Replay, Home and
// Next then stay in the level, so a caller must test the result.
AsynLoadingScreenBase* GamePlayHandler::loadingScreen() const {
    SceneObject* screen = LoadingScreen.get();
    AsynLoadingScreenBase* loader = screen ? screen->get<AsynLoadingScreenBase>() : nullptr;
    if (!loader) log::error("GamePlayHandler on \"{}\": LoadingScreen carries no loading screen; staying", object().path());
    return loader;
}

void GamePlayHandler::setListenerVolume(float volume) const {
    if (AudioSystem* audio = world().service<AudioSystem>()) audio->setGlobalVolume(volume);
}

void GamePlayHandler::setTimeScale(float scale) const { world().time().setScale(scale); }

void GamePlayHandler::showInterstitial() const {
    if (AdmobVantorAds_Multiple* ads = AdmobVantorAds_Multiple::instance.get()) ads->CallAdmob_Vantor_Interstitial();
}

void GamePlayHandler::setControlMode(int mode) const {
    if (sdk::VehicleManager* vehicles = sdk::VehicleManager::instance())
        vehicles->setControlMode(static_cast<sdk::MobileControlMode>(mode));
}

// Shows the entry at `index` plus the mode's panel and mark, and hides the rest. With index 2,
// panel 5 and mark 2 over six entries, 2 and 5 stay on and 0, 1, 3 and 4 go off. The hiding loop
// runs first, because it also turns off the panel and mark that the second loop brings back.
// Positions past the end of a shorter list are skipped.
void GamePlayHandler::controlHoversOnly(int index, int panel, int mark) {
    const int count = static_cast<int>(controlHovers.size());
    for (int i = 0; i < count; ++i) setActive(controlHovers[static_cast<std::size_t>(i)], i == index);
    for (int i : {panel, mark})
        if (i < count) setActive(controlHovers[static_cast<std::size_t>(i)], true);
}

void GamePlayHandler::writeTime(const std::string& minutes, const std::string& seconds) {
    if (Text* text = TimeText.get()) text->text = minutes + ":" + seconds;
}

// ---- moments ----

void GamePlayHandler::onCreated() {
    GameManager::Instance().GamePlayHandler(this);
    applyStoredListenerVolume(world());
    // Pause sets the scale to 0, and Replay and Home do not set it back, so a level begins by
    // asking for normal speed itself.
    setTimeScale(1);
}

// Clears what the previous run left: outcome flags, pause state, the frozen bonus minutes and the
// GameStoped flag held by GameManager. The clock is refilled but waits, since isGameStarted stays
// false until a start operation sets it.
void GamePlayHandler::onEnabled() {
    isGameStarted = false;
    isComleted = false;
    tasksDone_ = false;
    endReported_ = false;
    paused_ = startedBeforePause_ = false;
    decidedMinutes_ = 0;
    GameManager::Instance().GameStoped = false;
    CurrentTime = totallTime;
}

void GamePlayHandler::onFirstFrame() {
    GamePlayControlesOff();
    const int level = GameManager::Instance().currentLevelNumber;
    if (Text* text = levelInfoText.get()) text->text = std::to_string(level);
    if (sdk::Analytics* analytics = world().service<sdk::Analytics>())
        analytics->progressionStart(" Level No" + std::to_string(level));
    ButtonsControlles(2);  // touch buttons are the starting control mode
    if (controlHovers.size() > 5) setActive(controlHovers[5], true);
    if (AdmobVantorAds_Multiple* ads = AdmobVantorAds_Multiple::instance.get()) ads->HideBannerAdAdmob();
}

// Runs the focus check before the clock, so a frame that pauses the level takes no time off: Pause
// clears isGameStarted and the next test returns.
void GamePlayHandler::onFrame() {
    // Losing the focus (a phone call, another window) pauses a level in play, as its pause button would.
    if (const Input* input = world().service<Input>(); input && input->focusLost() && !paused_ && !tasksDone_ &&
                                                       !GameManager::Instance().GameStoped)
        Pause();
    if (!isGameStarted || GameManager::Instance().GameStoped) return;
    if (CurrentTime > 0) {
        // Never below zero: the last tick shows 00:00, not -01:-01, and pays no negative bonus.
        CurrentTime = std::max(0.f, CurrentTime - time().delta());
        // 125.7 seconds left gives 2 minutes and floor(5.7) = 5 seconds, shown as 02:05. Minutes
        // also feeds the time bonus when completion runs without the tasks being done.
        Minutes = static_cast<int>(std::floor(CurrentTime / 60));
        Seconds = static_cast<int>(std::floor(std::fmod(CurrentTime, 60.f)));
        if (Image* bar = TimefillBar.get(); bar && totallTime > 0) bar->setFillAmount(CurrentTime / totallTime);
        // The text is rebuilt only when the whole second changes, not on each frame.
        if (Seconds != lastSec) {
            lastSec = Seconds;
            writeTime(fmt::format("{:02d}", Minutes), fmt::format("{:02d}", Seconds));
        }
        return;
    }
    // Reached on the frame after the clock hit zero, since the branch above returns even when it
    // has just used up the last of the time. With the tasks done, the text stays at 00:00 and the
    // win sequence goes on undisturbed.
    writeTime("00", "00");
    if (!isComleted && !tasksDone_) {
        CallLevelFail();
        isComleted = true;
    }
}

// The back key that no panel on top took (see KeyShortcut): it pauses a level in play and
// resumes a paused one.
void GamePlayHandler::onLateFrame() {
    // The press is taken before Pause or Resume acts on it. The paused case is tested first, so
    // one press cannot do both. Once the tasks are done or the level has stopped, an unpaused
    // level leaves the press untaken.
    Input* input = world().service<Input>();
    if (!input || !input->backPressed() || input->backTaken()) return;
    if (paused_) {
        input->takeBack();
        Resume();
    } else if (!tasksDone_ && !GameManager::Instance().GameStoped) {
        input->takeBack();
        Pause();
    }
}

// ---- start, pause, leave ----

void GamePlayHandler::StartGame() {
    // Only lets the clock run; the control groups that onFirstFrame switched off stay off.
    // StartAfterStory is the variant that brings them back as well.
    isGameStarted = true;
    sounds().PlayAlertSound(true);
}

void GamePlayHandler::StartAfterStory() {
    GamePlayControlesOn();
    StartGame();
}

// The first time, it records the tutorial as shown and freezes game time without starting the
// clock. On later calls it starts the clock directly.
void GamePlayHandler::ShowToturialPanelStart() {
    GameManager& gm = GameManager::Instance();
    if (!gm.IsTutorialCalled()) {
        gm.SetTutorialCalled();
        setTimeScale(0);
    } else {
        setTimeScale(1);
        isGameStarted = true;
    }
}

void GamePlayHandler::ShowToturialPanel() { setTimeScale(0); }
// Restores the speed only and leaves isGameStarted as it was, so the level clock moves on from
// here only if it had already been started.
void GamePlayHandler::HideToturialPanel() { setTimeScale(1); }

void GamePlayHandler::Pause() {
    // Saved on the first call only. A second Pause would find isGameStarted already false, and
    // saving that would make Resume leave a running clock stopped.
    if (!paused_) startedBeforePause_ = isGameStarted;
    paused_ = true;
    setActive(PausePanel, true);
    setListenerVolume(0);
    setTimeScale(0);
    isGameStarted = false;
    sounds().PlayPopUpSound(true);
    showInterstitial();
}

void GamePlayHandler::Resume() {
    // Back to the state the pause interrupted: before the engine start the clock still waits.
    isGameStarted = paused_ ? startedBeforePause_ : true;
    paused_ = false;
    setActive(PausePanel, false);
    setTimeScale(1);
    applyStoredListenerVolume(world());  // back to what the sound switch says, not always on
    sounds().PlayButtonSound(true);
}

void GamePlayHandler::Replay() {
    sounds().PlayButtonSound(true);
    // The loading screen is made active before its loader is asked to work. The level number is
    // untouched, so Reload brings the same level again.
    setActive(LoadingScreen, true);
    if (AsynLoadingScreenBase* screen = loadingScreen()) screen->Reload();
}

void GamePlayHandler::Home() {
    sounds().PlayButtonSound(true);
    setActive(LoadingScreen, true);
    if (AsynLoadingScreenBase* screen = loadingScreen()) screen->LoadMainMenu();
}

void GamePlayHandler::Next() {
    sounds().PlayAlertSound(true);
    setActive(LevelComplete, false);
    setActive(LevelFail, false);
    setActive(PausePanel, false);
    setActive(LoadingScreen, true);
    GameManager& gm = GameManager::Instance();
    gm.currentLevelNumber += 1;
    AsynLoadingScreenBase* screen = loadingScreen();
    if (!screen) return;
    // The number has already been raised, so it is the level to play next. With 24 levels,
    // finishing 23 reloads for level 24, while finishing 24 gives 25 and goes to the main menu.
    if (gm.currentLevelNumber > gameTotallLevels) screen->LoadMainMenu();
    else screen->Reload();
}

// ---- outcome ----

void GamePlayHandler::CallLevelCompleteUnlock_RateUSPanel() {
    // Must run before tasksDone_ is set, because that flag is what keeps a later call from
    // changing the minutes. With 185 seconds left it stores 3, worth 150 coins at 50 a minute; a
    // clock at zero stores 0.
    if (!tasksDone_) decidedMinutes_ = static_cast<int>(std::floor(std::max(0.f, CurrentTime) / 60));
    tasksDone_ = true;
    GamePlayControlesOff();
    if (ToolsController* tc = sequencer()) tc->WinPlayerParticles(true);
    setActive(mainControlesCanvas, false);
    startRoutine(preCompletion());
}

// The clock keeps counting during these waits; it stops when CallLevelComplete sets GameStoped.
Routine GamePlayHandler::preCompletion() {
    sounds().EnableDisableMusicEffect(false, false);
    // With a GameCompleteDelay of 4 the notice appears after 2 seconds and the next step follows 4
    // seconds later, 6 in all. The default of 0 leaves no delay to wait out.
    co_await wait::seconds(GameCompleteDelay * 0.5f);
    setActive(preLevelCompleteInfo, true);
    co_await wait::seconds(GameCompleteDelay);
    const int level = GameManager::Instance().currentLevelNumber;
    // When the panel is shown, the routine ends here without completing the level; HideRateUsPanel
    // carries on from there by scheduling CallLevelComplete.
    if ((level == 2 || level == 4) && !GameManager::Instance().IsRateUsCalled()) ShowRateUsPanel();
    else CallLevelComplete();
}

// The first outcome reported wins. The flag is set before the analytics lookup, so the end counts
// as reported even where that service is absent.
void GamePlayHandler::reportEnd(bool complete) {
    if (endReported_) return;
    endReported_ = true;
    sdk::Analytics* analytics = world().service<sdk::Analytics>();
    if (!analytics) return;
    const std::string name = " Level No" + std::to_string(GameManager::Instance().currentLevelNumber);
    if (complete) analytics->progressionComplete(name);
    else analytics->progressionFail(name);
}

// Both ways out of preCompletion meet here: directly, or after the rate-us panel. GameStoped halts
// the clock and also keeps lost focus and the back key from opening the pause panel over the
// result.
void GamePlayHandler::CallLevelComplete() {
    reportEnd(true);
    GameManager::Instance().GameStoped = true;
    GamePlayControlesOff();
    setActive(mainControlesCanvas, false);
    startRoutine(completion());
}

Routine GamePlayHandler::completion() {
    GameManager& gm = GameManager::Instance();
    sounds().EnableDisableMusicEffect(false, false);
    // The panel opens empty: whatever the steps below reveal one at a time has to be hidden first,
    // or it would show at once.
    for (const Ref<SceneObject>* o : {&preLevelCompleteInfo, &start1, &start2, &start3, &btnHome, &btnNext, &btnRestart})
        setActive(*o, false);
    setParentActive(LevelCompletTimeText, false);
    setParentActive(LevelComplettotalRewardText, false);
    // Paid before anything is shown, so leaving the panel early never loses the reward.
    if (tasksDone_) Minutes = decidedMinutes_;
    // With the default 200 coins and 3 whole minutes left this gives 200 + 3 * 50 = 350. Part
    // minutes pay nothing.
    totallVal = GameWinCoins + Minutes * timeBonusPerMinute;
    gm.SetCoins(totallVal);
    setActive(LevelFail, false);
    setActive(rateUsPanel, false);
    setActive(LevelComplete, true);
    sounds().OverRideBgSound(true, false);
    sounds().PlayPopUpSound(false);
    sounds().PlayLevelCompleteSound(false);
    // With the default delay of 2, counted from here, the three start objects appear at 2, 4 and 6
    // seconds, the unlock comes at 8, the time bonus at 10, the total at 12.2, the buttons at 14.2
    // and the interstitial at 18.2.
    co_await wait::seconds(startDisplayDelay);

    setActive(start1, true);
    co_await wait::seconds(startDisplayDelay);
    setActive(start2, true);
    co_await wait::seconds(startDisplayDelay);
    setActive(start3, true);
    co_await wait::seconds(startDisplayDelay);

    // Done while the buttons are still hidden, so the unlock is in place before the player is
    // offered btnNext.
    gm.SetCurrentChapterLevelUnlock();
    co_await wait::seconds(startDisplayDelay);

    setParentActive(LevelCompletTimeText, true);
    // Counts to the bonus share alone, 150 for 3 minutes; the total further down already contains
    // it, so the two figures are not to be added.
    countUp(LevelCompletTimeText, Minutes * timeBonusPerMinute);
    co_await wait::seconds(startDisplayDelay + 0.2f);

    setParentActive(LevelComplettotalRewardText, true);
    countUp(LevelComplettotalRewardText, totallVal);
    co_await wait::seconds(startDisplayDelay);

    setActive(btnHome, true);
    setActive(btnNext, true);
    setActive(btnRestart, true);
    co_await wait::seconds(startDisplayDelay * 2);

    sounds().MusicEffectvlume(0.15f);
    if (ToolsController* tc = sequencer()) tc->StopPlayer(false);
    showInterstitial();
}

// GameStoped is set before the routine starts, so onFrame returns early from the next frame on and
// cannot fail the level a second time while the sequence waits.
void GamePlayHandler::CallLevelFail() {
    reportEnd(false);
    GameManager::Instance().GameStoped = true;
    startRoutine(failure());
}

// Shows the short notice for GameFailDelay seconds, then swaps it for the fail panel. Controls go
// off before the wait, so the player cannot use them under the notice.
Routine GamePlayHandler::failure() {
    isComleted = true;
    GamePlayControlesOff();
    setActive(mainControlesCanvas, false);
    sounds().EnableDisableMusicEffect(false, false);
    setActive(preLevelFailInfo, true);
    sounds().PlayAlertSound(true);
    co_await wait::seconds(GameFailDelay);

    sounds().OverRideBgSound(false, false);
    sounds().PlayPopUpSound(true);
    // Heard although the panel then turns the listener down.
    sounds().PlayLevelFailSound(true);
    setActive(preLevelFailInfo, false);
    setActive(LevelFail, true);
    if (SceneObject* complete = LevelComplete.get(); complete && complete->activeSelf()) complete->setActive(false);
    showInterstitial();
    // Comes last, after the sounds have been started. The volume stays at 0 until something
    // applies the stored setting again, as onCreated does for a new level.
    setListenerVolume(0);
}

void GamePlayHandler::ShowRateUsPanel() {
    SceneObject* panel = rateUsPanel.get();
    // A scene without this panel must still finish the level: with nothing to close,
    // HideRateUsPanel might never be called, so completion starts at once.
    if (!panel) {
        CallLevelComplete();
        return;
    }
    // One panel on top at a time: the "well done" notice goes as the panel comes.
    setActive(preLevelCompleteInfo, false);
    if (!panel->activeSelf()) panel->setActive(true);
}

// Leaves the panel object itself alone; completion() hides it once the delayed call has run.
void GamePlayHandler::HideRateUsPanel() {
    sounds().PlayButtonSound(true);
    // Repeated taps before the panel closes must not pay the level again.
    if (isCallPending("CallLevelComplete")) return;
    // Scheduled by name, and the pending check above looks for the same name. The two strings have
    // to stay equal, or repeated taps would each schedule a completion.
    callLater("CallLevelComplete", 1.2f);
}

void GamePlayHandler::RAteUs() {
    // The market scheme opens the app's own page in the Android store. Nothing here moves the
    // level on; that is left to HideRateUsPanel.
    if (Application* app = world().service<Application>()) app->openLink("market://details?id=" + app->identifier());
}

void GamePlayHandler::OpenUrl(const std::string& url) {
    if (Application* app = world().service<Application>()) app->openLink(url);
}

// Leaves totallTime alone, so time added to a full clock goes past the bar's whole: 100 of 100
// plus 30 gives a ratio of 1.3, and the bar only starts to shrink once fewer than 100 seconds
// remain.
void GamePlayHandler::AddTime(float timeToAdd) { CurrentTime += timeToAdd; }

void GamePlayHandler::SetLevelTime(float seconds) {
    // Changed together with CurrentTime, so that a later onEnabled, which refills the clock from
    // this field, starts from the same limit.
    totallTime = seconds;
    CurrentTime = seconds;
    if (Image* bar = TimefillBar.get()) bar->setFillAmount(1);
}

bool GamePlayHandler::isPanelOpen(Ref<SceneObject> panelName) const {
    SceneObject* panel = panelName.get();
    // Asks for the state in the hierarchy, so a panel that is switched on under a hidden parent
    // counts as closed, as does an unset reference.
    return panel && panel->activeInHierarchy();
}

// ---- HUD ----

void GamePlayHandler::GamePlayControlesOff() {
    for (const Ref<SceneObject>& group : GamePLayControles) setActive(group, false);
}

void GamePlayHandler::GamePlayControlesOn() {
    for (const Ref<SceneObject>& group : GamePLayControles) setActive(group, true);
}

// Treats the first two groups as alternatives and shows exactly one of them when both exist.
// GamePlayControlesOn switches every group on, so calling it afterwards shows both again.
void GamePlayHandler::SetInverrtControleGP() {
    const bool inverted = GameManager::Instance().IsInvertControle();
    if (GamePLayControles.size() > 0) setActive(GamePLayControles[0], !inverted);
    if (GamePLayControles.size() > 1) setActive(GamePLayControles[1], inverted);
}

// The mark is lit by its fixed position as well as by `index`, so passing 2, as onFirstFrame does,
// lights just that mark and panel 5. Another index would light its entry in addition.
void GamePlayHandler::ButtonsControlles(int index) {
    controlHoversOnly(index, 5, 2);
    sounds().PlayButtonSound(false);
    setControlMode(static_cast<int>(sdk::MobileControlMode::TouchButtons));
}

void GamePlayHandler::TiltControlles(int index) {
    controlHoversOnly(index, 3, 0);
    setControlMode(static_cast<int>(sdk::MobileControlMode::Tilt));
    sounds().PlayButtonSound(false);
}

void GamePlayHandler::SteeringControlles(int index) {
    controlHoversOnly(index, 4, 1);
    sounds().PlayButtonSound(false);
    setControlMode(static_cast<int>(sdk::MobileControlMode::SteeringWheel));
}

void GamePlayHandler::ShowStartEngineBtn() { setActive(startEngineBtn, true); }
void GamePlayHandler::HideStartEngineBtn() { setActive(startEngineBtn, false); }
void GamePlayHandler::ShowToolBtn(bool enable) { setActive(toolBtn, enable); }

// The text is dropped when the teller or its ObjectiveHandler is absent. It does not make the
// teller visible; ShowStoryTeller does that.
void GamePlayHandler::ShowObjective(const std::string& text) {
    if (SceneObject* teller = stooryTeller.get())
        if (ObjectiveHandler* objective = teller->get<ObjectiveHandler>()) objective->TypText(text);
}

// Only switches arrows on; this class has no call that switches them off. Without an ArrowsHandler
// the request is ignored.
void GamePlayHandler::ShowArrows(Arrows which) {
    ArrowsHandler* arrows = ArrowsHandler::instance();
    if (!arrows) return;
    switch (which) {
        case Arrows::Level: arrows->EnableLevelsArrows(true); break;
        case Arrows::WareHouses: arrows->EnableWareHousesArrows(true); break;
        case Arrows::Parking: arrows->EnableParkingArrows(true); break;
    }
}

// Changes the Button component, not the object, so the tool button can stay on screen while
// disabled. ShowToolBtn controls whether it is shown.
void GamePlayHandler::ToolBtnInteraction(bool enable) {
    if (SceneObject* button = toolBtn.get())
        if (Button* b = button->get<Button>()) b->setEnabled(enable);
}

void GamePlayHandler::ShowStoryTeller(bool enable) { setActive(stooryTeller, enable); }

void GamePlayHandler::OnCompleteListner() { log::debug(" OnCompleteListner is called"); }
void GamePlayHandler::OnFailedListner() { log::debug(" OnFailedListner is called"); }
void GamePlayHandler::OnPausedListner() { log::debug(" OnPausedListner is called"); }

// Binds members to the names they are reached by; "CallLevelComplete" must match the string
// HideRateUsPanel schedules. The private state is left out, as are the LevelHud overrides, which
// are called through that interface.
void GamePlayHandler::reflect(TypeRegistry& r) {
    using G = GamePlayHandler;
    r.component<G>("GamePlayHandler")
        .field("TimeText", &G::TimeText)
        .field("TimefillBar", &G::TimefillBar)
        .field("preTimeOverInfo", &G::preTimeOverInfo)
        .field("Minutes", &G::Minutes)
        .field("Seconds", &G::Seconds)
        .field("lastSec", &G::lastSec)
        .field("toolBtn", &G::toolBtn)
        .field("levelInfoText", &G::levelInfoText)
        .field("totallTime", &G::totallTime)
        .field("CurrentTime", &G::CurrentTime)
        .field("startEngineBtn", &G::startEngineBtn)
        .field("GamePLayControles", &G::GamePLayControles)
        .field("mainControlesCanvas", &G::mainControlesCanvas)
        .field("stooryTeller", &G::stooryTeller)
        .field("PausePanel", &G::PausePanel)
        .field("LevelFail", &G::LevelFail)
        .field("LevelComplete", &G::LevelComplete)
        .field("rateUsPanel", &G::rateUsPanel)
        .field("LoadingScreen", &G::LoadingScreen)
        .field("preLevelFailInfo", &G::preLevelFailInfo)
        .field("preLevelCompleteInfo", &G::preLevelCompleteInfo)
        .field("start1", &G::start1)
        .field("start2", &G::start2)
        .field("start3", &G::start3)
        .field("LevelCompletTimeText", &G::LevelCompletTimeText)
        .field("LevelComplettotalRewardText", &G::LevelComplettotalRewardText)
        .field("btnHome", &G::btnHome)
        .field("btnNext", &G::btnNext)
        .field("btnRestart", &G::btnRestart)
        .field("GameWinCoins", &G::GameWinCoins)
        .field("GameCompleteDelay", &G::GameCompleteDelay)
        .field("GameFailDelay", &G::GameFailDelay)
        .field("GamePauseDelay", &G::GamePauseDelay)
        .field("startDisplayDelay", &G::startDisplayDelay)
        .field("gameTotallLevels", &G::gameTotallLevels)
        .field("isGameStarted", &G::isGameStarted)
        .field("isComleted", &G::isComleted)
        .field("totallVal", &G::totallVal)
        .field("controlHovers", &G::controlHovers)
        .operation("StartGame", &G::StartGame)
        .operation("StartAfterStory", &G::StartAfterStory)
        .operation("ShowToturialPanelStart", &G::ShowToturialPanelStart)
        .operation("ShowToturialPanel", &G::ShowToturialPanel)
        .operation("HideToturialPanel", &G::HideToturialPanel)
        .operation("Pause", &G::Pause)
        .operation("Resume", &G::Resume)
        .operation("Replay", &G::Replay)
        .operation("Home", &G::Home)
        .operation("Next", &G::Next)
        .operation("CallLevelCompleteUnlock_RateUSPanel", &G::CallLevelCompleteUnlock_RateUSPanel)
        .operation("CallLevelComplete", &G::CallLevelComplete)
        .operation("CallLevelFail", &G::CallLevelFail)
        .operation("ShowRateUsPanel", &G::ShowRateUsPanel)
        .operation("HideRateUsPanel", &G::HideRateUsPanel)
        .operation("RAteUs", &G::RAteUs)
        .operation("OpenUrl", &G::OpenUrl)
        .operation("AddTime", &G::AddTime)
        .operation("SetLevelTime", &G::SetLevelTime)
        .operation("isPanelOpen", &G::isPanelOpen)
        .operation("GamePlayControlesOff", &G::GamePlayControlesOff)
        .operation("GamePlayControlesOn", &G::GamePlayControlesOn)
        .operation("SetInverrtControleGP", &G::SetInverrtControleGP)
        .operation("ButtonsControlles", &G::ButtonsControlles)
        .operation("TiltControlles", &G::TiltControlles)
        .operation("SteeringControlles", &G::SteeringControlles)
        .operation("ShowStartEngineBtn", &G::ShowStartEngineBtn)
        .operation("HideStartEngineBtn", &G::HideStartEngineBtn)
        .operation("ShowToolBtn", &G::ShowToolBtn)
        .operation("ToolBtnInteraction", &G::ToolBtnInteraction)
        .operation("ShowStoryTeller", &G::ShowStoryTeller)
        .operation("OnCompleteListner", &G::OnCompleteListner)
        .operation("OnFailedListner", &G::OnFailedListner)
        .operation("OnPausedListner", &G::OnPausedListner);
}

}  // namespace furrow
