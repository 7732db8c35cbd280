"""The menu's screens: the main menu, the mode selection, the level selection (one list of seven
levels per mode, each with its objective), the settings, the exit and rate-us pop-ups. The main
menu's own blocks (daily reward, item shop, avatar) and the briefing are in menu_extras.py, the
tractor shop in showroom.py."""

import levels
from hud import rect, stretch, image, label, widget, text_widget, PANEL, YELLOW, WHITE, GREEN, RED, DARK, BOLD
from scenelib import obj, comp, ref, call, event
from ui import btn, back_button, coins_block, menu_call, titled_panel, window, pulse

MODE_TITLES = {"Wheat": "WHEAT", "Corn": "CORN", "SunFlower": "SUNFLOWER"}
MODE_COLOURS = {"Wheat": [0.85, 0.7, 0.25, 1], "Corn": [0.55, 0.7, 0.2, 1], "SunFlower": [0.95, 0.75, 0.1, 1]}
LEVEL_COUNT = 7
MORE_APPS = "https://furrow.example.org/games"

# The objective of each level as the level selection types it; {crop} is the mode's crop.
OBJECTIVES = {
    1: "Hook up the plough at the shed, plough the field for the {crop}, then park in the marked bay.",
    2: "Take the seeder, sow the {crop}, leave the seeder at the shed and park.",
    3: "Fill up the water tank and water both {crop} fields before you park.",
    4: "Spray both {crop} fields against pests, bring the sprayer back and park.",
    5: "Mow the grass on both meadows beside the {crop}, bring the mower back and park.",
    6: "Take the combine: harvest the {crop}, pour the grain into the trolley and park.",
    7: "Hitch the trolley, fetch the {crop} grain from the harvester, unload it at the warehouse and park.",
}


# ---------------------------------------------------------------------------------------------
# Main menu

def main_menu():
    column = [  # (id, name, text, calls, colour, icon)
        ("mmPlay", "PlayBtn", "PLAY", [menu_call("PlayBtn"), menu_call("ShowModeSelectionPanel")], [0.2, 0.6, 0.25, 1],
         "play"),
        ("mmSettings", "SettingsBtn", "SETTINGS", [menu_call("showSettingPanel")], [0.2, 0.4, 0.6, 1], "settings"),
        ("mmRate", "RateBtn", "RATE US", [menu_call("showRateUsPanel")], [0.85, 0.6, 0.1, 1], "star"),
        ("mmMore", "MoreAppsBtn", "MORE GAMES", [menu_call("MoreApps", MORE_APPS)], [0.45, 0.3, 0.6, 1],
         "gamepad-variant"),
        ("mmExit", "ExitBtn", "EXIT", [menu_call("showExitPanel")], [0.6, 0.15, 0.1, 1], "power"),
    ]
    buttons = [btn(id, name, rect((1, 0.5), (380, 100), (-60, -300 + 124 * k)), text, calls, color, 34,
                   extra=[pulse()] if id == "mmPlay" else (), icon=icon)
               for k, (id, name, text, calls, color, icon) in enumerate(column)]
    corner = [  # the main menu's own blocks: daily reward (with its badge), item shop
        btn("mmDaily", "DailyRewardBtn", rect((0, 1), (200, 160), (40, -40)), "DAILY",
            [call("dailyReward", "setActive", True)], [0.8, 0.35, 0.1, 1], 32, sound=True, icon="gift", children=[
                widget("mmDailyBadge", "Badge", rect((1, 0), (48, 48), (10, -10)), [image(RED)], active=False,
                       children=[text_widget(None, "Text", stretch(), "!", 34)])]),
        btn("mmShop", "ItemShopBtn", rect((0, 1), (200, 160), (270, -40)), "SHOP",
            [call("itemShop", "setActive", True)], [0.15, 0.5, 0.5, 1], 32, sound=True, icon="cart"),
    ]
    avatar = btn("mmAvatar", "AvatarBlock", rect((0, 0), (420, 120), (30, 30)), None,
                 [call("avatarPanel", "setActive", True)], DARK, sound=True, children=[
                     widget("mmAvatarImage", "Avatar", rect((0, 0.5), (100, 100), (10, 0)), [image(WHITE, picture="avatar_1")]),
                     text_widget("mmAvatarName", "PlayerName", rect((0, 0.5), (290, 60), (120, 0)), "", 36, WHITE, "Left")])
    return widget("mainMenu", "MainMenu", stretch(), children=[
        text_widget(None, "Title", rect((0, 0), (900, 160), (80, 200)), "FURROW", 150, YELLOW, "Left", font=BOLD),
        text_widget(None, "Subtitle", rect((0, 0), (900, 60), (90, 350)), "A season on the farm", 44, WHITE, "Left"),
        coins_block("mmCoins", rect((1, 0), (320, 80), (-30, 30))), avatar] + buttons + corner)


# ---------------------------------------------------------------------------------------------
# Mode selection

def mode_card(k, mode):
    name = mode["name"]
    lists = [call("levels%s" % m["name"], "setActive", m["name"] == name) for m in levels.MODES]
    icon = widget(None, "Icon", rect((0.5, 0), (260, 260), (0, 30)), [
        image(WHITE, picture="mode_" + name.lower(), raycastTarget=False), pulse(1.0, 1.06, 0.8)])
    hover = widget(None, "Hover", rect((0.5, 0.5), (480, 600)), [
        image([1, 1, 1, 0.25], shape="Rounded", cornerRadius=32, raycastTarget=False)], active=False)
    bar = widget(None, "Progress", rect((0.5, 1), (380, 44), (0, -40)), [
        image([0, 0, 0, 0.6], shape="Rounded", cornerRadius=22, raycastTarget=False)],
                 children=[widget("modeFill%d" % k, "Fill", stretch(), [
                     image(GREEN, fillMethod="Horizontal", _fillAmount=0, shape="Rounded", cornerRadius=22,
                           raycastTarget=False)], children=[
                     text_widget(None, "Percent", stretch(), "0 %", 30)])])
    caption = text_widget(None, "Name", rect((0.5, 0), (420, 70), (0, 310)), MODE_TITLES[name], 56, YELLOW, font=BOLD)
    levels_text = text_widget(None, "Levels", rect((0.5, 0), (420, 50), (0, 390)), "%d LEVELS" % LEVEL_COUNT, 30)
    calls = [call("modeSelection", "SelectMode", k, component="ModeSelectionNormal")] + lists
    return btn("modeBtn%d" % k, name + "Btn", rect((0.5, 0.5), (460, 580), ((k - 1) * 520, 20)), None, calls,
               [0.1, 0.18, 0.1, 0.9], children=[icon, hover, caption, levels_text, bar])


def mode_selection():
    cards = [mode_card(k, m) for k, m in enumerate(levels.MODES)]
    play = btn("modePlay", "PlayBtn", rect((1, 1), (320, 110), (-60, -40)), "NEXT", [menu_call("showLevelSelectionPanel")],
               [0.85, 0.6, 0.1, 1], 44, interactable=False, extra=[pulse(enabled=False)])
    return titled_panel("modeSelection", "ModeSelection", "CHOOSE YOUR CROP", [
        comp("ModeSelectionNormal", ModesBtns=[ref("modeBtn%d" % k) for k in range(len(cards))],
             ModesLevelsFiller=[ref("modeFill%d" % k) for k in range(len(cards))], speedOfFillBarChange=5,
             playBtn=ref("modePlay"))],
        cards + [play, back_button(), coins_block("modeCoins", rect((1, 0), (320, 80), (-30, 30)))])


# ---------------------------------------------------------------------------------------------
# Level selection: one LevelSelection per mode; the mode buttons switch the right one on.

SCROLL_SPEED = 6  # LevelSelection.changeSpeed: the lists reach a picked level in about half a second
BUTTON_STEP, CARD_STEP = 106, 230


def intro():
    """The lists' first-run animation (LevelSelection plays it on the first opening only): they
    grow into place. Each list's object name keys its first-run flag, so the names are unique."""
    return comp("Animator", enabled=False, entryState="Small", parameters=[], states=[
        {"name": "Small", "keys": [{"target": "", "channel": "Scale", "value": [0.6, 0.6, 1]}]},
        {"name": "Shown", "duration": 0.5, "curve": "Smooth", "keys": [
            {"target": "", "channel": "Scale", "value": [1, 1, 1]}]}],
        transitions=[{"from": "Small", "to": "Shown"}])


def level_lists(mode):
    key = mode["name"]
    crop = mode["crop_name"]
    buttons, cards = [], []
    for n in range(1, LEVEL_COUNT + 1):
        pick = call("levels" + key, "SelectLevel", n, component="LevelSelection")
        buttons.append(btn("%sLevel%d" % (key, n), "Level%d" % n, rect((0.5, 0), (260, 96), (0, 12 + BUTTON_STEP * (n - 1))),
                           str(n), [pick], [1, 1, 1, 1], 48, picture="level_locked", children=[
                               widget(None, "Marker", rect((0, 0.5), (16, 90), (6, 0)), [image(YELLOW, raycastTarget=False)],
                                      active=False)]))
        text_id = "%sObjective%d" % (key, n)
        cards.append(obj(id="%sCard%d" % (key, n), name="Card%d" % n, comps=[
            rect((0.5, 0), (900, 210), (0, 10 + CARD_STEP * (n - 1))),
            image([1, 1, 1, 1], picture="card_locked"), comp("Button", onClick=event(pick))], children=[
            text_widget(None, "Title", rect((0, 0), (400, 56), (24, 12)), "LEVEL %d" % n, 42, YELLOW, "Left", font=BOLD),
            widget(text_id, "Objective", rect((0, 0), (850, 130), (24, 70)), [
                comp("Text", text="", fontSize=30, color=WHITE, alignment="Left", wrap=True),
                comp("AutoTyping", typingText=ref(text_id), typingMessage=OBJECTIVES[n].format(crop=crop),
                     typingDelay=0.015)]),
            widget(None, "LockShade", stretch(), [comp("ParticleEffect", enabled=False, playOnCreate=False)])]))
    button_h, card_h = 24 + BUTTON_STEP * (LEVEL_COUNT - 1) + 96, 20 + CARD_STEP * LEVEL_COUNT
    level_area = widget("%sLevelArea" % key, key + "LevelList", rect((0, 0), (300, 760), (60, 170)), [
        image(DARK), intro(), comp("ScrollArea", content=ref("%sLevelContent" % key), verticalScrollBar=ref("%sLevelBar" % key)),
        comp("InputDetectDrag")], children=[
        widget("%sLevelContent" % key, "Content", rect((0.5, 0), (280, button_h)), children=buttons),
        widget("%sLevelBar" % key, "ScrollBar", rect((1, 0), (12, 760), (0, 0), (1, 0)), [
            image([0, 0, 0, 0.3]), comp("ScrollBar", handleRect=ref("%sLevelHandle" % key))], children=[
            widget("%sLevelHandle" % key, "Handle", stretch(), [image(WHITE)])])])
    card_area = widget("%sCardArea" % key, key + "Objectives", rect((0, 0), (960, 760), (420, 170)), [
        image(DARK), intro(), comp("ScrollArea", content=ref("%sCardContent" % key), verticalScrollBar=ref("%sCardBar" % key)),
        comp("InputDetectDrag")], children=[
        widget("%sCardContent" % key, "Content", rect((0.5, 0), (940, card_h)), children=cards),
        widget("%sCardBar" % key, "ScrollBar", rect((1, 0), (12, 760), (0, 0), (1, 0)), [
            image([0, 0, 0, 0.3]), comp("ScrollBar", handleRect=ref("%sCardHandle" % key))], children=[
            widget("%sCardHandle" % key, "Handle", stretch(), [image(WHITE)])])])
    controller = comp(
        "LevelSelection", LevelButtons=[None] + [ref("%sLevel%d" % (key, n)) for n in range(1, LEVEL_COUNT + 1)],
        LevelButtonsDetailed=[None] + [ref("%sCard%d" % (key, n)) for n in range(1, LEVEL_COUNT + 1)],
        # The drag detectors on the two areas: a list the player drags stays where it was left.
        useScrollRect=True, scrollRectLevels=ref("%sLevelArea" % key, "InputDetectDrag"),
        scrollRectDescription=ref("%sCardArea" % key, "InputDetectDrag"),
        scrollBarLevels=ref("%sLevelBar" % key), scrollBarDescription=ref("%sCardBar" % key), changeSpeed=SCROLL_SPEED,
        UnlockedImage="level_unlocked", lockedImage="level_locked", selectedImg="card_selected",
        unSelectedImg="card_unselected", lockedSelectedImg="card_locked",
        LevelButtonsAnim=ref("%sLevelArea" % key, "Animator"), levelsDescriptionAnim=ref("%sCardArea" % key, "Animator"))
    return obj(id="levels" + key, name=key + "Levels", active=key == "Wheat", comps=[stretch(), controller],
               children=[level_area, card_area] + [
                   text_widget(None, "Mode", rect((1, 0), (440, 60), (-60, 190)), MODE_TITLES[key], 48,
                               MODE_COLOURS[key], "Right")])


def level_selection():
    go = btn("levelNext", "NextBtn", rect((1, 1), (320, 110), (-60, -40)), "NEXT", [menu_call("ShowTruckrSelectionPanel")],
             [0.85, 0.6, 0.1, 1], 44)
    return titled_panel("levelSelection", "LevelSelection", "CHOOSE A LEVEL", [],
                        [level_lists(m) for m in levels.MODES] + [go, back_button()])


# ---------------------------------------------------------------------------------------------
# Settings, exit, rate us

def settings_panel():
    def slider(id, y, caption, operation):
        return widget(None, caption.title().replace(" ", "") + "Row", rect((0.5, 0), (760, 70), (0, y)), children=[
            text_widget(None, "Caption", rect((0, 0.5), (260, 60), (0, 0)), caption, 32, align="Left"),
            widget(id, "Slider", rect((0, 0.5), (460, 40), (280, 0)), [
                image([0, 0, 0, 0.6], shape="Rounded", cornerRadius=20),
                comp("Slider", fillRect=ref(id + "Fill"), handleRect=ref(id + "Handle"), onValueChanged=event(
                    call("settingPanel", operation, ref(id), component="SettingManager")))], children=[
                widget(id + "Fill", "Fill", stretch(), [
                    image(GREEN, raycastTarget=False, shape="Rounded", cornerRadius=20)]),
                widget(id + "Handle", "Handle", rect((0, 0.5), (56, 56)), [
                    image(WHITE, shape="Disc", edge=4, shadow=10)])])])
    toggles = [
        btn("setMusic", "MusicBtn", rect((0.5, 0), (300, 100), (-170, 110)), "MUSIC",
            [call("settingPanel", "Click_MusicOnOff", component="SoundSetting")], WHITE, picture="switch_on"),
        btn("setSound", "SoundBtn", rect((0.5, 0), (300, 100), (170, 110)), "SOUND",
            [call("settingPanel", "Click_SoundOnOff", component="SoundSetting")], WHITE, picture="switch_on"),
    ]
    return window("settingPanel", "SettingPanel", "SETTINGS", (900, 640), toggles + [
        slider("setSoundVolume", 240, "EFFECTS", "SetSoundVolume"),
        slider("setMusicVolume", 330, "MUSIC VOLUME", "SetMusicVolume"),
        slider("setSensitivity", 420, "STEERING", "SetSensitivity"),
        btn(None, "OkBtn", rect((0.5, 1), (260, 100), (0, -30)), "OK", [menu_call("HideSettingPanel")], GREEN),
    ], comps=[
        comp("SoundSetting", sensiTivity=ref("setSensitivity"), soundButton=ref("setSound"), musicButton=ref("setMusic"),
             onOffSprites=["switch_on", "switch_off"]),
        comp("SettingManager", soundSlider=ref("setSoundVolume"), MusicSlider=ref("setMusicVolume"),
             sensivitySlider=ref("setSensitivity"))])


def exit_panel():
    return window("exitPanel", "ExitPanel", "LEAVING THE FARM?", (820, 420), [
        text_widget(None, "Question", rect((0.5, 0), (760, 60), (0, 130)), "Do you really want to quit?", 40),
        btn(None, "YesBtn", rect((0.5, 1), (260, 100), (-160, -40)), "QUIT", [menu_call("ExitGame")], RED),
        btn(None, "NoBtn", rect((0.5, 1), (260, 100), (160, -40)), "STAY", [menu_call("HideExitPanel")], GREEN, sound=True),
    ])


def rate_stars(panel_id, y=140):
    """Five star buttons, each rating with its count."""
    return [btn("%sStar%d" % (panel_id, s), "Star%d" % s, rect((0.5, 0), (110, 110), ((s - 3) * 130, y)), None,
                [call(panel_id, "RateUs", s, component="RateUsHelper")], WHITE, picture="star_grey")
            for s in range(1, 6)]


def rate_helper(panel_id, text_id):
    return comp("RateUsHelper", startButtons=[ref("%sStar%d" % (panel_id, s)) for s in range(1, 6)],
                rateUsGoldStart="star_gold", infoText=ref(text_id))


def rate_panel():
    return window("rateUsPanel", "RateUsPanel", "ENJOYING FURROW?", (900, 520), rate_stars("rateUsPanel") + [
        text_widget("rateUsInfo", "Info", rect((0.5, 0), (820, 60), (0, 280)), "Tap a star to rate the game.", 36),
        btn(None, "CloseBtn", rect((0.5, 1), (260, 100), (0, -30)), "CLOSE", [menu_call("HideRateUsPanel")], sound=True),
    ], comps=[rate_helper("rateUsPanel", "rateUsInfo")])
