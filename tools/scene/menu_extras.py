"""The main menu's own blocks, each opened and closed by a main-menu button: the daily reward, the
item shop and the avatar with the player's name; the mission briefing between the tractor shop
and the level; the loading screen."""

from hud import rect, stretch, image, label, widget, text_widget, PANEL, YELLOW, WHITE, GREEN, RED, DARK
from scenelib import obj, comp, ref, call, event
from ui import btn, menu_call, window, pulse

# ---------------------------------------------------------------------------------------------
# Daily reward: seven days; day 7 pays the most, and after it the cycle starts at day 1 again.

DAILY_COINS = [100, 150, 200, 300, 400, 500, 1000]
DAILY_CASH = [0, 0, 0, 0, 0, 0, 0]
DAILY_GRENADES = [0, 0, 0, 0, 0, 0, 0]


def daily_reward():
    days = []
    for d in range(7):
        x = (d - 3) * 200
        days.append(btn("day%d" % d, "Day%d" % (d + 1), rect((0.5, 0), (180, 240), (x, 130)), None,
                        [call("dailyReward", "ClaimDailyReward", component="DailyReward")], [0.15, 0.3, 0.15, 1],
                        interactable=False, children=[
                            widget("dayGlow%d" % d, "Ready", stretch(-8), [image(YELLOW, raycastTarget=False), pulse()],
                                   active=False),
                            widget(None, "Face", stretch(), [image([0.15, 0.3, 0.15, 1], raycastTarget=False)]),
                            text_widget(None, "Day", rect((0.5, 0), (170, 50), (0, 10)), "DAY %d" % (d + 1), 30, YELLOW),
                            widget(None, "Coin", rect((0.5, 0.5), (70, 70), (0, 0)), [image(WHITE, picture="coin",
                                                                                            raycastTarget=False)]),
                            text_widget(None, "Amount", rect((0.5, 1), (170, 50), (0, -10)), str(DAILY_COINS[d]), 34),
                            widget("dayDone%d" % d, "Claimed", stretch(), [image([0, 0, 0, 0.6], raycastTarget=False)],
                                   active=False, children=[text_widget(None, "Tick", stretch(), "CLAIMED", 28, GREEN)])]))
    lost = widget("dailyLost", "StreakLost", rect((0.5, 0), (1200, 150), (0, 400)), [image([0.3, 0.05, 0.05, 0.9])],
                  active=False, children=[
                      text_widget(None, "Text", rect((0.5, 0), (1160, 60), (0, 10)),
                                  "You missed a day, so the rewards start again from day 1.", 34),
                      # ResetAll starts the cycle afresh; reopening the panel offers day 1.
                      btn(None, "RestartBtn", rect((0.5, 1), (320, 70), (0, -10)), "START AGAIN",
                          [call("dailyReward", "ResetAll", component="DailyReward"),
                           call("dailyReward", "setActive", False), call("dailyReward", "setActive", True)],
                          GREEN, 30, sound=True)])
    return window("dailyReward", "DailyReward", "DAILY REWARD", (1500, 700), days + [
        text_widget("dailyTime", "TimeDue", rect((0.5, 0), (1200, 60), (0, 400)), "", 36, YELLOW),
        lost,
        btn(None, "CloseBtn", rect((0.5, 1), (260, 100), (0, -30)), "CLOSE", [call("dailyReward", "setActive", False)],
            sound=True)],
        comps=[comp("DailyReward", dailyRewardCoins=DAILY_COINS, dailyRewardCash=DAILY_CASH,
                    dailyRewardGrenade=DAILY_GRENADES, dailyRewardButtons=[ref("day%d" % d) for d in range(7)],
                    dailyRewardEffect=[ref("dayGlow%d" % d) for d in range(7)],
                    dailyRewardEffectPost=[ref("dayDone%d" % d) for d in range(7)], mainDailyRewardBtn=ref("mmDaily"),
                    textTimeDue=ref("dailyTime"), infoText=ref("dailyLost"))])


# ---------------------------------------------------------------------------------------------
# Item shop: things the farmer carries. Item 0 is owned from the start.

ITEMS = [  # name, price, picture, colour, stats: capacity, strength, reach, speed, precision, comfort
    ("Straw Hat", 0, "item_hat", [0.9, 0.8, 0.4, 1], (0.2, 0.1, 0.1, 0.5, 0.3, 0.9)),
    ("Pitchfork", 300, "item_fork", [0.6, 0.45, 0.3, 1], (0.3, 0.7, 0.6, 0.5, 0.5, 0.4)),
    ("Watering Can", 500, "item_can", [0.3, 0.6, 0.8, 1], (0.8, 0.2, 0.3, 0.4, 0.6, 0.5)),
    ("Lantern", 800, "item_lantern", [1, 0.7, 0.2, 1], (0.4, 0.2, 0.9, 0.3, 0.7, 0.6)),
    ("Golden Shovel", 2000, "item_shovel", [1, 0.85, 0.1, 1], (0.6, 0.9, 0.5, 0.8, 0.9, 0.7)),
]
ITEM_BARS = [("itemBarCapacity", "CAPACITY"), ("itemBarStrength", "STRENGTH"), ("itemBarReach", "REACH"),
             ("itemBarSpeed", "SPEED"), ("itemBarPrecision", "PRECISION"), ("itemBarComfort", "COMFORT")]


def item_shop():
    records, showcase, carried = [], [], []
    for i, (name, price, picture, colour, stats) in enumerate(ITEMS):
        showcase.append(widget("item%d" % i, "Item%d" % i, rect((0.5, 0.5), (280, 280), (0, 0)),
                               [image(WHITE, picture=picture, raycastTarget=False)], active=(i == 0), children=[
            text_widget("itemName%d" % i, "Name", rect((0.5, 1), (300, 50), (0, 50)), name, 30),
            text_widget("itemPrice%d" % i, "Price", rect((0.5, 1), (300, 50), (0, 100)), str(price), 30, YELLOW),
            widget("itemLock%d" % i, "Lock", rect((1, 0), (70, 70), (0, 0)), [image([0, 0, 0, 0.7])], children=[
                text_widget(None, "Text", stretch(), "LOCK", 20, RED)])]))
        carried.append(widget("carried%d" % i, "Carried%d" % i, rect((1, 0.5), (90, 90), (50, 40)),
                              [image(WHITE, picture=picture, raycastTarget=False)], active=(i == 0)))
        r = dict(zip(("itemMagzineBarFillRate", "itemDamageBarFillRate", "itemRangeBarFillRate",
                      "itemFireRateBarFillRate", "itemAccuracyBarFillRate", "itemAimAccuracyBarFillRate"), stats))
        r.update(item=ref("item%d" % i), item_Name=name, itemName_Text=ref("itemName%d" % i),
                 itemPrice_Text=ref("itemPrice%d" % i), itemLockImg=ref("itemLock%d" % i), itemPrice=price)
        records.append(r)
    hop = comp("Animator", entryState="Stand", parameters=[{"name": "ChangeWeapon", "kind": "Trigger"}], states=[
        {"name": "Stand", "duration": 0.2, "keys": [{"target": "", "channel": "Scale", "value": [1, 1, 1]}]},
        {"name": "Hop", "duration": 0.3, "keys": [{"target": "", "channel": "Scale", "value": [1.08, 1.12, 1]}]}],
        transitions=[{"from": "*", "to": "Hop", "conditions": [{"parameter": "ChangeWeapon", "mode": "Trigger"}]},
                     {"from": "Hop", "to": "Stand", "afterFinished": True}])
    farmer = widget("farmer", "Farmer", rect((0, 0.5), (240, 420), (60, 20)), [
        image(WHITE, picture="farmer", raycastTarget=False), hop], children=carried)
    bars = []
    for k, (id, caption) in enumerate(ITEM_BARS):
        bars.append(widget(None, caption.title() + "Bar", rect((1, 0), (420, 40), (-40, 140 + 52 * k)), children=[
            text_widget(None, "Caption", rect((0, 0.5), (170, 40), (0, 0)), caption, 24, align="Left"),
            widget(None, "Back", rect((0, 0.5), (230, 20), (180, 0)), [image([0, 0, 0, 0.6])], children=[
                widget(id, "Fill", stretch(), [image(GREEN, fillMethod="Horizontal", _fillAmount=0)])])]))
    selector = comp(
        "Item_Selecter", Items=records, playerWeapons=[ref("carried%d" % i) for i in range(len(ITEMS))],
        playerAnim=ref("farmer"), gunParticlesEffect=ref("itemGlow"), ItemName_Text=ref("itemTitle"),
        ItemSuccessInfo_Text=ref("itemBought"), ItemFailedInfo_Text=ref("itemFailed"),
        magzineBar=ref(ITEM_BARS[0][0]), damageBar=ref(ITEM_BARS[1][0]), rangeBar=ref(ITEM_BARS[2][0]),
        fireRateBar=ref(ITEM_BARS[3][0]), accuracyBar=ref(ITEM_BARS[4][0]), aimAccuracyBar=ref(ITEM_BARS[5][0]),
        speedOfFillBarChange=5, DelayTime=1.5, isShowItemPrice=True, isShowItemName=True, BuyButton=ref("itemBuy"),
        SelectButton=ref("itemSelect"), InteractButtonFalse=True, NextButton=ref("itemNext"),
        PreviousButton=ref("itemPrev"))
    sel = lambda op, *a: call("itemShop", op, *a, component="Item_Selecter")  # noqa: E731
    return window("itemShop", "ItemShop", "FARM SHOP", (1500, 760), [
        farmer,
        widget(None, "Showcase", rect((0.5, 0.5), (420, 420), (-60, 0)), children=[
            widget("itemGlow", "Glow", stretch(-20), [image([1, 0.9, 0.4, 0.25], raycastTarget=False)], active=False)
        ] + showcase),
        text_widget("itemTitle", "ItemName", rect((0.5, 0), (600, 60), (-60, 100)), "", 44, YELLOW),
        btn("itemPrev", "PrevBtn", rect((0.5, 0.5), (90, 90), (-320, 0)), "<", [sel("ViewPreviousCharacter")], size=50,
            sound=True),
        btn("itemNext", "NextBtn", rect((0.5, 0.5), (90, 90), (220, 0)), ">", [sel("ViewNextCharacter")], size=50,
            sound=True),
        btn("itemBuy", "BuyBtn", rect((1, 1), (260, 96), (-320, -30)), "BUY", [sel("BuyItem")], [0.85, 0.6, 0.1, 1]),
        btn("itemSelect", "EquipBtn", rect((1, 1), (260, 96), (-320, -30)), "EQUIP", [sel("SlectGun")], active=False),
        btn(None, "CloseBtn", rect((1, 1), (260, 96), (-40, -30)), "CLOSE",
            [sel("Back"), call("itemShop", "setActive", False)], sound=True),
        text_widget("itemBought", "Bought", rect((0.5, 1), (800, 60), (-60, -150)), "It's yours! Equip it for the farm.",
                    34, GREEN, active=False),
        text_widget("itemFailed", "Failed", rect((0.5, 1), (800, 60), (-60, -150)), "Not enough coins for this one.",
                    34, RED, active=False),
    ] + bars, comps=[selector])


# ---------------------------------------------------------------------------------------------
# Avatar and player name: shown on the first start until a name is confirmed.

AVATARS = 6


def avatar_panel():
    buttons = [btn("avatarBtn%d" % k, "Avatar%d" % k, rect((0, 0), (150, 150), (40 + 170 * (k % 3), 130 + 170 * (k // 3))),
                   None, [call("avatarPanel", "SelectAvatar", k, component="AvatarSelection")], WHITE,
                   picture="avatar_%d" % k) for k in range(AVATARS)]
    hover = widget("avatarHover", "Hover", rect((0, 0), (166, 166), (32, 122)), [image(YELLOW, raycastTarget=False)])
    name_field = widget("avatarName", "NameField", rect((1, 0), (560, 90), (-40, 420)), [
        image([1, 1, 1, 0.95]), comp("InputField", characterLimit=16, textComponent=ref("avatarNameText"))], children=[
        widget("avatarNameText", "Text", stretch(12), [label("", 40, [0.1, 0.1, 0.1, 1], "Left", hit=False)])])
    return window("avatarPanel", "AvatarPanel", "WHO IS FARMING TODAY?", (1200, 760), [hover] + buttons + [
        widget("avatarView", "Chosen", rect((1, 0), (260, 260), (-190, 130)), [image(WHITE, picture="avatar_1")]),
        text_widget(None, "NameCaption", rect((1, 0), (560, 50), (-40, 360)), "YOUR NAME", 30, YELLOW, "Left"),
        name_field,
        btn(None, "OkBtn", rect((0.5, 1), (300, 100), (0, -30)), "LET'S GO",
            [call("avatarPanel", "CreateName", component="AvatarSelection")], GREEN, 40)],
        comps=[comp("AvatarSelection", avatarNameMM=ref("mmAvatarName"), avatarViewMM=ref("mmAvatarImage"),
                    avatarView=ref("avatarView"), avatatButtons=[ref("avatarBtn%d" % k) for k in range(AVATARS)],
                    avatarHover=ref("avatarHover"), InputFieldName=ref("avatarName"))])


# ---------------------------------------------------------------------------------------------
# The mission briefing: before the level loads, three cards walk through what a level asks.

BRIEFING = [
    ("START THE ENGINE", "Hold the red button for three seconds."),
    ("FOLLOW THE ARROWS", "They lead to the tool, the field and the bay."),
    ("BEAT THE CLOCK", "Every minute left pays 50 coins more."),
]


def briefing():
    cards = []
    for k, (title, status) in enumerate(BRIEFING):
        cards.append(btn("briefCard%d" % k, "Card%d" % k, rect((0.5, 0), (400, 300), ((k - 1) * 440, 140)), None,
                         [menu_call("loadGamePlay")], [0.2, 0.4, 0.2, 1], children=[
                             text_widget("briefTitle%d" % k, "Title", rect((0.5, 0), (380, 70), (0, 30)), "", 38, YELLOW),
                             text_widget("briefStatus%d" % k, "Status", rect((0.5, 0), (360, 150), (0, 120)), status, 30)]))
    return window("briefing", "MissionBriefing", "YOUR JOB", (1400, 640), cards + [
        btn(None, "BackBtn", rect((0.5, 1), (260, 100), (-160, -30)), "BACK", [call("briefing", "setActive", False)],
            RED, sound=True),
        btn("briefGo", "GoBtn", rect((0.5, 1), (260, 100), (160, -30)), "GO!", [menu_call("loadGamePlay")], GREEN, 44,
            extra=[pulse()])],
        comps=[comp("MissionSelection", GamisodeButtons=[ref("briefCard%d" % k) for k in range(len(BRIEFING))],
                    GamisodeTittleText=[ref("briefTitle%d" % k) for k in range(len(BRIEFING))],
                    GamisodeStatusText=[ref("briefStatus%d" % k) for k in range(len(BRIEFING))],
                    GamisodeTilleMessage=[t for t, _ in BRIEFING], GamisodeStatusMessage=[s for _, s in BRIEFING],
                    UseFading=True, UseOrigionalText=False, UseTypingEffect=True, ImageSelectDealay=2, fadeTime=0.4,
                    typingDelay=0.04)])


# ---------------------------------------------------------------------------------------------
# The loading screen (the same look as the gameplay scene's)

def loading_screen():
    return widget("loading", "LoadingScreen", stretch(), [
        image([0.08, 0.12, 0.08, 1]),
        comp("AsynLoadingScreenSlider", LoadingFillImage=ref("loadingBar", "Slider"),
             LoadingPercentageText=ref("loadingText", "Text"), LoadingRotator=ref("loadingWheel", "Image"),
             MainMenuSceneName="menu", GamePlaySceneName="gameplay")], active=False, children=[
        text_widget(None, "Title", rect((0.5, 0.5), (1000, 120), (0, -160)), "FURROW", 110, YELLOW),
        widget("loadingBar", "Bar", rect((0.5, 0.5), (900, 40), (0, 60)), [
            image([0, 0, 0, 0.6]), comp("Slider", fillRect=ref("loadingBarFill", "RectLayout"))], children=[
            widget("loadingBarFill", "Fill", stretch(), [image(GREEN)])]),
        text_widget("loadingText", "Percent", rect((0.5, 0.5), (600, 60), (0, 130)), "Loading 15%", 40),
        widget("loadingWheel", "Wheel", rect((1, 1), (90, 90), (-60, -60)), [image(WHITE)]),
    ])
