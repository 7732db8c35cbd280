#pragma once
// The controller of the menu scene: it shows and hides the menu's panels (main menu, mode,
// level and tractor selection, settings, exit, rate-us), remembers the screen now shown, walks
// back through the screens with one back button (and the device's back key), keeps the coin texts
// current, asks for the banner shortly after the menu opens, and starts the level through the
// loading screen.
//
// The screens go forward main menu -> mode selection -> level selection -> tractor selection,
// and back the same way; settings opens over any of them and closing it returns to the screen
// under it. Once the level is starting the screen is Loading and the menu takes no more input,
// so a second tap on play starts no second load.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/state/GameplayEnums.h"

#include <vector>

namespace furrow {

class AvatarSelection;
class SceneObject;
class Text;
class TypeRegistry;

class GameMainMenu : public Component {
public:
    Ref<SceneObject> garage;
    Ref<SceneObject> MainMenuPanle;
    Ref<SceneObject> modeSelection;
    Ref<SceneObject> LevelSelectionPanel;
    Ref<SceneObject> SettingPanel;
    Ref<SceneObject> ExitPanel;
    Ref<SceneObject> RateUsPanel;
    Ref<SceneObject> truckSelectionPanel;
    std::vector<Ref<Text>> MainMenuCoinTxt;
    Ref<SceneObject> LoadAsynScreen;
    Ref<AvatarSelection> avatarSelection;
    Ref<SceneObject> firePartical;
    Ref<SceneObject> smokePartical;
    bool AssignCoinsOnStart = false;
    int Coins = 2000;
    // A development switch: wipes the whole store each time the menu is enabled. Scenes leave it off.
    bool ClearPlayerPrefs = false;

    ScreenType openedScreenType = ScreenType::MainMenu;

    void showMainMenuPanle();
    void ShowModeSelectionPanel();
    void showLevelSelectionPanel();
    void ShowTruckrSelectionPanel();
    void showSettingPanel();
    void HideMainMenuPanle();
    void HideModeSelectionPanel();
    void HideLevelSelectionPanel();
    void HideTruckSelectionPanel();
    void HideSettingPanel();
    void HideRateUsPanel();
    void showRateUsPanel();
    void showExitPanel();
    void HideExitPanel();
    void GenericBackBtn();
    void PlayBtn();
    void ExitGame();
    void Rateus();
    void MoreApps(const std::string& url);
    void loadGamePlay();
    void ChangeCanvasRenderMode(bool cameraMode);
    void CoinTextUpdate();
    void BannerDelayCall();

    bool isCalledExit() const { return isCalledExit_; }
    // The screen that settings was opened over (back returns to it).
    ScreenType screenUnderSetting() const { return screenUnderSetting_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    // Sets the screen, plays the pop-up sound, shows `shown` and hides the other screens' panels.
    void goTo(ScreenType screen, const Ref<SceneObject>& shown);
    bool loading() const { return openedScreenType == ScreenType::Loading; }

    bool isCalledExit_ = false;
    ScreenType screenUnderSetting_ = ScreenType::MainMenu;
};

}  // namespace furrow
