#!/usr/bin/env python3
"""Writes the gameplay scene and what it uses:

  assets/scenes/gameplay.json   every mode, level and vehicle, the HUD and the level flow
  assets/prefabs/*.json         vehicles, implements, field objects, scenery, UI buttons
  assets/materials.json         the material library

Run from anywhere: python3 tools/scene/make_gameplay.py [--check]. The output is the same on every
run. With --check nothing is written; the route checks run and the level table is printed.
See README.md beside this file for the layout conventions.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import ads  # noqa: E402
import hud  # noqa: E402
import levels  # noqa: E402
import materials  # noqa: E402
import prefabs  # noqa: E402
import scenelib  # noqa: E402
import fleet  # noqa: E402
from scenelib import obj, inst, comp, ref, part  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")

# The vehicles in the shop's order (fleet.py), so that the shop's choice is the level's vehicle:
# model (tools/models/vehicles.py), top speed (km/h).
TRACTORS = [(t["model"], t["speed"]) for t in fleet.TRACTORS]
HARVESTERS = fleet.HARVESTERS

HEADER = """The gameplay scene: every mode, level and vehicle at once. Written by
tools/scene/make_gameplay.py (edit the generator and run it again; see tools/scene/README.md).

Object order matters (objects are created and enabled in file order):
  Systems     the vehicle manager first, so the chosen vehicle becomes the active player vehicle.
  Sequencer   (ToolsController) before LevelSetUp: it registers itself when created, and the set-up
              hands it the vehicle.
  Vehicles    before LevelSetUp: they start inactive and the set-up activates the chosen one; with
              their parent already live, its ToolsHolder hands the tool set over at once.
  LevelSetUp  (LevelHandlerFarming) places the vehicle, hands over the level's tasks and tool, and on
              its first frame keeps the chosen mode and level and destroys the others.
  HUD         after LevelSetUp: the engine start button disables the active player vehicle when it
              is enabled, so the vehicle must be placed by then.
AdsManager, last, is the ad manager (AdmobVantorAds_Multiple), kept across scene loads; a later copy
of it destroys itself.
Each level's "Clock" sets its time limit (GamePlayHandler.SetLevelTime: the clock and the time bar's
whole) when the level is activated; the clock runs once the engine has been started."""


def tractor_instance(i, model, speed):
    over = [{"component": "VehicleController", "fields": {"maxSpeed": speed}}] + prefabs.vehicle_overrides(model)
    # The trolley's grain heap follows the task progress bar.
    over.append({"path": "Trolley/Load/Heap", "component": "AutoScallingCrop",
                 "fields": {"fillImagesForValues": ref("fillBarFill", "Image")}})
    return inst("tractor", id="tractor%d" % i, name="Tractor%d" % i, active=False, overrides=over)


def harvester_instance(i, model, speed):
    over = [{"component": "VehicleController", "fields": {"maxSpeed": speed}}] + prefabs.vehicle_overrides(model)
    return inst("harvester", id="harvester%d" % i, name="Harvester%d" % i, active=False, overrides=over)


# Each mode's light (ModeEnvironment): wheat in a low golden afternoon sun, corn green under a high
# sun and a deep sky, sunflowers in a bright yellow noon.
MODE_LOOKS = [
    dict(mode="Wheat", skyColor=[0.52, 0.6, 0.76, 1], ambientColor=[0.52, 0.46, 0.36, 1],
         fogColor=[0.88, 0.78, 0.56, 1], fogStart=110, fogEnd=420,
         sunColor=[1.0, 0.84, 0.6, 1], sunIntensity=1.15, sunRotation=[36, -35, 0]),
    dict(mode="Corn", skyColor=[0.4, 0.6, 0.9, 1], ambientColor=[0.4, 0.5, 0.42, 1],
         fogColor=[0.7, 0.82, 0.74, 1], fogStart=150, fogEnd=480,
         sunColor=[0.96, 1.0, 0.9, 1], sunIntensity=1.1, sunRotation=[62, -20, 0]),
    dict(mode="SunFlower", skyColor=[0.5, 0.7, 0.96, 1], ambientColor=[0.52, 0.5, 0.36, 1],
         fogColor=[0.94, 0.9, 0.64, 1], fogStart=130, fogEnd=450,
         sunColor=[1.0, 0.94, 0.66, 1], sunIntensity=1.2, sunRotation=[50, -42, 0]),
]


def systems():
    return obj(id="systems", name="Systems", comps=[comp("VehicleManager")], children=[
        obj(id="sounds", name="SoundManager", comps=[
            comp("SoundManager", buttonClickSounds=["button"], popUpSounds=["popup"], alertSounds=["alert"],
                 taskDoneSounds=["task_done"], pickUpSounds=["pickup"], hitSounds=["hit"], hitSoundsFemale=["hit"],
                 dieSounds=["hit"], levelCompleteSounds=["level_won"], levelFailSounds=["level_lost"],
                 audioSource=ref("sounds", "AudioSource"),
                 audioSourceBG=ref("music", "AudioSource"), audioSourceBgAmbience=ref("ambience", "AudioSource")),
            # each crop mode its own music and ambience (by ModeType: Wheat, Corn, SunFlower)
            comp("ModeSounds", musicClips=["music_wheat", "music_corn", "music_sunflower"],
                 ambienceClips=["ambience_wheat", "ambience_corn", "ambience_sunflower"]),
            comp("AudioSource")], children=[
            obj(id="music", name="Music", tag="Music",
                comps=[comp("AudioSource", clip="music", loop=True, playOnCreate=True, volume=0.5)]),
            obj(id="ambience", name="Ambience",
                comps=[comp("AudioSource", clip="ambience", loop=True, playOnCreate=True, volume=0.5)])]),
        obj(id="theSun", name="Sun", rot=(50, -30, 0), comps=[comp("Light", intensity=1.1, shadows=True)]),
        obj(id="environment", name="Environment", comps=[
            comp("RenderSettings", sky="sky_day", ambientColor=[0.45, 0.48, 0.5, 1],
                 fog=True, fogColor=[0.7, 0.8, 0.9, 1], fogStart=150, fogEnd=450),
            # the sky turns a degree a second
            comp("SkyBoxGeneric", useSkyRotation=True, useSkyRestart=True),
            comp("ModeEnvironment", settings=ref("environment", "RenderSettings"), sun=ref("theSun", "Light"),
                 looks=MODE_LOOKS)]),
    ])


def sequencer():
    # The initial current task is an attaching one: the tools with a joint marker (plough, seeder,
    # trolley) start detached, and every level using them begins by attaching them.
    return obj(id="sequencer", name="Sequencer", comps=[comp(
        "ToolsController", map=ref("miniMap"), imagerFader=ref("fader", "AutoImageFader"),
        fillBarPanel=ref("fillBar"), currentTask={"taskType": "AttachingTool"})])


def level_setup(players, modes):
    return obj(id="setUp", name="LevelSetUp", comps=[comp(
        "LevelHandlerFarming", Players=players, gameModes=modes, destroyAfterCall=True)])


def camera():
    return obj(id="playerCamera", name="PlayerCamera", pos=(0, 6, -12), comps=[
        comp("Camera", fieldOfView=55, farClip=700),
        comp("DrivingCamera", distance=10, height=4, pitchAngle=14),
        comp("VehicleCameraOffset", OffsetPos=[0, 0, 5], delay=6),
        comp("VehicleCameraWork"),
        comp("AudioListener")])


def world(mode_objects):
    return obj(id="world", name="World", children=[
        part("Ground", "Plane", "ground_grass", pos=(600, 0, 0), scale=(1800, 1, 700))] + mode_objects)


def build():
    built = [(m, levels.build_mode(m)) for m in levels.MODES]
    limits = [lv.limit for _, lvs in built for lv in lvs]
    base_time = int(-(-max(limits) // 30) * 30)
    mode_objects, mode_records = [], []
    for m, lvs in built:
        o, r = levels.assemble_mode(m, lvs, base_time)
        mode_objects.append(o)
        mode_records.append(r)
    players = [{"player": [ref("tractor%d" % i) for i in range(len(TRACTORS))]},
               {"player": [ref("harvester%d" % i) for i in range(len(HARVESTERS))]}]
    vehicles = obj(id="vehicles", name="Vehicles", children=[
        tractor_instance(i, *t) for i, t in enumerate(TRACTORS)] + [
        harvester_instance(i, *h) for i, h in enumerate(HARVESTERS)])
    flow, ui_roots = hud.build(base_time)
    # The first scene's ad manager is kept across loads, so this copy destroys itself when the
    # level is reached from the menus; it serves a level loaded directly (the autopilot, --scene).
    scene = {"objects": [systems(), sequencer(), vehicles, level_setup(players, mode_records), camera(), flow]
             + ui_roots + [world(mode_objects), ads.mediation_manager()]}
    return scene, built, base_time


def all_prefabs():
    out = {}
    for table in (prefabs.PREFABS, hud.PREFABS, levels.PREFABS):
        for name, fn in table.items():
            out[name] = fn()
    return out


def report(built, base_time):
    lines = []
    problems = 0
    for m, lvs in built:
        for lv in lvs:
            issues = levels.check_level(lv, m)
            problems += len(issues)
            lines.append("%-9s %d  %4d s (good run ~%3.0f s, %2.0f%% left)  %s" % (
                m["name"], lv.n, lv.limit, lv.estimate, 100 * (1 - lv.estimate / lv.limit), "; ".join(lv.summary)))
            for i in issues:
                lines.append("    ROUTE: " + i)
    lines.append("clock base (GamePlayHandler.totallTime): %d s" % base_time)
    return "\n".join(lines), problems


def main():
    check_only = "--check" in sys.argv
    scene, built, base_time = build()
    text, problems = report(built, base_time)
    print(text)
    if check_only:
        return 1 if problems else 0
    pf = all_prefabs()
    os.makedirs(os.path.join(ASSETS, "prefabs"), exist_ok=True)
    for name in sorted(pf):
        scenelib.write(os.path.join(ASSETS, "prefabs", name + ".json"), pf[name])
    with open(os.path.join(ASSETS, "materials.json"), "w", encoding="utf-8") as f:
        f.write(scenelib.dumps(materials.library()))
    size = scenelib.write(os.path.join(ASSETS, "scenes", "gameplay.json"), scene, HEADER)
    print("wrote gameplay.json (%d kB), %d prefabs, %d materials" % (size // 1024, len(pf), len(materials.COLOURS)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
