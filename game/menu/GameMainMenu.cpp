/*
 * Switches the menu between its screens and starts the level. openedScreenType ties the methods
 * together: goTo sets it along with the panel it shows, GenericBackBtn chooses the step back from
 * it, and the value Loading makes the screen-opening methods return at once. Settings and the exit
 * panel are laid over the current screen instead of replacing it. Settings remembers the screen
 * beneath, while closing the exit panel goes to the main menu.
 */
#include "game/menu/GameMainMenu.h"

#include "engine/app/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/audio/StoredSoundSettings.h"
#include "game/menu/AsynLoadingScreenBase.h"
#include "game/menu/AvatarSelection.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"
#include "sdk/analytics/Analytics.h"

namespace furrow {

// ---- moments ----

void GameMainMenu::onEnabled() {
    if (AssignCoinsOnStart) GameManager::Instance().SetCoinsOnStart(Coins);
    if (ClearPlayerPrefs) GameManager::Instance().DeleteAllPrefs();
}

void GameMainMenu::onFirstFrame() {
    if (AvatarSelection* avatar = avatarSelection.get()) avatar->InitAvatar();
    showMainMenuPanle();
    // A paused level leaves the time scale at 0 and the output muted; the sound switch decides.
    world().time().setScale(1);
    applyStoredSoundSettings(world());
    if (sdk::Analytics* analytics = world().service<sdk::Analytics>()) analytics->progressionStart("MainMenu");
    ChangeCanvasRenderMode(false);
    // The string has to match the one BannerDelayCall cancels.
    callLater("BannerDelayCall", 2);
}

void GameMainMenu::onFrame() {
    if (Input* input = world().service<Input>(); input && input->backPressed()) showExitPanel();
    // Read afresh each frame, so a change of coins from any source shows without a notification.
    CoinTextUpdate();
}

// ---- screens ----

void GameMainMenu::goTo(ScreenType screen, const Ref<SceneObject>& shown) {
    openedScreenType = screen;
    menuSounds(world()).PlayPopUpSound(false);
    setActive(shown, true);
    // SettingPanel is in the list, so moving to a screen also closes settings; the exit and
    // rate-us panels are not, and stay as they are. Objects are compared, not fields, so the panel
    // just shown is not switched off again.
    for (const Ref<SceneObject>* panel : {&MainMenuPanle, &modeSelection, &LevelSelectionPanel, &truckSelectionPanel, &SettingPanel})
        if (panel->get() != shown.get()) setActive(*panel, false);
}

void GameMainMenu::showMainMenuPanle() {
    if (loading()) return;
    goTo(ScreenType::MainMenu, MainMenuPanle);
}

void GameMainMenu::ShowModeSelectionPanel() {
    if (loading()) return;
    goTo(ScreenType::ModeSelection, modeSelection);
}

void GameMainMenu::showLevelSelectionPanel() {
    if (loading()) return;
    goTo(ScreenType::LevelSelection, LevelSelectionPanel);
    // The ad is asked for on each visit, also when GenericBackBtn comes back here from tractor
    // selection.
    callAds(world(), "CallAdmob_Vantor_Interstitial");
}

void GameMainMenu::ShowTruckrSelectionPanel() {
    if (loading()) return;
    ChangeCanvasRenderMode(false);
    goTo(ScreenType::TractorSelection, truckSelectionPanel);
    setActive(firePartical, true);
    setActive(smokePartical, true);
}

void GameMainMenu::showSettingPanel() {
    if (loading()) return;
    // Without this check a second call while settings is open would store Setting as its own
    // screen beneath, and closing would leave the menu on Setting. goTo is not used, since it
    // would hide the panel that stays visible under settings.
    if (openedScreenType != ScreenType::Setting) screenUnderSetting_ = openedScreenType;
    openedScreenType = ScreenType::Setting;
    setActive(SettingPanel, true);
    menuSounds(world()).PlayAlertSound(false);
}

// The plain hide methods leave openedScreenType alone, so the back button still goes on from the
// last screen opened.
void GameMainMenu::HideMainMenuPanle() { setActive(MainMenuPanle, false); }
void GameMainMenu::HideModeSelectionPanel() { setActive(modeSelection, false); }
void GameMainMenu::HideLevelSelectionPanel() { setActive(LevelSelectionPanel, false); }
void GameMainMenu::HideTruckSelectionPanel() { setActive(truckSelectionPanel, false); }
void GameMainMenu::HideRateUsPanel() { setActive(RateUsPanel, false); }
void GameMainMenu::showRateUsPanel() { setActive(RateUsPanel, true); }

void GameMainMenu::HideSettingPanel() {
    setActive(SettingPanel, false);
    // Back to the screen under the panel, so the back button goes on from there.
    if (openedScreenType == ScreenType::Setting) openedScreenType = screenUnderSetting_;
}

void GameMainMenu::GenericBackBtn() {
    if (loading()) return;
    menuSounds(world()).PlayButtonSound(false);
    switch (openedScreenType) {
    case ScreenType::MainMenu: showExitPanel(); break;
    case ScreenType::ModeSelection: showMainMenuPanle(); break;
    case ScreenType::LevelSelection: ShowModeSelectionPanel(); break;
    case ScreenType::TractorSelection: showLevelSelectionPanel(); break;
    // No goTo is needed: with settings over level selection, this makes LevelSelection current
    // again, and the next step back goes to mode selection.
    case ScreenType::Setting: HideSettingPanel(); break;
    case ScreenType::Objective: showMainMenuPanle(); break;
    default: break;
    }
}

// ---- exit, links ----

void GameMainMenu::showExitPanel() {
    if (loading()) return;
    setActive(ExitPanel, true);
    // The flag limits the ad to one request per opening: a repeated call while the panel is open
    // shows it again but asks for no ad. HideExitPanel clears the flag.
    if (!isCalledExit_) {
        isCalledExit_ = true;
        callAds(world(), "CallAdmob_Vantor_Interstitial");
    }
    menuSounds(world()).PlayAlertSound(false);
}

void GameMainMenu::HideExitPanel() {
    isCalledExit_ = false;
    setActive(ExitPanel, false);
    // Leads to the main menu whichever screen the exit panel was opened from; while the level
    // loads, the call does nothing.
    showMainMenuPanle();
}

void GameMainMenu::PlayBtn() { HideMainMenuPanle(); }

void GameMainMenu::ExitGame() {
    menuSounds(world()).PlayButtonSound(false);
    if (Application* app = world().service<Application>()) app->quit();
}

void GameMainMenu::Rateus() {
    menuSounds(world()).PlayButtonSound(false);
    openStorePage(world());
}

void GameMainMenu::MoreApps(const std::string& url) {
    openLink(world(), url);
    menuSounds(world()).PlayButtonSound(false);
}

// ---- the level ----

void GameMainMenu::loadGamePlay() {
    if (loading()) return;  // a second tap while the level loads
    // The loading screen is looked up before any state changes. If it is missing, the method
    // returns with openedScreenType untouched and the menu stays usable; setting Loading first
    // would leave the player stuck, as the other methods would then refuse to open a screen.
    SceneObject* screenObject = LoadAsynScreen.get();
    AsynLoadingScreenBase* screen = screenObject ? screenObject->get<AsynLoadingScreenBase>() : nullptr;
    menuSounds(world()).PlayButtonSound(false);
    if (!screen) {
        log::error("GameMainMenu on \"{}\": LoadAsynScreen carries no loading screen; the level does not start",
                   object().path());
        return;
    }
    // From here loading() is true, and no method of this class sets the screen back, so the lock
    // holds unless the public field is written from outside.
    openedScreenType = ScreenType::Loading;
    setActive(screenObject, true);
    screen->GamePlay();
    callAds(world(), "CallAdmob_Vantor_Interstitial");
}

// ---- canvas, coins, banner ----

void GameMainMenu::ChangeCanvasRenderMode(bool cameraMode) {
    // The canvas is looked for on this component's own object; without one, only the garage is
    // switched.
    if (Canvas* canvas = get<Canvas>()) {
        if (cameraMode) {
            canvas->renderMode = CanvasRenderMode::CameraSpace;
            Camera* main = Camera::main(world());
            // With no main camera the canvas gets null instead of keeping an earlier camera.
            canvas->camera = main ? &main->object() : nullptr;
        } else {
            canvas->renderMode = CanvasRenderMode::Overlay;
        }
    }
    setActive(garage, !cameraMode);
}

void GameMainMenu::CoinTextUpdate() {
    const std::string coins = std::to_string(GameManager::Instance().GetCoins());
    for (const Ref<Text>& text : MainMenuCoinTxt)
        if (Text* t = text.get()) t->text = coins;
}

void GameMainMenu::BannerDelayCall() {
    // Drops the pending delayed call, so a direct call before it is due does not lead to a second
    // banner request.
    cancelCall("BannerDelayCall");
    callAds(world(), "CallAdmobBanner");
}

void GameMainMenu::reflect(TypeRegistry& r) {
    using G = GameMainMenu;
    r.component<G>("GameMainMenu")
        .field("garage", &G::garage)
        .field("MainMenuPanle", &G::MainMenuPanle)
        .field("modeSelection", &G::modeSelection)
        .field("LevelSelectionPanel", &G::LevelSelectionPanel)
        .field("SettingPanel", &G::SettingPanel)
        .field("ExitPanel", &G::ExitPanel)
        .field("RateUsPanel", &G::RateUsPanel)
        .field("truckSelectionPanel", &G::truckSelectionPanel)
        .field("MainMenuCoinTxt", &G::MainMenuCoinTxt)
        .field("LoadAsynScreen", &G::LoadAsynScreen)
        .field("avatarSelection", &G::avatarSelection)
        .field("firePartical", &G::firePartical)
        .field("smokePartical", &G::smokePartical)
        .field("AssignCoinsOnStart", &G::AssignCoinsOnStart)
        .field("Coins", &G::Coins)
        .field("ClearPlayerPrefs", &G::ClearPlayerPrefs)
        .field("openedScreenType", &G::openedScreenType)
        .property("isCalledExit", &G::isCalledExit)
        .operation("showMainMenuPanle", &G::showMainMenuPanle)
        .operation("ShowModeSelectionPanel", &G::ShowModeSelectionPanel)
        .operation("showLevelSelectionPanel", &G::showLevelSelectionPanel)
        .operation("ShowTruckrSelectionPanel", &G::ShowTruckrSelectionPanel)
        .operation("showSettingPanel", &G::showSettingPanel)
        .operation("HideMainMenuPanle", &G::HideMainMenuPanle)
        .operation("HideModeSelectionPanel", &G::HideModeSelectionPanel)
        .operation("HideLevelSelectionPanel", &G::HideLevelSelectionPanel)
        .operation("HideTruckSelectionPanel", &G::HideTruckSelectionPanel)
        .operation("HideSettingPanel", &G::HideSettingPanel)
        .operation("HideRateUsPanel", &G::HideRateUsPanel)
        .operation("showRateUsPanel", &G::showRateUsPanel)
        .operation("showExitPanel", &G::showExitPanel)
        .operation("HideExitPanel", &G::HideExitPanel)
        .operation("GenericBackBtn", &G::GenericBackBtn)
        .operation("PlayBtn", &G::PlayBtn)
        .operation("ExitGame", &G::ExitGame)
        .operation("Rateus", &G::Rateus)
        .operation("MoreApps", &G::MoreApps)
        .operation("loadGamePlay", &G::loadGamePlay)
        .operation("ChangeCanvasRenderMode", &G::ChangeCanvasRenderMode)
        .operation("CoinTextUpdate", &G::CoinTextUpdate)
        .operation("BannerDelayCall", &G::BannerDelayCall);
}

}  // namespace furrow
