"""The menu's 3D showroom (the garage: every tractor of the gameplay scene on its own turning
stand, the lights, the shop's effects and the orbiting camera) and the tractor shop panel that
drives it (GunSelection with one GunInfo per tractor)."""

import prefabs
import fleet
from hud import rect, stretch, image, label, widget, text_widget, PANEL, YELLOW, WHITE, GREEN, RED, DARK
from prefabs import effect, key
from scenelib import obj, inst, comp, ref, call, event, part
from ui import btn, back_button, coins_block, menu_call, titled_panel

STAND = (0, 0, 0)  # the centre of the turning stand, world
SPIN = 20  # degrees per second of a tractor on its stand
FACING = 220  # the yaw a tractor starts at: its front three-quarters towards the camera


def body_overrides(model):
    """The gameplay vehicle's overrides for its model, for an instance of the body alone."""
    return [dict(o, path=o["path"][len("Body/"):]) for o in prefabs.vehicle_overrides(model)
            if o.get("path", "").startswith("Body/")]


def tractor_model(i, t):
    """Tractor i standing on its disc; GunInfo turns both."""
    given = fleet.LEVEL_GIVEN.get(i)
    over = body_overrides(t["model"])
    speed, power, handling, tank = t["stats"]
    info = comp("GunInfo", GunPlayerPrefID=str(i), GunName=t["name"], GunDesc=t["desc"], GunPrice=t["price"],
                gunRotation=[0, SPIN, 0], specificUnlock=bool(given), pecificlevels=given or [],
                lockOthers=bool(given), damageSliderVal=speed, powerySliderVal=power, accuracySliderVal=handling,
                rangeSliderVal=tank)
    return obj(id="showTractor%d" % i, name="Tractor%d" % i, active=(i == 0), rot=(0, FACING, 0), comps=[info], children=[
        part("Stand", "Cylinder", "metal_dark", pos=(0, 0.1, 0), scale=(7, 0.2, 7)),
        part("StandRim", "Cylinder", "rim", pos=(0, 0.09, 0), scale=(7.3, 0.18, 7.3)),
        inst("tractor_body", name="Body", pos=(0, 0.2, 0), overrides=over)])


def exhaust_puff():
    """The showroom effect: the shown tractor's exhaust coughs a puff every second."""
    anim = comp("Animator", entryState="Idle", parameters=[{"name": "Reload", "kind": "Trigger"},
                                                           {"name": "Fire", "kind": "Trigger"}],
                states=[{"name": "Idle", "keys": [key("", "Scale", 0.2, 0.2, 0.2)]},
                        {"name": "Puff", "duration": 0.4, "keys": [key("", "Scale", 0.6, 0.6, 0.6)]}],
                transitions=[{"from": "*", "to": "Puff", "conditions": [{"parameter": "Fire", "mode": "Trigger"}]},
                             {"from": "*", "to": "Idle", "conditions": [{"parameter": "Reload", "mode": "Trigger"}]}])
    return obj(id="exhaust", name="ExhaustPuff", pos=(0.4, 3.2, 1.6), comps=[
        anim, comp("GunSelectionEffect", repeatDelay=1.2, startDelay=0.5, animator=ref("exhaust"),
                   muzzle=ref("exhaustMuzzle"), audioSource=ref("exhaust")),
        comp("AudioSource", clip="engine_idle", volume=0.3)], children=[
        part("Muzzle", "Sphere", "metal_dark", id="exhaustMuzzle", scale=(0.5, 0.5, 0.5))])


def garage():
    """The showroom; GameMainMenu shows it while its canvas is an overlay."""
    floor = [
        part("Floor", "Cylinder", "gravel", pos=(0, -0.05, 0), scale=(40, 0.1, 40)),
        part("BackWall", "Cube", "wood", pos=(0, 6, 16), scale=(40, 12, 0.5)),
        part("LeftWall", "Cube", "wood", pos=(-16, 6, 0), rot=(0, 90, 0), scale=(40, 12, 0.5)),
        part("RightWall", "Cube", "wood", pos=(16, 6, 0), rot=(0, 90, 0), scale=(40, 12, 0.5)),
    ]
    bales = [inst("hay_bale", name="Bale%d" % k, pos=p, rot=(0, r, 0))
             for k, (p, r) in enumerate([((-11, 0, 11), 20), ((11, 0, 11), -30), ((-12, 0, 6), 80)])]
    fx = [
        effect("Fire", "showroomFire", (-5, 0.2, 6), (1, 0.55, 0.1, 1), rot=(0, 0, 0), rate=25, lifetime=1.2,
               speed=1.8, spread=15, size=0.3, gravity=-0.5),
        effect("Smoke", "showroomSmoke", (5, 0.2, 6), (0.85, 0.85, 0.85, 0.6), rate=12, lifetime=3, speed=1.2,
               spread=20, size=0.8, gravity=-0.2),
    ]
    tractors = obj(id="showTractors", name="Tractors", pos=STAND,
                   children=[tractor_model(i, t) for i, t in enumerate(fleet.TRACTORS)] + [exhaust_puff()])
    rig = obj(id="showroomRig", name="CameraRig", pos=STAND, comps=[comp(
        "TouchToRotate", cameratoRotate=ref("showroomRig"), rotateAroud=ref("showTractors"), mainMenu=ref("menuCanvas"),
        cameraTouchRotation={"useTouchfRoatation": True, "useTouchCurrentPos": True, "TouchRotateSpeed": 0.4,
                             "touchIndex": 0},
        cameraSelfRotation={"useSelfRoatation": True, "cameraRotateSpeed": 0.15},
        cameraAngles={"useLimitAngle": False, "cameraAngleMin": -60, "cameraAngleMax": 60, "backToPos": False},
        cameraFiledOfView={"UseFov": True, "normalFiledofView": 45, "touchedFiledofView": 52,
                           "camFiledofViewSpeed": 2},
        panelDisplay={"usePanelDisable": True, "panelToDisable": ref("shopControls")})], children=[
        obj(id="menuCamera", name="Camera", pos=(0, 4.5, -13), rot=(12, 0, 0), comps=[
            comp("Camera", fieldOfView=45, farClip=200), comp("AudioListener")])])
    return obj(id="garage", name="Garage", children=floor + bales + fx + [
        obj(name="Lamp", pos=(0, 10, -4), comps=[comp("Light", type="Point", intensity=1.4, range=30)]),
        tractors, rig])


def stat_bar(id, caption, y):
    return widget(None, caption.title() + "Bar", rect((0, 0), (500, 44), (30, y)), children=[
        text_widget(None, "Caption", rect((0, 0.5), (180, 40), (0, 0)), caption, 26, align="Left"),
        widget(None, "Back", rect((0, 0.5), (290, 22), (190, 0)), [image([0, 0, 0, 0.6])], children=[
            widget(id, "Fill", stretch(), [image(GREEN, fillMethod="Horizontal", _fillAmount=0)])])])


def shop_panel():
    """The tractor selection: one tractor at a time on the stand, its name, description, stats and
    price; buy (with a confirmation), select, arrows, the list of every tractor, and play."""
    ts = fleet.TRACTORS
    entries = [btn("shopEntry%d" % i, "Entry%d" % i, rect((0.5, 0), (300, 84), (0, 10 + 96 * i)),
                   "%d. %s" % (i + 1, t["name"].upper()),
                   [call("truckSelection", "SelectGunByIndex", i, component="GunSelection"),
                    call("truckSelection", "SetHover", ref("shopEntry%d" % i), component="GunSelection")], size=24,
                   color=[0.15, 0.25, 0.15, 0.9])
               for i, t in enumerate(ts)]
    list_height = 20 + 96 * len(ts)
    vlist = widget("shopList", "TractorList", rect((0, 0.5), (340, 430), (30, 0)), [
        image(DARK), comp("ScrollArea", content=ref("shopListContent"), verticalScrollBar=ref("shopListBar"))],
        children=[
            widget("shopListContent", "Content", rect((0.5, 0), (320, list_height), (0, 0)), children=[
                widget("shopHover", "Hover", rect((0.5, 0), (312, 92), (0, 6)), [image(YELLOW)])] + entries),
            widget("shopListBar", "ScrollBar", rect((1, 0.5), (14, 430), (0, 0)), [
                image([0, 0, 0, 0.4]), comp("ScrollBar", handleRect=ref("shopListHandle"))], children=[
                widget("shopListHandle", "Handle", stretch(), [image(WHITE)])])])
    info = widget(None, "Info", rect((1, 0), (560, 560), (-30, 150)), [image(PANEL)], children=[
        widget("shopName", "Name", rect((0, 0), (520, 60), (20, 16)), [
            label("", 44, YELLOW, "Left"), comp("AutoTyping", typingText=ref("shopName"), typingDelay=0.03)]),
        widget("shopDesc", "Description", rect((0, 0), (520, 110), (20, 84)), [
            comp("Text", text="", fontSize=28, color=WHITE, alignment="Left", wrap=True),
            comp("AutoTyping", typingText=ref("shopDesc"), typingDelay=0.01)]),
        stat_bar("shopBarSpeed", "SPEED", 210), stat_bar("shopBarPower", "POWER", 262),
        stat_bar("shopBarHandling", "HANDLING", 314), stat_bar("shopBarTank", "FUEL TANK", 366),
        widget(None, "PriceRow", rect((0, 0), (520, 60), (20, 430)), children=[
            widget("shopCoinIcon", "CoinIcon", rect((0, 0.5), (48, 48), (0, 0)), [image(WHITE, picture="coin")]),
            text_widget("shopPrice", "Price", rect((0, 0.5), (480, 60), (64, 0)), "", 42, YELLOW, "Left")]),
    ])
    arrows = [
        btn("shopPrev", "PrevBtn", rect((0.5, 0.5), (110, 110), (-290, 40)), "<",
            [call("truckSelection", "SelectGunByLeftClick", component="GunSelection")], size=60, sound=True),
        btn("shopNext", "NextBtn", rect((0.5, 0.5), (110, 110), (290, 40)), ">",
            [call("truckSelection", "SelectGunByRightClick", component="GunSelection")], size=60, sound=True),
    ]
    actions = [
        btn("shopBuy", "BuyBtn", rect((1, 1), (280, 100), (-350, -40)), "BUY",
            [call("truckSelection", "ShowSureBuyPanle", component="GunSelection")], color=[0.85, 0.6, 0.1, 1]),
        btn("shopSelect", "SelectBtn", rect((1, 1), (280, 100), (-350, -40)), "SELECT",
            [call("truckSelection", "SelectBtn", component="GunSelection"), call("briefing", "setActive", True)],
            active=False),
        # Plays with the tractor selected before (the first one, or the one a level gives).
        btn("shopPlay", "PlayBtn", rect((1, 1), (280, 100), (-40, -40)), "PLAY",
            [call("briefing", "setActive", True)], color=[0.2, 0.6, 0.9, 1], sound=True),
    ]
    lock = widget("shopLock", "Lock", rect((0.5, 0.5), (140, 140), (0, -160)), [image([0, 0, 0, 0.6])],
                  active=False, children=[text_widget(None, "Text", stretch(), "LOCKED", 30, RED)])
    sure = widget("shopSure", "BuySurePopUp", stretch(), [image([0, 0, 0, 0.6])], active=False, children=[
        widget(None, "Window", rect((0.5, 0.5), (900, 380)), [image(PANEL)], children=[
            text_widget("shopSureText", "Question", rect((0.5, 0), (840, 140), (0, 40)), "", 38),
            btn(None, "YesBtn", rect((0.5, 1), (240, 100), (-150, -40)), "YES",
                [call("truckSelection", "BuyGun", component="GunSelection")], color=GREEN),
            btn(None, "NoBtn", rect((0.5, 1), (240, 100), (150, -40)), "NO",
                [call("shopSure", "setActive", False)], color=RED, sound=True)])])
    # The result stays two seconds, above the tractor, and lets taps through to the controls.
    alert = widget("shopAlert", "BuyAlertPopUp", rect((0.5, 0.5), (900, 140), (0, -300)),
                   [image(PANEL, raycastTarget=False)], active=False,
                   children=[widget("shopAlertText", "Message", stretch(), [label("", 40, hit=False)])])
    controls = widget("shopControls", "Controls", stretch(), children=[
        vlist, info, lock] + arrows + actions + [
        back_button(), coins_block("shopCoins", rect((1, 0), (320, 80), (-30, 30)))])
    return titled_panel("truckSelection", "TractorSelection", "GARAGE", [
        comp("GunSelection", txtGunName=ref("shopName"), txtGunDesc=ref("shopDesc"), txtGunPrice=ref("shopPrice"),
             modelParent=ref("showTractors"), Guns=[ref("showTractor%d" % i) for i in range(len(ts))],
             verticalScrollBar=ref("shopListBar"), scrollWeapons=[ref("shopEntry%d" % i) for i in range(len(ts))],
             hoverImage=ref("shopHover"), slectBtn=ref("shopSelect"), buyBtn=ref("shopBuy"), lockImage=ref("shopLock"),
             buySuretyPopUp=ref("shopSure"), buySuretyInfoTxt=ref("shopSureText"), buyAlertPopUp=ref("shopAlert"),
             buyAlertInfoTxt=ref("shopAlertText"), buySuccessMessage="Congratulations! The tractor is yours.",
             buyFailMessage="Not enough coins yet. Play a few levels!", buyAlertPopUpDelay=2, speedOfFillBarChange=1.5,
             damageFillImage=ref("shopBarSpeed"), poweryFillImage=ref("shopBarPower"),
             accuracyFillImage=ref("shopBarHandling"), rangeFillImage=ref("shopBarTank"))],
        [controls, sure, alert], transparent=True)
