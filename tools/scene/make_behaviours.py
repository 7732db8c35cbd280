#!/usr/bin/env python3
"""Writes assets/scenes/behaviours.json: a showcase of the reusable behaviours that no level
needs, each at work on a small stand with a short label beside it, for designers to open
(`build/furrow --scene behaviours`) and to copy set-ups from.

Three rows of stands face a fixed camera; the labels are placed on the screen where their stand
appears. A visitor (a kinematic body tagged "Player") drives along each row, through the relay
zones. The right-hand panel slides in again and again and holds the UI helpers.

Run from anywhere: python3 tools/scene/make_behaviours.py. The output is the same on every run.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import scenelib  # noqa: E402
from hud import rect, stretch, image, label, widget, text_widget, WHITE, YELLOW, DARK, PANEL  # noqa: E402
from scenelib import obj, inst, comp, ref, part, call, event, action  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "assets", "scenes", "behaviours.json")

CAMERA_POS = (8, 44, -26)  # a little right of the middle: the panel covers the right edge
CAMERA_PITCH = 52  # degrees down
FOV = 55
CANVAS = (1920, 1080)
ROWS = (0, 14, 28)  # z of each row of stands
SPACING = {0: 12, 14: 14, 28: 16}  # x between stands: farther rows spread out, so labels fit


def columns(z):
    """The x of the six stands of the row at z, centred on x = 0."""
    return [SPACING[z] * (i - 2.5) for i in range(6)]

HEADER = """The behaviours showcase: the reusable behaviours no level needs, each at work with a label.
Written by tools/scene/make_behaviours.py (edit the generator and run it again).
Open it with: build/furrow --scene behaviours"""


def to_canvas(p):
    """Where world point p appears on the 1920 x 1080 canvas (y down) from the fixed camera."""
    t = math.radians(CAMERA_PITCH)
    d = [p[i] - CAMERA_POS[i] for i in range(3)]
    x = d[0]
    y = d[1] * math.cos(t) + d[2] * math.sin(t)
    z = -d[1] * math.sin(t) + d[2] * math.cos(t)
    h = math.tan(math.radians(FOV) / 2)
    aspect = CANVAS[0] / CANVAS[1]
    nx, ny = x / (z * h * aspect), y / (z * h)
    return ((nx + 1) / 2 * CANVAS[0], (1 - ny) / 2 * CANVAS[1])


class Showcase:
    def __init__(self):
        self.stands = []
        self.labels = []

    def stand(self, key, text, x, z, children, comps=None):
        """A stand: a low plinth with its behaviour's objects on it, and its label below it."""
        self.stands.append(obj(id=key, name=key[0].upper() + key[1:], pos=(x, 0, z), comps=comps, children=[
            part("Plinth", "Cube", "stand", pos=(0, 0.1, 0), scale=(7, 0.2, 7))] + children))
        lx, ly = to_canvas((x, 0, z - 3.5))
        half = SPACING[z] / 2
        width = min(300, 0.95 * (to_canvas((x + half, 0, z - 3.5))[0] - to_canvas((x - half, 0, z - 3.5))[0]))
        self.labels.append(widget(None, key + "Label", rect((0, 0), (width, 60), (lx, ly + 6), pivot=(0.5, 0)), [
            comp("Text", text=text, fontSize=18, color=WHITE, alignment="Top", wrap=True, raycastTarget=False)]))


def visitor(key, z, tag="Player"):
    """A small cart that drives along a row, through the relay zones, and starts over."""
    return obj(id=key, name="Visitor", tag=tag, pos=(-44, 0.8, z), comps=[
        comp("RigidBody", isKinematic=True),
        comp("BoxCollider", size=[1.2, 1.2, 1.2]),
        comp("AutoMove", moveUnitsPerSecond={"value": [6, 0, 0]}, placeStartOnDisbale=True, disableDelay=14)],
        children=[part("Body", "Cube", "visitor", scale=(1.2, 1.2, 1.2))])


def relay_zone(size=(3, 3, 5)):
    return [comp("BoxCollider", isTrigger=True, size=list(size), center=[0, size[1] / 2, 0])]


def row_motion(s):
    z = ROWS[0]
    c = columns(z)
    s.stand("move", "AutoMove + AutoRotate\nbobbing, spinning marker", c[0], z, [
        inst("arrow_marker", pos=(0, -2, 0))])
    s.stand("arrowMove", "AutoMaterialArrowMove\nscrolling arrow", c[1], z, [
        inst("arrow", pos=(0, 0.2, 0), scale=2)])
    s.stand("orbit", "AutoRotate_LootAt\norbits the post", c[2], z, [
        part("Post", "Cylinder", "wood", id="orbitPost", pos=(0, 1.5, 0), scale=(0.3, 3, 0.3)),
        obj(name="Moon", pos=(2.5, 2, 0), comps=[comp(
            "AutoRotate_LootAt", rotateDegreesPerSecond={"value": [0, 60, 0]}, lookAtObject=True,
            lookObject=ref("orbitPost"))], children=[part("Ball", "Sphere", "visitor", scale=0.8)])])
    s.stand("lookAt", "LookatTarget + Helper\nfaces the moving ball", c[3], z, [
        obj(name="Pointer", pos=(0, 1.5, -1.5), comps=[comp("LookatTarget")], children=[
            part("Nose", "Cone", "arrow", rot=(90, 0, 0), scale=(0.6, 1.4, 0.6))]),
        obj(name="Ball", pos=(-2.5, 1, 2), comps=[
            comp("AutoMove", moveUnitsPerSecond={"value": [1.25, 0, 0]}, placeStartOnDisbale=True, disableDelay=4),
            comp("LookatTargetHelper", destroyAfterCall=True)],
            children=[part("Ball", "Sphere", "visitor", scale=0.7)])])
    s.stand("follow", "CamRotate\nfollows at an offset", c[4], z, [
        obj(id="followTarget", name="Leader", pos=(-2.5, 1, 2), comps=[
            comp("AutoMove", moveUnitsPerSecond={"value": [1, 0, 0]}, placeStartOnDisbale=True, disableDelay=5)],
            children=[part("Ball", "Sphere", "visitor", scale=0.7)]),
        obj(name="Follower", pos=(0, 1, -2), comps=[comp(
            "CamRotate", MoveObject=True, followSpeed=2, Offset=[0, 0, 3], MaxDistance=1.5,
            RotateAroundObject=ref("followTarget"))], children=[part("Box", "Cube", "arrow_marker", scale=0.8)])])
    s.stand("faceCamera", "LookatCamsera\nthe board faces you", c[5], z, [inst("sign", scale=0.7)])


def row_relays(s):
    z = ROWS[1]
    c = columns(z)
    s.stand("colliderEvents", "AutoColliderEvents\nlamp on while inside", c[0], z, [
        obj(name="Zone", comps=relay_zone() + [comp(
            "AutoColliderEvents", interactionType="Trigger", callEventOn="Enter_Exit",
            actionOnEnter=action(call("colliderLamp", "setActive", True)),
            actionOnExit=action(call("colliderLamp", "setActive", False)))],
            children=[part("Marker", "Plane", "zone_target", pos=(0, 0.21, 0), scale=(3, 1, 5))]),
        part("Lamp", "Sphere", "lamp", id="colliderLamp", pos=(0, 3.5, 0), active=False)])
    s.stand("triggerEvents", "AutoTriggerEvents\na random crate on entry", c[1], z, [
        obj(id="triggerZone", name="Zone", comps=relay_zone() + [comp(
            "AutoTriggerEvents", interactionType="Trigger", callEventOn="Enter",
            actionOnEnter=action(call("triggerZone", "RandomeEnable", ref("crates"), component="AutoTriggerEvents")))],
            children=[part("Marker", "Plane", "zone_target", pos=(0, 0.21, 0), scale=(3, 1, 5))]),
        obj(id="crates", name="Crates", pos=(0, 0, 2.5), children=[
            part("Crate%d" % i, "Cube", m, pos=(x, 1.6, 0), active=False)
            for i, (x, m) in enumerate([(-1.5, "paint_red"), (0, "paint_green"), (1.5, "paint_blue")])])])
    s.stand("showHide", "AutoTriggerShow / Hide\ntag \"Park\" only", c[2], z, [
        obj(name="ShowZone", pos=(-1.2, 0, 0), comps=relay_zone((2, 3, 5)) + [
            comp("AutoTriggerShow", showObject=ref("flagUp")), comp("AutoTriggerHide", hideObject=ref("flagDown"))]),
        obj(name="HideZone", pos=(1.2, 0, 0), comps=relay_zone((2, 3, 5)) + [
            comp("AutoTriggerHide", hideObject=ref("flagUp")), comp("AutoTriggerShow", showObject=ref("flagDown"))]),
        part("FlagUp", "Cube", "paint_green", id="flagUp", pos=(0, 3, 2), scale=(1.5, 1, 0.1), active=False),
        part("FlagDown", "Cube", "paint_red", id="flagDown", pos=(0, 1.2, 2), scale=(1.5, 1, 0.1))])
    s.stand("pooledDust", "ObjectPoolerHelper\npooled dust on entry", c[3], z, [
        inst("dust_puff", id="dustTemplate", name="DustTemplate", active=False),
        obj(id="dustSpawner", name="Spawner", pos=(0, 0.5, 0), comps=[comp(
            "ObjectPoolerHelper", pooler=[{"objectType": "Anonymouse", "objecttoPool": ref("dustTemplate"),
                                           "maxtoPool": 3}])]),
        obj(name="Zone", comps=relay_zone() + [comp(
            "AutoTriggerEvents", interactionType="Trigger", callEventOn="Enter",
            actionOnEnter=action(call("dustSpawner", "GetFromPoolList", 0, component="ObjectPoolerHelper")))])])
    s.stand("onEnable", "OnEnable_Event\na splash each showing", c[4], z, [
        inst("splash", id="splashTemplate", name="SplashTemplate", active=False),
        obj(id="splashSpawner", name="Spawner", pos=(0, 1, 0), comps=[comp(
            "ObjectPoolerHelper", pooler=[{"objectType": "Anonymouse", "objecttoPool": ref("splashTemplate"),
                                           "maxtoPool": 2}])]),
        # The blinker shows and hides the fountain; each showing raises the fountain's event.
        obj(name="Blinker", comps=[comp("AutoEnableRepeatGeneral", enableObject=ref("fountain"), startDelay=1,
                                        repeatDelay=1.5, offDelay=1, playSound=False)]),
        part("Fountain", "Cylinder", "water", id="fountain", pos=(0, 0.6, 0), scale=(1.2, 0.8, 1.2), active=False,
             extra=[comp("OnEnable_Event", onEnable=event(
                 call("splashSpawner", "GetFromPoolList", 0, component="ObjectPoolerHelper")))])])
    s.stand("animators", "AutoanimatorRepeat\n+ AutoAnimatorspeed", c[5], z, [
        obj(name="Gate", pos=(0, 1.5, 0), comps=[
            comp("Animator", entryState="Closed", parameters=[{"name": "play", "kind": "Trigger"}],
                 states=[{"name": "Closed", "duration": 0.6, "keys": [{"target": "Bar", "channel": "Rotation",
                                                                         "value": [0, 0, 0]}]},
                         {"name": "Open", "duration": 0.6, "keys": [{"target": "Bar", "channel": "Rotation",
                                                                       "value": [0, 0, 80]}]}],
                 transitions=[{"from": "Closed", "to": "Open", "conditions": [{"parameter": "play", "mode": "Trigger"}]},
                              {"from": "Open", "to": "Closed", "afterFinished": True}]),
            comp("AutoanimatorRepeat", maxCount=100000, delay=1, animRunDelay=1),
            comp("AutoAnimatorspeed", animSpeed=0.5, startDelay=4)],
            children=[obj(name="Bar", children=[part("Beam", "Cube", "paint_yellow", pos=(1.5, 0, 0),
                                                    scale=(3, 0.3, 0.3))])])])


def baked(name, id, material, pos, scale, scale_offset):
    """A piece of a template with its bake (light map 0 of the template, at scale_offset) and the
    Tiling that records it; `furrow scene lightmaps` captures these into the LightMapScript."""
    return obj(id=id, name=name, pos=pos, scale=scale, comps=[
        comp("MeshFilter", shape="Cube"),
        comp("MeshRenderer", materials=[material], lightmapIndex=0, lightmapScaleOffset=scale_offset),
        comp("Tiling", LightMapIndexNumber=0, LightMapOffset=scale_offset)])


def row_authoring(s):
    z = ROWS[2]
    c = columns(z)
    s.stand("ik", "AutoIKToPos\nhand and gaze goals", c[0], z, [
        obj(id="figure", name="Figure", comps=[
            comp("Animator"),
            comp("AutoIKToPos", animator=ref("figure", "Animator"), ikActive=True, MoveToIkPos=True,
                 ikPositions={"rightHand": ref("ikHandle"), "lookObj": ref("ikHandle")})], children=[
            part("Body", "Cylinder", "visitor", pos=(0, 1.2, 0), scale=(0.8, 2.4, 0.8))]),
        part("Handle", "Sphere", "lamp", id="ikHandle", pos=(1.2, 1.6, 0.6), scale=0.3)])
    s.stand("gizmos", "DrawGizmos\nF2 shows the volumes", c[1], z, [
        obj(id="gizmoZone", name="Zone", pos=(0, 0, 0), comps=relay_zone((4, 3, 4)) + [
            comp("DrawGizmos", sizeCollider=ref("gizmoZone", "BoxCollider"), gizmoType="Box",
                 color=[1, 0.8, 0.1, 1], offset=[0, 1.5, 0])]),
        obj(name="Ball", pos=(0, 2, 0), comps=[comp("DrawGizmos", size=1.2, color=[0.2, 1, 0.3, 1])])])
    s.stand("lightmaps", "LightMapScript + Tiling\nbaked maps of a copy", c[2], z, [
        obj(id="bakedShed", name="BakedShed", comps=[comp(
            "LightMapScript", J_Lightmap=["shed_bake_0"],
            J_renderer=[{"renderer": ref("bakedWall", "MeshRenderer"), "lightmapIndex": 0,
                         "lightmapOffsetScale": [0.5, 0.5, 0, 0]},
                        {"renderer": ref("bakedRoof", "MeshRenderer"), "lightmapIndex": 0,
                         "lightmapOffsetScale": [0.5, 0.5, 0.5, 0]}])], children=[
            baked("Wall", "bakedWall", "shed_wall", (0, 1, 0), (3, 2, 2), [0.5, 0.5, 0, 0]),
            baked("Roof", "bakedRoof", "shed_roof", (0, 2.2, 0), (3.4, 0.4, 2.4), [0.5, 0.5, 0.5, 0])])])
    s.stand("goUtility", "GoUTility\nrename, sort, resize", c[3], z, [
        obj(name="Posts", comps=[comp("GoUTility", objName="Post", scale=[1, 1, 1])], children=[
            obj(name=n, pos=(x, 0, 0), children=[part("Pole", "Cylinder", "wood", pos=(0, 1, 0), scale=(0.3, 2, 0.3))])
            for n, x in (("c", -2), ("a", 0), ("b", 2))])])
    s.stand("swap", "AutoMaterialChange\nred once started", c[4], z, [
        part("Block", "Cube", "stand", id="swapBlock", pos=(0, 1.2, 0), scale=2,
             extra=[comp("AutoMaterialChange", materialA="paint_red", mesh=ref("swapBlock", "MeshRenderer"))])])
    s.stand("turntable", "Drage_RotateObj\ndrag the pad to turn it", c[5], z, [
        inst("trolley_model", id="turntableModel", pos=(0, 0.2, 0)),
        obj(name="Holders", comps=[comp("AutoTriggerStay"), comp("AnimatorEventsHolder")])])


def panel():
    """The UI helpers on a panel that slides in from the right, again and again."""
    def btn(id, text, y, comps, color=(0.2, 0.45, 0.2, 1), calls=()):
        return widget(id, id[0].upper() + id[1:], rect((0.5, 0), (300, 70), (0, y)), [
            image(list(color)), comp("Button", onClick=event(*calls))] + comps, children=[
            widget(None, "Label", stretch(), [label(text, 24, hit=False)])])

    inner = [
        text_widget(None, "Title", rect((0.5, 0), (340, 40), (0, 14)), "UI_SlideIn", 28, YELLOW),
        btn("pressHelper", "ButtonPressHelper\n(event 2 s later)", 64, [
            comp("ButtonPressHelper", callEventOn="None", clickEvent=event(
                call("splashSpawner", "GetFromPoolList", 0, component="ObjectPoolerHelper")))]),
        btn("relock", "ButtonAutoEnableDisable", 144, [comp("ButtonAutoEnableDisable", delayToEnabelDisable=3)]),
        btn("startTimer", "AutoTimerHandler: start", 224, [],
            calls=[call("timer", "StartTimer", True, component="AutoTimerHandler")]),
        widget(None, "TimerBar", rect((0.5, 0), (300, 18), (0, 304)), [image([0, 0, 0, 0.6])], children=[
            widget("timerFill", "Fill", stretch(), [image([0.2, 0.75, 0.25, 1], fillMethod="Horizontal")])]),
        text_widget("timerText", "TimerText", rect((0.5, 0), (300, 40), (0, 326)), "00:10", 30),
        widget("timer", "Timer", rect((0.5, 0), (10, 10), (0, 0)), [comp(
            "AutoTimerHandler", forwardTime=False, maxTime=10, TimefillBar=ref("timerFill", "Image"),
            TimeText=ref("timerText", "Text"))]),
        text_widget(None, "CountdownCaption", rect((0.5, 0), (300, 30), (0, 380)), "AutoCountDownTime", 22, YELLOW),
        widget(None, "Countdown", rect((0.5, 0), (300, 50), (0, 410)), [
            label("5", 40), comp("AutoCountDownTime", counterTime=6)]),
        text_widget(None, "ImageCaption", rect((0.5, 0), (300, 30), (0, 470)), "AutoIMageChaneg", 22, YELLOW),
        widget(None, "Picture", rect((0.5, 0), (120, 80), (0, 500)), [
            image([0.9, 0.7, 0.3, 1]), comp("AutoImageFader", offAfterCall=False),
            comp("AutoIMageChaneg", spritestoChange=[""], delay=1.5)]),
        btn("levelButton", "ButtonClickEventRunTime", 600, [comp("ButtonClickEventRunTime")],
            calls=[call("levelButton", "SetInteractable", False, component="ButtonClickEventRunTime")]),
    ]
    slide = widget("slidePanel", "SlidePanel", rect((1, 0.5), (360, 700), (-20, 0), pivot=(1, 0.5)), [
        image(PANEL), comp("UI_SlideIn", slideType="FromRight", startDelay=0.3, transitionSpeed=4)], children=inner)
    # Shows the panel for 8 s, hides it for 1 s, and again: each showing slides in anew.
    shower = obj(name="PanelShower", comps=[comp("AutoEnableRepeatGeneral", enableObject=ref("slidePanel"),
                                                 startDelay=0, repeatDelay=8, offDelay=1, playSound=False)])
    drag = widget("dragPad", "DragPad", rect((0, 1), (360, 120), (20, -20), pivot=(0, 1)), [
        image([1, 1, 1, 0.15]),
        comp("Drage_RotateObj", dragType="LeftRight", directionType="Up", objectToRotate=ref("turntableModel"),
             rotationMultiPlayer=8),
        comp("InputDetectDrag")], children=[
        widget(None, "Label", stretch(), [label("DRAG HERE: Drage_RotateObj turns the trolley", 20, hit=False)])])
    return slide, shower, drag


def build():
    s = Showcase()
    row_motion(s)
    row_relays(s)
    row_authoring(s)
    slide, shower, drag = panel()
    title = text_widget(None, "Title", rect((0.5, 0), (1200, 50), (0, 16)),
                        "Reusable behaviours: each stand shows one at work", 34, YELLOW)
    canvas = obj(id="ui", name="Canvas", comps=[comp("Canvas")], children=[
        widget(None, "Labels", stretch(), children=s.labels), title, slide, drag])
    camera = obj(id="camera", name="Camera", pos=CAMERA_POS, rot=(CAMERA_PITCH, 0, 0), comps=[
        comp("Camera", fieldOfView=FOV, farClip=400), comp("AudioListener")])
    environment = obj(name="Environment", comps=[
        comp("RenderSettings", sky="sky_day", ambientColor=[0.5, 0.5, 0.55, 1]),
        comp("SkyBoxGeneric", useSkyRotation=True, useSkyRestart=True)])
    return {"objects": [
        environment,
        obj(name="Sun", rot=(50, -30, 0), comps=[comp("Light", intensity=1.1, shadows=True)]),
        camera,
        part("Ground", "Plane", "ground_grass", pos=(0, 0, 14), scale=(120, 1, 80)),
        visitor("visitor1", ROWS[1]),
        visitor("visitorPark", ROWS[1] + 2.5, tag="Park"),
        shower,
    ] + s.stands + [canvas]}


def main():
    size = scenelib.write(OUT, build(), HEADER)
    print("wrote behaviours.json (%d kB)" % (size // 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
