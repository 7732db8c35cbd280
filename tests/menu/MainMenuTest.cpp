// The main menu's screen flow: back through every screen, settings over a screen, the exit panel
// and its one interstitial per opening, the starting coins, and a level started only once.
#include "tests/menu/MenuFixture.h"

#include <map>

#include "engine/input/Input.h"
#include "game/menu/AsynLoadingScreenSlider.h"
#include "game/menu/GameMainMenu.h"

namespace furrow::menutest {
namespace {

// The fixture for the main menu tests. build() has to come first in each test, since panels and
// menu are empty until then, and again after restart(), because the pointers belong to the runtime
// that made them.
class MainMenuTest : public MenuTest {
protected:
    // The canvas stays inactive while the menu component is wired. All seven panels are made
    // closed, so whatever shown() reports later was opened by the menu itself.
    void build(bool assignCoins = false) {
        SceneObject& canvas = make("Menu", nullptr, false);  // live once its fields are set
        for (const char* name : {"MainMenu", "Modes", "Levels", "Tractors", "Settings", "Exit", "RateUs"})
            panels[name] = &make(name, &canvas, false);
        // Made apart from the loop because this panel carries the slider component, whose scene
        // name has to be one in the fixture's build list.
        SceneObject& loading = make("Loading", &canvas, false);
        loading.add<AsynLoadingScreenSlider>().GamePlaySceneName = "gameplay";
        menu = &canvas.add<GameMainMenu>();
        menu->MainMenuPanle = panels["MainMenu"];
        menu->modeSelection = panels["Modes"];
        menu->LevelSelectionPanel = panels["Levels"];
        menu->truckSelectionPanel = panels["Tractors"];
        menu->SettingPanel = panels["Settings"];
        menu->ExitPanel = panels["Exit"];
        menu->RateUsPanel = panels["RateUs"];
        menu->LoadAsynScreen = &loading;
        menu->MainMenuCoinTxt = {&text("Coins", &canvas)};
        menu->AssignCoinsOnStart = assignCoins;
        canvas.setActive(true);
        frames(1);
    }
    // Joins the names of the active panels in the fixed order of the list below, not in the order
    // they were opened: Modes with Settings over it gives "Modes+Settings", no open panel gives an
    // empty string. RateUs and Loading are left out, so they never show up here.
    std::string shown() {
        std::string out;
        for (const char* name : {"MainMenu", "Modes", "Levels", "Tractors", "Settings", "Exit"})
            if (panels[name]->activeSelf()) out += std::string(out.empty() ? "" : "+") + name;
        return out;
    }
    // Runs two frames for a key that is down for one, so calls in a row count as separate presses.
    void backKey() {
        world().service<Input>()->pressKeyForOneFrame("escape");
        frames(2);
    }

    std::map<std::string, SceneObject*> panels;
    GameMainMenu* menu = nullptr;
};

// One row of the back table: the screen type and visible panels expected after open, then the same
// pair after one GenericBackBtn. The pair is checked together because the recorded type and the
// panels could drift apart.
struct BackCase {
    void (*open)(GameMainMenu&);
    ScreenType screen;
    const char* openShows;
    ScreenType back;
    const char* backShows;
};

class MenuBackTest : public MainMenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MenuBackTest, BackLeadsOneScreenBack) {
    build();
    const BackCase c = GetParam();
    c.open(*menu);
    EXPECT_EQ(menu->openedScreenType, c.screen);
    EXPECT_EQ(shown(), c.openShows);
    menu->GenericBackBtn();
    EXPECT_EQ(menu->openedScreenType, c.back);
    EXPECT_EQ(shown(), c.backShows);
}

// Read from the bottom up, the rows form the chain Tractors, Levels, Modes, MainMenu. The main
// menu has nothing behind it, so back keeps its screen type and lays the exit panel over it.
INSTANTIATE_TEST_SUITE_P(
    Screens, MenuBackTest,
    ::testing::Values(BackCase{[](GameMainMenu& m) { m.showMainMenuPanle(); }, ScreenType::MainMenu, "MainMenu", ScreenType::MainMenu, "MainMenu+Exit"},
                      BackCase{[](GameMainMenu& m) { m.ShowModeSelectionPanel(); }, ScreenType::ModeSelection, "Modes", ScreenType::MainMenu, "MainMenu"},
                      BackCase{[](GameMainMenu& m) { m.showLevelSelectionPanel(); }, ScreenType::LevelSelection, "Levels", ScreenType::ModeSelection, "Modes"},
                      BackCase{[](GameMainMenu& m) { m.ShowTruckrSelectionPanel(); }, ScreenType::TractorSelection, "Tractors", ScreenType::LevelSelection, "Levels"}));

// Settings lie over a screen instead of replacing it, so closing them must put the screen type
// underneath back. If it stayed on the settings, the next back would not know where to go. Both
// ways of closing are tried, GenericBackBtn and HideSettingPanel.
TEST_F(MainMenuTest, SettingsCloseOntoTheScreenUnderThemAndBackGoesOnFromThere) {
    build();
    menu->ShowModeSelectionPanel();
    menu->showSettingPanel();
    EXPECT_EQ(shown(), "Modes+Settings");
    menu->GenericBackBtn();
    EXPECT_EQ(shown(), "Modes");
    EXPECT_EQ(menu->openedScreenType, ScreenType::ModeSelection);
    menu->GenericBackBtn();
    EXPECT_EQ(shown(), "MainMenu") << "the back button works again after the settings closed";

    menu->showLevelSelectionPanel();
    menu->showSettingPanel();
    menu->HideSettingPanel();  // the panel's own close button
    EXPECT_EQ(menu->openedScreenType, ScreenType::LevelSelection);
}

TEST_F(MainMenuTest, TheExitPanelAsksForOneInterstitialPerOpeningAndDecliningLandsOnTheMainMenu) {
    build();
    const int before = interstitials();
    // Three presses in a row must leave the panel open and add up to one request, not three.
    for (int i = 0; i < 3; ++i) backKey();
    EXPECT_TRUE(panels["Exit"]->activeSelf());
    EXPECT_EQ(interstitials() - before, 1);

    using Open = void (*)(GameMainMenu&);
    // Each turn begins with the exit panel open, first from the presses above and later from the
    // backKey() that ends the turn. Unlike GenericBackBtn, the key goes from these deeper screens
    // to the exit panel, not one screen back.
    for (Open screen : {Open{[](GameMainMenu& m) { m.showLevelSelectionPanel(); }},
                        Open{[](GameMainMenu& m) { m.ShowTruckrSelectionPanel(); }},
                        Open{[](GameMainMenu& m) { m.ShowModeSelectionPanel(); }}}) {
        menu->HideExitPanel();
        screen(*menu);
        // Counted after the screen has opened, so that only the key press can add to the
        // difference.
        const int opened = interstitials();
        backKey();
        EXPECT_EQ(interstitials() - opened, 1) << "closing and opening again asks again";
        menu->HideExitPanel();
        EXPECT_EQ(shown(), "MainMenu");
        EXPECT_EQ(menu->openedScreenType, ScreenType::MainMenu);
        backKey();
    }
}

// restart() drops whatever was not saved, so the second 2000 shows that the coins reached the
// file. A grant that added its coins again would make it 4000.
TEST_F(MainMenuTest, StartingCoinsAreGivenOncePerInstallation) {
    build(true);
    frames(1);
    EXPECT_EQ(gm().GetCoins(), 2000);
    EXPECT_EQ(menu->MainMenuCoinTxt[0]->text, "2000");
    restart();  // saved with the grant, so even a kill keeps it
    build(true);
    EXPECT_EQ(gm().GetCoins(), 2000);
    gm().DeleteAllPrefs();
    restart();
    build(true);
    EXPECT_EQ(gm().GetCoins(), 2000) << "a wiped store is a new installation";
}

// No frame runs between the two calls, so the second meets a load that has only just been asked
// for. Loading is not among the panels shown() lists, which is why the tractors screen underneath
// is what it reports.
TEST_F(MainMenuTest, ASecondTapOnPlayStartsNoSecondLoadNorSecondInterstitial) {
    build();
    menu->ShowTruckrSelectionPanel();
    const int before = interstitials();
    menu->loadGamePlay();
    menu->loadGamePlay();
    EXPECT_EQ(interstitials() - before, 1);
    EXPECT_EQ(menu->openedScreenType, ScreenType::Loading);
    menu->GenericBackBtn();
    menu->showMainMenuPanle();
    EXPECT_EQ(shown(), "Tractors") << "the loading screen takes no more input";
}

// The values left by a paused level are set before build(), so the menu has to undo them while
// opening. The second half starts from the opposite volume, 1, with sound stored as off: ending at
// 0 proves that the menu applies the stored switch and does not simply reset the volume to 1.
TEST_F(MainMenuTest, ReturningFromAPausedLevelRestoresTimeAndTheStoredSound) {
    world().time().setScale(0);
    audio().setGlobalVolume(0);
    build();
    EXPECT_EQ(world().time().scale(), 1);
    EXPECT_FLOAT_EQ(audio().globalVolume(), 1);
    restart();
    gm().SetSoundOnOff(0);
    audio().setGlobalVolume(1);
    build();
    EXPECT_FLOAT_EQ(audio().globalVolume(), 0) << "sound switched off stays off";
}

}  // namespace
}  // namespace furrow::menutest
