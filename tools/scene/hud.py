"""The gameplay scene's user interface: the HUD canvas (clock, level number, pause, mini-map,
progress bar, objective panel, tool and engine buttons, driving controls in three modes), the
result panels, the fader and the loading screen, and the level flow (GamePlayHandler) that ties
them together. Canvas units: 1920 x 1080, origin top-left, y down."""

from scenelib import obj, inst, comp, ref, call, event

WHITE = [1, 1, 1, 1]
DARK = [0, 0, 0, 0.5]
PANEL = [0.06, 0.09, 0.06, 0.88]
GREEN = [0.2, 0.75, 0.25, 1]
RED = [0.8, 0.2, 0.15, 1]
YELLOW = [1, 0.85, 0.15, 1]

# The type scale (canvas units; a 1280x720 window shows two thirds of them, a phone about half):
# titles of screens, headings of panels, body text, small print and captions.
TITLE, HEADING, BODY, SMALL = 76, 54, 36, 28
BOLD = "DejaVuSans-Bold"  # beside the default font; headings, captions and buttons


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=None):
    """Pinned to `anchor` of the parent; `pos` moves the widget's pivot (default: the anchor)
    from there, right and down."""
    return comp("RectLayout", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot or anchor),
                anchoredPosition=list(pos), sizeDelta=list(size))


def stretch(margin=0):
    return comp("RectLayout", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[-2 * margin, -2 * margin])


def image(color, **fields):
    return comp("Image", color=color, **fields)


def panel_image(color, radius=28, shadow=36, edge=0, **fields):
    """A rounded panel with a soft shadow below (and a darker edge when `edge` is set)."""
    extra = {"edge": edge} if edge else {}
    return image(color, shape="Rounded", cornerRadius=radius, shadow=shadow, **extra, **fields)


def button_image(color, radius=22, **fields):
    """A button's face: rounded, a darker edge, a small shadow (which shrinks while pressed)."""
    return panel_image(color, radius, 14, 5, **fields)


def label(text, size=32, color=WHITE, align="Centre", wrap=None, hit=True, icon=None, icon_size=None, font=None):
    """A text; with `icon` the icon font's glyph of that name shows instead (the text is the
    fallback without the font, and what tests and the autopilot read)."""
    fields = dict(text=text, fontSize=size, color=color, alignment=align)
    if font:
        fields["font"] = font
    if icon:
        fields["icon"] = icon
        if icon_size:
            fields["iconSize"] = icon_size
    if not hit:
        fields["raycastTarget"] = False
    if wrap is not None:
        fields["wrap"] = wrap
    return comp("Text", **fields)


def heading(text, size=HEADING, color=YELLOW, align="Centre"):
    return label(text, size, color, align, font=BOLD)


def widget(id, name, layout, comps=(), children=None, active=None):
    return obj(id=id, name=name, active=active, comps=[layout] + list(comps), children=children)


def text_widget(id, name, layout, text, size=32, color=WHITE, align="Centre", active=None, extra=(), font=None):
    return widget(id, name, layout, [label(text, size, color, align, font=font)] + list(extra), active=active)


def heading_widget(id, name, layout, text, size=HEADING, color=YELLOW, align="Centre"):
    return widget(id, name, layout, [heading(text, size, color, align)])


def icon_widget(layout, icon, size, color=WHITE):
    """An icon on its own beside a button's words (nothing shows without the icon font)."""
    return widget(None, "Icon", layout, [label("", size, color, icon=icon, hit=False)])


def button(id, name, layout, text, calls, color=(0.2, 0.45, 0.2, 1), size=34, click_sound=False, active=None,
           key=None, icon=None, icon_size=None, side_icon=None):
    """A button from the ui_button prefab (or ui_button_click, which also plays the click sound
    for operations that make none of their own). `key` clicks it from the keyboard or gamepad
    ("escape": the back key, for the button that closes its panel). With `icon` the label shows
    that icon instead of the words; `side_icon` shows one at the left end, beside the words."""
    text_fields = {"text": text, "fontSize": size}
    if icon:
        text_fields["icon"] = icon
        if icon_size:
            text_fields["iconSize"] = icon_size
    overrides = [{"component": "RectLayout", "fields": layout["fields"]},
                 {"component": "Image", "fields": {"color": list(color)}},
                 {"component": "Button", "fields": {"onClick": event(*calls)}},
                 {"path": "Label", "component": "Text", "fields": text_fields}]
    if key:
        overrides.append({"component": "KeyShortcut", "fields": {"key": key}})
    if side_icon:
        overrides.append({"path": "Icon", "component": "Text", "fields": {"icon": side_icon}})
    return inst("ui_button_click" if click_sound else "ui_button", id=id, name=name, active=active,
                overrides=overrides)


def ui_button_prefab(click_sound):
    comps = [rect(), button_image([0.2, 0.45, 0.2, 1]), comp("Button"), comp("KeyShortcut")]
    if click_sound:
        comps.append(comp("PlayButtonPressSound", buttonSound=True))
    return obj(id="root", name="Button", comps=comps, children=[
        widget("icon", "Icon", rect((0, 0.5), (100, 100), (6, 0)), [label("", 34, hit=False, icon_size=72)]),
        widget("label", "Label", stretch(), [label("", 34, hit=False, font=BOLD)])])


def gp(operation, *args):
    """A call to the level flow."""
    return call("gamePlay", operation, *args, component="GamePlayHandler")


def tools(operation, *args):
    return call("sequencer", operation, *args, component="ToolsController")


# The icons of the driving controls (names of the icon font's glyphs).
ICONS = {"Gas": "chevron-double-up", "Brake": "chevron-double-down", "Left": "arrow-left-bold",
         "Right": "arrow-right-bold", "Nitro": "rocket", "Tool": "swap-vertical", "Pause": "pause",
         "Camera": "camera-switch", "Engine": "key-variant", "Close": "close"}


def driving_button(id, name, layout, role, color, text, icon, icon_size=110):
    """An on-screen pedal or steering button: held while pressed."""
    return widget(id, name, layout, [
        button_image(color, 30), comp("DrivingButton", role=role),
        comp("PointerEvents", onPressed=event(call(id, "press", component="DrivingButton")),
             onReleased=event(call(id, "release", component="DrivingButton")))],
        children=[widget(None, "Label", stretch(), [label(text, 30, hit=False, icon=icon, icon_size=icon_size,
                                                          font=BOLD)])])


def pedals(prefix, mirrored):
    """Gas, brake and the steering buttons; mirrored puts the pedals on the left."""
    if mirrored:
        gas, brake = rect((0, 1), (170, 250), (60, -60)), rect((0, 1), (170, 170), (250, -60))
        left, right = rect((1, 1), (170, 170), (-260, -60)), rect((1, 1), (170, 170), (-60, -60))
    else:
        gas, brake = rect((1, 1), (170, 250), (-60, -60)), rect((1, 1), (170, 170), (-250, -60))
        left, right = rect((0, 1), (170, 170), (60, -60)), rect((0, 1), (170, 170), (260, -60))
    return [
        driving_button(prefix + "Gas", "Gas", gas, "Gas", [0.2, 0.7, 0.25, 0.9], "GAS", ICONS["Gas"]),
        driving_button(prefix + "Brake", "Brake", brake, "Brake", [0.8, 0.25, 0.2, 0.9], "BRAKE", ICONS["Brake"]),
    ], [
        driving_button(prefix + "Left", "Left", left, "Left", [1, 1, 1, 0.4], "<", ICONS["Left"]),
        driving_button(prefix + "Right", "Right", right, "Right", [1, 1, 1, 0.4], ">", ICONS["Right"]),
    ]


def build(base_time):
    """The UI roots (in file order) and the level flow object."""
    hud_children = [
        # clock, level, pause, mini-map
        widget(None, "TimePanel", rect((0, 0), (320, 124), (24, 24)), [panel_image(DARK, 22, 24)], children=[
            text_widget(None, "Caption", rect((0.5, 0), (300, 30), (0, 8)), "TIME", 24, YELLOW, font=BOLD),
            text_widget("hudTime", "TimeText", rect((0.5, 0), (300, 64), (0, 36)), "--:--", 56, font=BOLD),
            widget(None, "TimeBar", rect((0.5, 1), (280, 16), (0, -12)), [
                image([0, 0, 0, 0.6], shape="Rounded", cornerRadius=8)], children=[
                widget("hudTimeFill", "Fill", stretch(), [image(GREEN, fillMethod="Horizontal", shape="Rounded",
                                                                cornerRadius=8)])]),
        ]),
        widget(None, "LevelPanel", rect((0.5, 0), (260, 104), (0, 24)), [panel_image(DARK, 22, 24)], children=[
            text_widget(None, "Caption", rect((0.5, 0), (240, 30), (0, 8)), "LEVEL", 24, YELLOW, font=BOLD),
            text_widget("hudLevel", "LevelText", rect((0.5, 0), (240, 56), (0, 38)), "1", 48, font=BOLD),
        ]),
        button("pauseBtn", "PauseBtn", rect((1, 0), (100, 100), (-24, 24)), "II", [gp("Pause")],
               color=[0, 0, 0, 0.5], icon=ICONS["Pause"], icon_size=64),
        # the level's picture, turned with the vehicle; its arrow and the destination drawn over it
        widget("miniMap", "MiniMap", rect((1, 0), (280, 280), (-24, 148)), [
            image([0.05, 0.08, 0.05, 0.85]), comp("MiniMap", viewSize=[160, 160], followRotation=True)],
            children=[widget(None, "Picture", stretch(5), [image(WHITE, picture="minimap")])]),
        # task progress
        widget("fillBar", "FillBar", rect((0.5, 0), (540, 58), (0, 140)), [
            panel_image(DARK, 29, 20), comp("FillBarHelpingScript", fillBar=ref("fillBarFill"), fillTxt=ref("fillBarText"))],
            active=False, children=[
                widget("fillBarFill", "Fill", stretch(6), [image(GREEN, fillMethod="Horizontal", _fillAmount=0,
                                                                 shape="Rounded", cornerRadius=23)]),
                text_widget("fillBarText", "Percent", stretch(), "00 %", 34, font=BOLD)]),
        # the objective panel: typed text, hides itself after a while or on its close button
        widget("objective", "StooryTeller", rect((0.5, 0), (1040, 180), (0, 214)), [
            panel_image(PANEL, 26, 36, 4),
            comp("ObjectiveHandler", objectTiveText=ref("objectiveText"),
                 typingText=ref("objectiveText", "AutoTyping")),
            comp("AutoDisable", disableDelay=7)], active=False, children=[
                text_widget(None, "Caption", rect((0.5, 0), (1000, 34), (0, 10)), "OBJECTIVE", 26, YELLOW, font=BOLD),
                widget("objectiveText", "Text", rect((0.5, 0), (960, 120), (0, 48)), [
                    comp("Text", text="", fontSize=BODY, color=WHITE, alignment="Centre", wrap=True),
                    comp("AutoTyping", typingText=ref("objectiveText"), typingDelay=0.03, typingSound=["typing"],
                         onTypingComplete=event(call("objective", "SoundsOn", component="ObjectiveHandler")))]),
                # seconds until the panel hides itself (its AutoDisable): 7 ... 1
                widget(None, "HideCountdown", rect((0, 0), (60, 40), (14, 12)), [
                    comp("Text", text="7", fontSize=26, color=[1, 1, 1, 0.6], alignment="Centre", raycastTarget=False),
                    comp("AutoCountDownTime", counterTime=8)]),
                button("objectiveClose", "CloseBtn", rect((1, 0), (56, 56), (-8, 8)), "X", [
                    call("objective", "HideObjectivePanel", component="ObjectiveHandler"),
                    call("objective", "SoundsOn", component="ObjectiveHandler")], color=[0.5, 0.1, 0.1, 1],
                    size=28, icon=ICONS["Close"], icon_size=40),
            ]),
        # raises and lowers the implement (shown inside the fields and at the trolley stops)
        button("toolBtn", "ToolBtn", rect((1, 1), (180, 180), (-440, -60)), "TOOL", [tools("UpdateToolStatus")],
               color=[0.95, 0.7, 0.15, 1], click_sound=True, active=False, key="t", icon=ICONS["Tool"],
               icon_size=110),
        # the ignition: hold three seconds; then the clock and the controls start
        widget("engineBtn", "StartEngineBtn", rect((0.5, 1), (240, 240), (0, -70)), [
            image([0.7, 0.12, 0.08, 0.95], shape="Disc", edge=8, shadow=24),
            comp("KeyShortcut", key="e", hold=True),
            comp("EngineStartButton", engineKeyAnim=ref("engineKey", "Animator"), filler=ref("engineFill", "Image"),
                 engineSound=ref("engineBtn", "AudioSource"), delay=3, onComplete=event(
                     gp("StartAfterStory"), gp("SetInverrtControleGP"), gp("HideStartEngineBtn"),
                     tools("SetMapTarget"))),
            comp("AudioSource", clip="engine_idle", loop=True)], children=[
                widget("engineFill", "Filler", stretch(10), [
                    image([0.2, 0.9, 0.3, 0.7], fillMethod="Radial", fillOrigin="Top", shape="Disc", hollow=True,
                          edge=18, raycastTarget=False)]),
                widget("engineKey", "Key", rect((0.5, 0.5), (150, 150)), [
                    label("KEY", 30, [1, 0.93, 0.75, 1], icon=ICONS["Engine"], icon_size=130, hit=False),
                    comp("Animator", entryState="Off", parameters=[{"name": "on", "kind": "Trigger"},
                                                                   {"name": "off", "kind": "Trigger"}],
                         states=[{"name": "Off", "keys": [{"target": "", "channel": "Rotation", "value": [0, 0, 0]}]},
                                 {"name": "On", "keys": [{"target": "", "channel": "Rotation", "value": [0, 0, -90]}]}],
                         transitions=[{"from": "Off", "to": "On", "conditions": [{"parameter": "on", "mode": "Trigger"}]},
                                      {"from": "On", "to": "Off", "conditions": [{"parameter": "off", "mode": "Trigger"}]}])]),
                text_widget(None, "Hint", rect((0.5, 0), (520, 40), (0, -52)), "HOLD TO START THE ENGINE", SMALL, YELLOW,
                            font=BOLD),
            ]),
    ]

    # Control group 0: pedals right, steering in one of three modes (touch buttons, tilt, wheel).
    main_pedals, main_steer = pedals("drive", mirrored=False)
    nitro = widget("nitro", "Nitro", rect((1, 1), (150, 150), (-60, -340)), [
        image([0.2, 0.5, 0.9, 0.9], shape="Disc", edge=5, shadow=14), comp("DrivingButton", role="Nitro"),
        comp("noscontroller", nosFillImg=ref("nitroFill", "Image"), _gas=ref("driveGas", "DrivingButton"),
             _windeffect=ref("windFx")),
        comp("PointerEvents",
             onPressed=event(call("nitro", "press", component="DrivingButton"),
                             call("nitro", "mouseDown", component="noscontroller")),
             onReleased=event(call("nitro", "release", component="DrivingButton"),
                              call("nitro", "mouseUp", component="noscontroller")))], children=[
        widget("nitroFill", "Gauge", stretch(6), [image([0.6, 0.9, 1, 0.8], fillMethod="Radial", fillOrigin="Top",
                                                       shape="Disc", hollow=True, edge=12, raycastTarget=False)]),
        widget(None, "Label", stretch(), [label("NOS", 30, hit=False, icon=ICONS["Nitro"], icon_size=90, font=BOLD)])])
    controls = widget("controls", "Controls", stretch(), children=main_pedals + [nitro] + [
        widget("buttonsPanel", "ButtonsPanel", stretch(), children=main_steer),
        widget("tiltPanel", "TiltPanel", stretch(), [comp("TiltControl")], active=False, children=[
            text_widget(None, "Hint", rect((0, 1), (420, 60), (60, -80)), "TILT TO STEER", BODY, YELLOW, font=BOLD)]),
        widget("wheelPanel", "WheelPanel", stretch(), active=False, children=[
            widget("wheel", "Wheel", rect((0, 1), (320, 320), (60, -60)), [
                image([0.95, 0.95, 0.95, 0.85], shape="SteeringWheel", edge=6, shadow=20), comp("SteeringWheelControl"),
                comp("PointerEvents", onPressed=event(call("wheel", "press", component="SteeringWheelControl")),
                     onReleased=event(call("wheel", "release", component="SteeringWheelControl")))])]),
        widget("windFx", "WindEffect", stretch(), [image([1, 1, 1, 0.08], raycastTarget=False)],
               active=False),
    ])
    # Control group 1: the same with the pedals on the left (the inverted-controls setting).
    alt_pedals, alt_steer = pedals("alt", mirrored=True)
    controls_alt = widget("controlsAlt", "ControlsMirrored", stretch(), children=alt_pedals + alt_steer, active=False)
    # Control group 2: the choice of steering mode, each with its selection mark.
    modes = widget("controlModes", "ControlModes", rect((0, 0.5), (120, 390), (24, 0)), [panel_image(DARK, 22, 20)],
                   children=[
        button("tiltBtn", "TiltBtn", rect((0.5, 0), (100, 100), (0, 10)), "TILT", [gp("TiltControlles", 0)], size=24,
               icon="screen-rotation", icon_size=64),
        button("wheelBtn", "WheelBtn", rect((0.5, 0), (100, 100), (0, 140)), "WHEEL", [gp("SteeringControlles", 1)],
               size=24, icon="steering", icon_size=64),
        button("buttonsBtn", "ButtonsBtn", rect((0.5, 0), (100, 100), (0, 270)), "KEYS", [gp("ButtonsControlles", 2)],
               size=24, icon="gamepad", icon_size=64),
        widget("tiltMark", "TiltMark", rect((0.5, 0), (90, 8), (0, 116)), [image(YELLOW, shape="Rounded", cornerRadius=4)],
               active=False),
        widget("wheelMark", "WheelMark", rect((0.5, 0), (90, 8), (0, 246)), [image(YELLOW, shape="Rounded", cornerRadius=4)],
               active=False),
        widget("buttonsMark", "ButtonsMark", rect((0.5, 0), (90, 8), (0, 376)), [image(YELLOW, shape="Rounded",
                                                                                        cornerRadius=4)]),
    ])
    hud = obj(id="hud", name="HUD", comps=[comp("Canvas")], children=hud_children + [controls, controls_alt, modes])

    # Result and pause panels.
    def panel(id, name, title, children, size=(900, 640), color=PANEL):
        return widget(id, name, stretch(), [image([0, 0, 0, 0.55])], active=False, children=[
            widget(None, "Window", rect((0.5, 0.5), size), [panel_image(color, 36, 48, 5)], children=[
                heading_widget(None, "Title", rect((0.5, 0), (size[0] - 40, 80), (0, 24)), title, 60)
            ] + children)])

    # Each star's place shows its outline; the star itself (filled) appears there once earned.
    stars = [widget(None, "StarSlot%d" % (i + 1), rect((0.5, 0), (130, 130), ((i - 1) * 160, 120)), [
        image([1, 0.85, 0.15, 0.55], shape="Star", hollow=True, edge=7)], children=[
        widget("star%d" % (i + 1), "Star%d" % (i + 1), stretch(), [image(YELLOW, shape="Star", edge=7, shadow=14)],
               active=False)]) for i in range(3)]
    complete = panel("levelComplete", "LevelComplete", "LEVEL COMPLETE", stars + [
        widget("timeBonusRow", "TimeBonus", rect((0.5, 0), (700, 60), (0, 270)), active=False, children=[
            text_widget(None, "Caption", rect((0, 0.5), (400, 60), (0, 0)), "TIME BONUS", BODY, align="Left", font=BOLD),
            widget("timeBonusText", "Value", rect((1, 0.5), (260, 60), (0, 0)), [
                label("0", 40, YELLOW, "Right"), comp("CounnterEffect", duration=0.5, tickClip="coin"),
                comp("AudioSource", clip="count", loop=True)])]),
        widget("rewardRow", "Reward", rect((0.5, 0), (700, 60), (0, 340)), active=False, children=[
            text_widget(None, "Caption", rect((0, 0.5), (400, 60), (0, 0)), "COINS", BODY, align="Left", font=BOLD),
            widget("rewardText", "Value", rect((1, 0.5), (260, 60), (0, 0)), [
                label("0", 40, YELLOW, "Right"), comp("CounnterEffect", duration=0.5, tickClip="coin"),
                comp("AudioSource", clip="count", loop=True)])]),
        button("btnHome", "HomeBtn", rect((0.5, 1), (220, 100), (-260, -40)), "HOME", [gp("Home")], active=False,
               key="escape", icon="home", icon_size=64),
        button("btnRestart", "RestartBtn", rect((0.5, 1), (220, 100), (0, -40)), "REPLAY", [gp("Replay")],
               active=False, icon="replay", icon_size=64),
        button("btnNext", "NextBtn", rect((0.5, 1), (220, 100), (260, -40)), "NEXT", [gp("Next")],
               color=[0.85, 0.6, 0.1, 1], active=False, icon="skip-next", icon_size=64),
    ])
    # A native ad beside the result: it lives inside the panel, so it can only appear once play has
    # stopped. Its panel stays hidden until an ad has arrived.
    native = widget("nativeAd", "NativeAd", rect((1, 0.5), (440, 330), (-40, 0), pivot=(1, 0.5)), [
        comp("AdmobNativeAds", idNative="furrow-test-native", adNativePanel=ref("nativePanel"),
             adIcon=ref("nativeIcon", "Image"), adChoices=ref("nativeChoices", "Image"),
             adHeadline=ref("nativeHeadline", "Text"), adCallToAction=ref("nativeAction", "Text"),
             adAdvertiser=ref("nativeAdvertiser", "Text"))], children=[
        widget("nativePanel", "Panel", stretch(), [panel_image([0.95, 0.93, 0.85, 1], 24, 30)], children=[
            widget("nativeIcon", "Icon", rect((0, 0), (120, 120), (20, 20)), [image(WHITE)]),
            widget("nativeChoices", "AdChoices", rect((1, 0), (40, 40), (-12, 12)), [image(WHITE)]),
            text_widget(None, "AdMark", rect((1, 0), (60, 30), (-60, 16)), "Ad", 22, [0.3, 0.3, 0.3, 1]),
            widget("nativeHeadline", "Headline", rect((0, 0), (270, 100), (155, 54)), [
                label("", 30, [0.1, 0.1, 0.1, 1], "Left", wrap=True)]),
            widget("nativeAdvertiser", "Advertiser", rect((0, 0), (400, 40), (20, 160)), [
                label("", 26, [0.35, 0.35, 0.35, 1], "Left")]),
            widget(None, "CallToAction", rect((0.5, 1), (300, 80), (0, -24)), [button_image([0.15, 0.5, 0.85, 1])],
                   children=[widget("nativeAction", "Text", stretch(), [label("", 32, font=BOLD)])]),
        ], active=None),
    ])
    complete["children"].append(native)
    fail = panel("levelFail", "LevelFail", "LEVEL FAILED", [
        text_widget(None, "Reason", rect((0.5, 0), (800, 60), (0, 200)), "The time ran out.", 40),
        icon_widget(rect((0.5, 0), (120, 90), (0, 106)), "timer", 80, [1, 0.45, 0.35, 1]),
        button(None, "RestartBtn", rect((0.5, 1), (260, 100), (-160, -50)), "REPLAY", [gp("Replay")]),
        button(None, "HomeBtn", rect((0.5, 1), (260, 100), (160, -50)), "HOME", [gp("Home")], key="escape"),
    ], size=(800, 460))
    pause = panel("pausePanel", "PausePanel", "PAUSED", [
        button(None, "ResumeBtn", rect((0.5, 0), (400, 100), (0, 140)), "RESUME", [gp("Resume")], key="escape",
               side_icon="play"),
        button(None, "RestartBtn", rect((0.5, 0), (400, 100), (0, 260)), "REPLAY", [gp("Replay")], side_icon="replay"),
        # One panel on top at a time: the camera settings take the pause panel's place and give it back.
        button("cameraBtn", "CameraBtn", rect((0.5, 0), (400, 100), (0, 380)), "CAMERA", [
            call("pausePanel", "setActive", False),
            call("cameraSettings", "setActive", True),
            call("cameraSettings", "ShowSetting", component="VehicleCameraSetting")], click_sound=True,
            side_icon=ICONS["Camera"]),
        button(None, "HomeBtn", rect((0.5, 0), (400, 100), (0, 500)), "HOME", [gp("Home")], side_icon="home"),
    ], size=(640, 660))

    def slider(id, name, y, lo, hi, operation):
        return widget(id, name, rect((0.5, 0), (560, 40), (0, y)), [
            image([0, 0, 0, 0.6], shape="Rounded", cornerRadius=20),
            comp("Slider", minValue=lo, maxValue=hi, fillRect=ref(id + "Fill", "RectLayout"),
                 handleRect=ref(id + "Handle", "RectLayout"),
                 onValueChanged=event(call("cameraSettings", operation, component="VehicleCameraSetting")))],
            children=[widget(id + "Fill", "Fill", stretch(), [image(GREEN, raycastTarget=False, shape="Rounded",
                                                                     cornerRadius=20)]),
                      widget(id + "Handle", "Handle", rect((0, 0.5), (56, 56)), [image(WHITE, shape="Disc", edge=4,
                                                                                       shadow=10)])])
    camera = widget("cameraSettings", "CameraSettings", stretch(), [
        image([0, 0, 0, 0.55]),
        comp("VehicleCameraSetting", vehicleCamera=ref("playerCamera", "DrivingCamera"),
             distanceSlider=ref("camDistance", "Slider"), heightSlider=ref("camHeight", "Slider"),
             pitchSlider=ref("camPitch", "Slider"))], active=False, children=[
        widget(None, "Window", rect((0.5, 0.5), (720, 560)), [panel_image(PANEL, 36, 48, 5)], children=[
            heading_widget(None, "Title", rect((0.5, 0), (680, 70), (0, 20)), "CAMERA", 54),
            text_widget(None, "DistanceCaption", rect((0.5, 0), (560, 36), (0, 100)), "DISTANCE", 28, align="Left"),
            slider("camDistance", "Distance", 140, 4, 20, "ChangeCameraDistance"),
            text_widget(None, "HeightCaption", rect((0.5, 0), (560, 36), (0, 200)), "HEIGHT", 28, align="Left"),
            slider("camHeight", "Height", 240, 1, 10, "ChangeCameraHeight"),
            text_widget(None, "PitchCaption", rect((0.5, 0), (560, 36), (0, 300)), "PITCH", 28, align="Left"),
            slider("camPitch", "Pitch", 340, 0, 40, "ChangeCameraPitch"),
            button(None, "ResetBtn", rect((0.5, 1), (240, 90), (-140, -30)), "RESET", [
                call("cameraSettings", "RestoreOrgValue", component="VehicleCameraSetting")], click_sound=True),
            button(None, "OkBtn", rect((0.5, 1), (240, 90), (140, -30)), "OK", [
                call("cameraSettings", "OkSetting", component="VehicleCameraSetting"),
                call("cameraSettings", "setActive", False),
                call("pausePanel", "setActive", True)], click_sound=True, key="escape"),
        ])])
    # Rating: the stars (RateUsHelper records the rating, so the panel stops coming back); either
    # button leads on to the completion sequence and its coins.
    def star(s):
        b = button("rateStar%d" % s, "Star%d" % s, rect((0.5, 0), (110, 110), ((s - 3) * 130, 130)), "",
                   [call("rateUs", "RateUs", s, component="RateUsHelper")], color=WHITE)
        # the picture is the star: no rounded face of its own
        b["overrides"][1]["fields"].update(picture="star_grey", shape="Rectangle", edge=0, shadow=0, cornerRadius=0)
        return b
    rate = panel("rateUs", "RateUs", "ENJOYING FURROW?", [star(s) for s in range(1, 6)] + [
        text_widget("rateInfo", "Info", rect((0.5, 0), (760, 60), (0, 260)), "Tap a star to rate the game.", 40),
        button(None, "OkBtn", rect((0.5, 1), (260, 100), (-160, -50)), "OK", [gp("HideRateUsPanel")],
               color=[0.85, 0.6, 0.1, 1]),
        button(None, "LaterBtn", rect((0.5, 1), (260, 100), (160, -50)), "LATER", [gp("HideRateUsPanel")],
               key="escape"),
    ], size=(820, 520))
    rate["components"].append(comp("RateUsHelper", startButtons=[ref("rateStar%d" % s) for s in range(1, 6)],
                                   rateUsGoldStart="star_gold", infoText=ref("rateInfo", "Text")))

    def notice(id, name, text, color):
        return widget(id, name, rect((0.5, 0.5), (1920, 200)), [image([0, 0, 0, 0.6])], active=False, children=[
            text_widget(None, "Text", stretch(), text, 96, color, font=BOLD)])

    panels = obj(id="panels", name="Panels", comps=[comp("Canvas", sortingOrder=5)], children=[
        notice("preComplete", "PreLevelComplete", "WELL DONE!", YELLOW),
        notice("preFail", "PreLevelFail", "TIME'S UP!", [1, 0.35, 0.3, 1]),
        pause, camera, fail, complete, rate])

    loading = widget("loading", "LoadingScreen", stretch(), [
        image([0.08, 0.12, 0.08, 1]),
        comp("AsynLoadingScreenSlider", LoadingFillImage=ref("loadingBar", "Slider"),
             LoadingPercentageText=ref("loadingText", "Text"), LoadingRotator=ref("loadingWheel", "Image"),
             MainMenuSceneName="menu", GamePlaySceneName="gameplay")], active=False, children=[
        text_widget(None, "Title", rect((0.5, 0.5), (1000, 120), (0, -160)), "FURROW", 110, YELLOW, font=BOLD),
        widget("loadingBar", "Bar", rect((0.5, 0.5), (900, 40), (0, 60)), [
            image([0, 0, 0, 0.6], shape="Rounded", cornerRadius=20),
            comp("Slider", fillRect=ref("loadingBarFill", "RectLayout"))], children=[
            widget("loadingBarFill", "Fill", stretch(), [image(GREEN, shape="Rounded", cornerRadius=20)])]),
        text_widget("loadingText", "Percent", rect((0.5, 0.5), (600, 60), (0, 130)), "Loading 15%", 40),
        widget("loadingWheel", "Wheel", rect((1, 1), (120, 120), (-60, -60)), [
            image([0.95, 0.8, 0.2, 1], shape="Wheel", shadow=12)]),
    ])
    overlay = obj(id="overlay", name="Overlay", comps=[comp("Canvas", sortingOrder=10)], children=[
        # The full-screen fader: starts black, the level set-up fades it in.
        widget("fader", "Fader", stretch(), [image([0, 0, 0, 1], raycastTarget=False),
                                              comp("AutoImageFader", offAfterCall=True)]),
        loading])

    flow = obj(id="gamePlay", name="GamePlay", comment="The level flow. Not under the HUD canvas, which it "
               "switches off at the end of a level\n(its routines must keep running).", comps=[comp(
        "GamePlayHandler",
        TimeText=ref("hudTime", "Text"), TimefillBar=ref("hudTimeFill", "Image"), toolBtn=ref("toolBtn"),
        levelInfoText=ref("hudLevel", "Text"), totallTime=base_time, startEngineBtn=ref("engineBtn"),
        GamePLayControles=[ref("controls"), ref("controlsAlt"), ref("controlModes")],
        mainControlesCanvas=ref("hud"), stooryTeller=ref("objective"), PausePanel=ref("pausePanel"),
        LevelFail=ref("levelFail"), LevelComplete=ref("levelComplete"), rateUsPanel=ref("rateUs"),
        LoadingScreen=ref("loading"), preLevelFailInfo=ref("preFail"), preLevelCompleteInfo=ref("preComplete"),
        start1=ref("star1"), start2=ref("star2"), start3=ref("star3"),
        LevelCompletTimeText=ref("timeBonusText", "Text"), LevelComplettotalRewardText=ref("rewardText", "Text"),
        btnHome=ref("btnHome"), btnNext=ref("btnNext"), btnRestart=ref("btnRestart"),
        GameWinCoins=200, GameCompleteDelay=1.5, GameFailDelay=2, startDisplayDelay=1.2, gameTotallLevels=7,
        controlHovers=[ref("tiltMark"), ref("wheelMark"), ref("buttonsMark"), ref("tiltPanel"), ref("wheelPanel"),
                       ref("buttonsPanel")])])
    return flow, [hud, panels, overlay]


PREFABS = {"ui_button": lambda: ui_button_prefab(False), "ui_button_click": lambda: ui_button_prefab(True)}
