#!/usr/bin/env python3
"""Writes the scenes around the levels, and the build list:

  assets/scenes/first.json   the first launch: the logo screen and the consent dialog
  assets/scenes/menu.json    the main menu, its screens and shops, the 3D showroom
  assets/scenes/build.json   first (0), menu (1), gameplay (2), behaviours (3: the showcase of
                             reusable behaviours, tools/scene/make_behaviours.py)

Run from anywhere: python3 tools/scene/make_menus.py. The output is the same on every run. The
values a player meets (starting coins, prices, rewards, items) are set in the modules named
below; README.md beside this file lists them.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ads  # noqa: E402
import menu_extras  # noqa: E402
import menu_panels  # noqa: E402
import scenelib  # noqa: E402
import showroom  # noqa: E402
from hud import rect, stretch, image, widget, text_widget, YELLOW, WHITE, GREEN, RED  # noqa: E402
from scenelib import obj, comp, ref, call  # noqa: E402
from ui import btn  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
SCENES = os.path.join(ROOT, "assets", "scenes")
BUILD_LIST = ["first", "menu", "gameplay", "behaviours"]

STARTING_COINS = 500  # given once per installation (GameMainMenu.Coins)
PRIVACY_POLICY = "https://furrow.example.org/privacy"
TERMS = "https://furrow.example.org/terms"

FIRST_HEADER = """The first scene: the logo screen and, on the first launch, the consent dialog. Written by
tools/scene/make_menus.py (edit the generator and run it again).
ConsentScript takes its object's first child as the dialog. Once the player has accepted, later
launches go straight on to scene 1 (the menu); a declined dialog asks again at the next launch."""

MENU_HEADER = """The menu scene: the main menu and its screens, the shops, the daily reward, the avatar,
the mission briefing, the loading screen and the 3D showroom. Written by tools/scene/make_menus.py
(edit the generator and run it again; see tools/scene/README.md).
The forward flow: main menu -> mode selection -> level selection -> tractor selection (the garage)
-> briefing -> loading screen -> gameplay; GameMainMenu.GenericBackBtn walks it back. The daily
reward, the item shop and the avatar block are opened and closed by main-menu buttons.
The garage's tractors are the gameplay scene's, in the same order (tools/scene/fleet.py)."""


def sound_manager(music=True):
    children = []
    if music:
        children = [
            obj(id="music", name="Music", tag="Music",
                comps=[comp("AudioSource", clip="music", loop=True, playOnCreate=True, volume=0.5)]),
            obj(id="ambience", name="Ambience",
                comps=[comp("AudioSource", clip="ambience", loop=True, playOnCreate=True, volume=0.3)])]
    fields = dict(buttonClickSounds=["button"], popUpSounds=["popup"], alertSounds=["alert"],
                  taskDoneSounds=["task_done"], pickUpSounds=["pickup"], audioSource=ref("sounds", "AudioSource"))
    if music:
        fields.update(audioSourceBG=ref("music", "AudioSource"), audioSourceBgAmbience=ref("ambience", "AudioSource"))
    return obj(id="sounds", name="SoundManager", comps=[comp("SoundManager", **fields), comp("AudioSource")],
               children=children or None)


def first_scene():
    dialog = widget("consentDialog", "Dialog", stretch(), [image([0, 0, 0, 0.55])], active=False, children=[
        widget(None, "Window", rect((0.5, 0.5), (1100, 620)), [image([0.12, 0.2, 0.12, 1])], children=[
            text_widget(None, "Title", rect((0.5, 0), (1040, 80), (0, 30)), "WELCOME TO FURROW", 60, YELLOW),
            text_widget(None, "Text", rect((0.5, 0), (980, 170), (0, 130)),
                        "Before you start: please read and accept our privacy policy and terms of use. "
                        "We use them to keep the game free.", 34),
            btn(None, "PrivacyBtn", rect((0.5, 0), (420, 80), (-230, 320)), "PRIVACY POLICY",
                [call("consent", "openPrivacyPolicy", component="ConsentScript")], [0.2, 0.3, 0.5, 1], 30),
            btn(None, "TermsBtn", rect((0.5, 0), (420, 80), (230, 320)), "TERMS OF USE",
                [call("consent", "openTermPolicy", component="ConsentScript")], [0.2, 0.3, 0.5, 1], 30),
            btn("consentNo", "DeclineBtn", rect((0.5, 1), (300, 100), (-190, -40)), "NOT NOW",
                [call("consent", "No", component="ConsentScript")], RED),
            btn("consentYes", "AcceptBtn", rect((0.5, 1), (300, 100), (190, -40)), "ACCEPT",
                [call("consent", "Yes", component="ConsentScript")], GREEN, 40)])])
    logo = widget("logo", "LogoScreen", stretch(), [image([0.1, 0.2, 0.1, 1]), comp("Consent_LogoScreen")], children=[
        text_widget(None, "Title", rect((0.5, 0.5), (1200, 200), (0, -60)), "FURROW", 180, YELLOW),
        text_widget(None, "Subtitle", rect((0.5, 0.5), (1200, 60), (0, 80)), "a farming game", 44, WHITE)])
    canvas = obj(id="firstCanvas", name="Canvas", comps=[comp("Canvas")], children=[
        logo,
        obj(id="consent", name="Consent", comps=[
            stretch(), comp("ConsentScript", nextSceneIndex=1, PrivacyPolicyLink=PRIVACY_POLICY,
                            TermConditionsLink=TERMS)], children=[dialog])])
    camera = obj(name="Camera", comps=[comp("Camera", clearColor=[0.1, 0.2, 0.1, 1])])
    # The ad manager starts here and is kept across every later load.
    return {"objects": [sound_manager(music=False), camera, canvas, ads.mediation_manager()]}


def menu_scene():
    panels = [
        menu_panels.main_menu(), menu_panels.mode_selection(), menu_panels.level_selection(), showroom.shop_panel(),
        menu_extras.daily_reward(), menu_extras.item_shop(), menu_extras.avatar_panel(), menu_panels.settings_panel(),
        menu_panels.rate_panel(), menu_panels.exit_panel(), menu_extras.briefing()]
    controller = comp(
        "GameMainMenu", garage=ref("garage"), MainMenuPanle=ref("mainMenu"), modeSelection=ref("modeSelection"),
        LevelSelectionPanel=ref("levelSelection"), SettingPanel=ref("settingPanel"), ExitPanel=ref("exitPanel"),
        RateUsPanel=ref("rateUsPanel"), truckSelectionPanel=ref("truckSelection"),
        MainMenuCoinTxt=[ref("mmCoins"), ref("modeCoins"), ref("shopCoins")], LoadAsynScreen=ref("loading"),
        avatarSelection=ref("avatarPanel"), firePartical=ref("showroomFire"), smokePartical=ref("showroomSmoke"),
        AssignCoinsOnStart=True, Coins=STARTING_COINS, ClearPlayerPrefs=False)
    canvas = obj(id="menuCanvas", name="MenuCanvas", comps=[comp("Canvas", camera=ref("menuCamera")), controller],
                 children=panels)
    overlay = obj(id="overlay", name="Overlay", comps=[comp("Canvas", sortingOrder=10)],
                  children=[menu_extras.loading_screen()])
    environment = [
        obj(name="Sun", rot=(50, -30, 0), comps=[comp("Light", intensity=0.9, shadows=True)]),
        obj(name="Environment", comps=[comp("RenderSettings", sky="sky_day", ambientColor=[0.45, 0.45, 0.45, 1])])]
    return {"objects": [sound_manager()] + environment + [showroom.garage(), canvas, overlay]}


def main():
    first = scenelib.write(os.path.join(SCENES, "first.json"), first_scene(), FIRST_HEADER)
    menu = scenelib.write(os.path.join(SCENES, "menu.json"), menu_scene(), MENU_HEADER)
    with open(os.path.join(SCENES, "build.json"), "w", encoding="utf-8") as f:
        f.write(scenelib.dumps({"scenes": BUILD_LIST}))
    print("wrote first.json (%d kB), menu.json (%d kB), build.json" % (first // 1024, menu // 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
