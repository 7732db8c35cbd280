"""The prefabs of the gameplay scene (assets/prefabs/<name>.json): vehicles, their tools, field
objects and scenery. What they show are the models of tools/models (assets/models/*.glb): one
object per part of a model, so the parts the game moves are objects; +Z is forward, y = 0 the
ground.

Field objects carry no per-frame components: a collider (trigger) with the tag the field-work
components look for, and meshes.
"""

import os
import sys

from scenelib import obj, inst, comp, ref, part, model, vec

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))
import make_models  # noqa: E402
import vehicles  # noqa: E402

MODELS = make_models.catalogue()


def wheel_id(name):
    return name[0].lower() + name[1:]


def is_wheel(name):
    return "Wheel" in name and name != "SteeringWheel"


def model_parts(file, ids=None, extra=None, scale=None):
    """One object per part of a model (its root's children), each drawing its node; `ids`,
    `extra` (components) and `scale` by part name. Wheels get ids of their own name."""
    return [model(n.name, file + ".glb", n.name, pos=n.pos,
                  id=(ids or {}).get(n.name, wheel_id(n.name) if is_wheel(n.name) else None),
                  extra=(extra or {}).get(n.name), scale=(scale or {}).get(n.name, (1, 1, 1)))
            for n in MODELS[file].children]


def rolling_wheels(file, prefix="", steered=(), max_steer=30):
    """The VehicleWheels of a model's wheels (their centre height is their radius); `prefix` is
    the path from the component's object to the parts' parent."""
    names = [n for n in MODELS[file].children if is_wheel(n.name)]
    fields = dict(wheels=[ref(prefix + wheel_id(n.name)) for n in names],
                  wheelRadii=[round(n.pos[1], 3) for n in names])
    if steered:
        fields.update(steeredWheels=[ref(prefix + wheel_id(s)) for s in steered], maxSteerAngle=max_steer,
                      steeringWheel=ref(prefix + "steering"))
    return comp("VehicleWheels", **fields)


def implement_model(root_name, file, **kw):
    """An implement's model prefab; its wheels roll with the tractor."""
    parts = model_parts(file, **kw)
    comps = [rolling_wheels(file)] if any(is_wheel(n.name) for n in MODELS[file].children) else None
    return obj(id="root", name=root_name, comps=comps, children=parts)


def whole_model(name, file, **kw):
    """An object drawing all of a model."""
    return model(name, file + ".glb", **kw)

PREFABS = {}


def prefab(name):
    def register(fn):
        PREFABS[name] = fn
        return fn
    return register


# ---------------------------------------------------------------------------------------------
# Animation and effect helpers

def raise_lower_animator(up_keys, down_keys, duration=0.6):
    """The implement's animator: integer "tool" 0 raises it (Up), 1 lowers it (Down)."""
    return comp(
        "Animator", entryState="Up",
        parameters=[{"name": "tool", "kind": "Int"}],
        states=[{"name": "Up", "duration": duration, "keys": up_keys},
                {"name": "Down", "duration": duration, "keys": down_keys}],
        transitions=[
            {"from": "Up", "to": "Down", "conditions": [{"parameter": "tool", "mode": "Equals", "threshold": 1}]},
            {"from": "Down", "to": "Up", "conditions": [{"parameter": "tool", "mode": "Equals", "threshold": 0}]}])


def key(target, channel, *value):
    return {"target": target, "channel": channel, "value": vec(*value)}


def spin_animator(axis, step_seconds=0.12, enabled=False):
    """Turns its object round one axis without end (three 120-degree states in a ring)."""
    def angle(a):
        return [a if axis == "x" else 0, a if axis == "y" else 0, a if axis == "z" else 0]
    states = [{"name": "S%d" % i, "duration": step_seconds, "curve": "Linear",
               "keys": [{"target": "", "channel": "Rotation", "value": angle(120 * i)}]} for i in range(3)]
    transitions = [{"from": "S%d" % i, "to": "S%d" % ((i + 1) % 3), "afterFinished": True} for i in range(3)]
    return comp("Animator", enabled=enabled, states=states, transitions=transitions)


def effect(name, id, pos, color, rot=(0, 0, 0), rate=30, lifetime=0.8, speed=2.0, spread=30, size=0.15,
           gravity=2.0, loop=True, burst=0, extra=None, growth=0, active=False):
    """A working effect: starts inactive; the sequencer switches it with the tool. With active, it
    is live from the start and a driver component beside it sets its rate (`rate` is then the most
    it is driven to, which sizes its pool)."""
    fields = dict(emissionRate=rate, lifetime=lifetime, startSpeed=speed, spread=spread, startSize=size,
                  gravity=gravity, color=list(color), maxParticles=max(10, int(rate * lifetime * 1.5) + burst))
    if growth:
        fields["growth"] = growth
    if active:
        fields["emissionRate"] = 0
    if not loop:
        fields.update(loop=False, duration=0.5)
    if burst:
        fields["burst"] = burst
    return obj(id=id, name=name, active=active, pos=pos, rot=rot,
               comps=[comp("ParticleEffect", **fields)] + (extra or []))


def mist(name, id, pos, color, rate=28):
    """A fine mist drifting behind a boom while it works: slow, wide, growing and rising a little."""
    return effect(name, id, pos, color, rate=rate, lifetime=1.6, speed=0.5, spread=75, size=0.35, gravity=-0.15,
                  growth=0.7)


def volume(id, size, center, controller, name="Volume", paints=None):
    """A working trigger volume of an implement; inactive until the tool works. `paints` is the
    FieldWorkState it marks on the field's ground as it passes."""
    comps = [comp("BoxCollider", isTrigger=True, size=list(size), center=list(center)), controller]
    if paints:
        comps.append(comp("FieldPainter", state=paints))
    return obj(id=id, name=name, active=False, comps=comps)


def wheel(name, x, y, z, diameter, width, material="tyre"):
    return part(name, "Cylinder", material, pos=(x, y, z), rot=(0, 0, 90), scale=(diameter, width, diameter))


# ---------------------------------------------------------------------------------------------
# Implement models (visual only; used on the vehicles and as props standing on the farm)

@prefab("plough_model")
def plough_model():
    return implement_model("PloughModel", "plough")


@prefab("seeder_model")
def seeder_model():
    return obj(id="root", name="SeederModel", children=model_parts("seeder"))


@prefab("waterer_model")
def waterer_model():
    return implement_model("WatererModel", "waterer", scale={"Boom": (6.0, 0.12, 0.12)})


@prefab("sprayer_model")
def sprayer_model():
    return implement_model("SprayerModel", "sprayer", scale={"Boom": (8.0, 0.1, 0.1)})


@prefab("header_model")
def header_model():
    """The cutting header of a tractor (front-mounted, 4 m); its reel turns while it works."""
    return obj(id="root", name="HeaderModel",
               children=model_parts("tractor_header", ids={"Reel": "reel"}, extra={"Reel": [spin_animator("x")]}))


@prefab("mower_model")
def mower_model():
    return obj(id="root", name="MowerModel",
               children=model_parts("mower", ids={"Blades": "blades"}, extra={"Blades": [spin_animator("y", 0.08)]}))


@prefab("trolley_model")
def trolley_model():
    """The grain trolley's bed and wheels (its hitch at the origin, the bed behind it)."""
    return implement_model("TrolleyModel", "trolley")


# ---------------------------------------------------------------------------------------------
# Implements on the vehicles: model under "Frame" (raised by the animator), working volumes with
# their field-work component, effects. The sequencer's Tool record points at these ids.

FRAME_UP = key("Frame", "Position", 0, 0.5, 0)
FRAME_DOWN = key("Frame", "Position", 0, 0, 0)


@prefab("tool_plough")
def tool_plough():
    return obj(id="root", name="Plough", comps=[raise_lower_animator([FRAME_UP], [FRAME_DOWN])], children=[
        inst("plough_model", id="frame", name="Frame"),
        volume("volume", (3.2, 1.2, 1.6), (0, 0.6, -1.6), comp("PlowingController", meshTrail=ref("trail")),
               paints="Ploughed"),
        obj(id="trail", name="Trail", pos=(0, 0.03, -2.1),
            comps=[comp("AutoMeshTrail", trailWidth=3.2, trailLength=30), comp("MeshFilter"),
                   comp("MeshRenderer", materials=["furrow"])]),
        effect("Dust", "dust", (0, 0.3, -2.1), (0.45, 0.33, 0.2, 0.8), rate=40, speed=1.5, gravity=3),
    ])


@prefab("tool_seeder")
def tool_seeder():
    return obj(id="root", name="Seeder", comps=[raise_lower_animator([FRAME_UP], [FRAME_DOWN])], children=[
        inst("seeder_model", id="frame", name="Frame"),
        volume("volume", (4.0, 1.2, 1.6), (0, 0.6, -1.8), comp("SeedingController"), paints="Sown"),
        effect("Seeds", "seeds", (0, 0.9, -1.9), (0.95, 0.85, 0.55, 1), rot=(180, 0, 0), rate=30, speed=1.0,
               size=0.08, gravity=4),
    ])


@prefab("tool_waterer")
def tool_waterer():
    boom_up = key("Frame/Boom", "Scale", 1.6, 0.12, 0.12)
    boom_down = key("Frame/Boom", "Scale", 6.0, 0.12, 0.12)
    return obj(id="root", name="Waterer",
               comps=[raise_lower_animator([FRAME_UP, boom_up], [FRAME_DOWN, boom_down])], children=[
        inst("waterer_model", id="frame", name="Frame"),
        volume("volume", (6.0, 2.0, 1.6), (0, 1.0, -3.3), comp("WateringController", frontCollider=True),
               paints="Watered"),
        effect("WaterL", "waterL", (-1.8, 0.9, -3.3), (0.45, 0.65, 1.0, 0.7), rot=(180, 0, 0), rate=40,
               speed=2.5, spread=20, size=0.12, gravity=6),
        effect("WaterR", "waterR", (1.8, 0.9, -3.3), (0.45, 0.65, 1.0, 0.7), rot=(180, 0, 0), rate=40,
               speed=2.5, spread=20, size=0.12, gravity=6),
        mist("Mist", "mist", (0, 0.7, -3.8), (0.82, 0.9, 1.0, 0.28)),
    ])


@prefab("tool_sprayer")
def tool_sprayer():
    boom_up = key("Frame/Boom", "Scale", 2.0, 0.1, 0.1)
    boom_down = key("Frame/Boom", "Scale", 8.0, 0.1, 0.1)
    return obj(id="root", name="Sprayer",
               comps=[raise_lower_animator([FRAME_UP, boom_up], [FRAME_DOWN, boom_down])], children=[
        inst("sprayer_model", id="frame", name="Frame"),
        volume("volume", (8.0, 2.5, 1.6), (0, 1.2, -2.9),
               comp("SprayController", frontCollider=True, mate="crop_sprayed"), paints="Sprayed"),
        effect("SprayL", "sprayL", (-2.5, 1.0, -2.9), (0.85, 0.95, 0.85, 0.5), rot=(180, 0, 0), rate=40,
               speed=1.5, spread=40, size=0.1, gravity=2),
        effect("SprayR", "sprayR", (2.5, 1.0, -2.9), (0.85, 0.95, 0.85, 0.5), rot=(180, 0, 0), rate=40,
               speed=1.5, spread=40, size=0.1, gravity=2),
        mist("Mist", "mist", (0, 0.8, -3.4), (0.86, 0.95, 0.82, 0.24), rate=36),
    ])


@prefab("tool_header")
def tool_header():
    """A tractor's front-mounted header; its reel turns while it works."""
    return obj(id="root", name="Header", comps=[raise_lower_animator([FRAME_UP], [FRAME_DOWN])], children=[
        inst("header_model", id="frame", name="Frame"),
        volume("volume", (4.2, 2.2, 1.6), (0, 1.1, 1.4), comp("HarvestingController", frontCollider=True),
               paints="Harvested"),
        effect("Chaff", "chaff", (0, 1.6, 0.6), (0.9, 0.8, 0.5, 0.8), rate=30, speed=2.5, gravity=3),
    ])


@prefab("tool_mower")
def tool_mower():
    return obj(id="root", name="Mower", comps=[raise_lower_animator([FRAME_UP], [FRAME_DOWN])], children=[
        inst("mower_model", id="frame", name="Frame"),
        volume("volume", (5.0, 1.2, 1.8), (0, 0.6, -1.6), comp("GrassController", frontCollider=True), paints="Cut"),
        effect("Clippings", "clippings", (0, 0.5, -2.4), (0.35, 0.7, 0.2, 0.9), rate=40, speed=2.0, gravity=4),
    ])


@prefab("tool_trolley")
def tool_trolley():
    """The grain trolley. Its first child "Load" holds the loading zone (tag "trolly", read by the
    grain stations) and the grain heap, which grows and shrinks with the progress bar; "Body"
    (tag "Trolly") is what the trolley stops and meeting zones detect."""
    return obj(id="root", name="Trolley", children=[
        obj(id="load", name="Load", children=[
            obj(id="grainZone", name="GrainZone", tag="trolly",
                comps=[comp("BoxCollider", isTrigger=True, size=[2.2, 1.5, 3.6], center=[0, 1.2, -3.0])]),
            obj(id="heap", name="Heap", pos=(0, 1.25, -3.0), scale=(2.2, 0.01, 3.6), comps=[
                comp("MeshFilter", shape="Cube", model="grain_heap.glb", node="Heap"),
                comp("MeshRenderer", enabled=False, materials=["model"]),
                comp("AutoScallingCrop", enabled=False, objectToScale=ref("heap"))]),
        ]),
        obj(id="body", name="Body", tag="Trolly",
            comps=[comp("BoxCollider", isTrigger=True, size=[2.6, 2.0, 4.2], center=[0, 1.1, -3.0])],
            children=[inst("trolley_model", id="model", name="Model")]),
    ])


@prefab("combine_header")
def combine_header():
    """The combine harvester's header (6.4 m) with a rear volume behind the machine that uncovers
    the cut field."""
    return obj(id="root", name="Header", comps=[raise_lower_animator(
        [key("Frame", "Position", 0, 0.6, 0)], [key("Frame", "Position", 0, 0, 0)])], children=[
        obj(id="frame", name="Frame", children=model_parts(
            "combine_header", ids={"Reel": "reel"}, extra={"Reel": [spin_animator("x")]})),
        volume("volume", (6.4, 2.6, 1.8), (0, 1.2, 1.3), comp("HarvestingController", frontCollider=True),
               paints="Harvested"),
        volume("rearVolume", (3.4, 1.2, 2.0), (0, 0.6, -10.5), comp("HarvestingController", frontCollider=False),
               name="RearVolume"),
        effect("Chaff", "chaff", (0, 2.0, 0.4), (0.9, 0.8, 0.45, 0.8), rate=40, speed=3.0, gravity=3),
        effect("Straw", "straw", (0, 1.2, -8.0), (0.85, 0.75, 0.4, 0.9), rot=(-60, 0, 0), rate=40, speed=3.0,
               gravity=4),
    ])


# ---------------------------------------------------------------------------------------------
# Vehicles

def vehicle_parts(file):
    """The body of a vehicle model: its parts, the steering wheel on a tilted column, the beacon
    with the parking zones' animator."""
    out = []
    for n in MODELS[file].children:
        if n.name == "SteeringWheel":
            out.append(obj(name="SteeringColumn", pos=n.pos, rot=(-35, 0, 0), children=[
                model(n.name, file + ".glb", n.name, id="steering")]))
        elif n.name == "Beacon":
            out.append(beacon(n.pos, file))
        else:
            out.append(model(n.name, file + ".glb", n.name, pos=n.pos,
                             id=wheel_id(n.name) if is_wheel(n.name) else None))
    return out


def exhaust_tip(file):
    """Where the smoke leaves a vehicle model's exhaust (the right pipe of twin exhausts)."""
    if file in vehicles.HARVESTERS:
        return (0.9, 5.15, -2.8)
    p = vehicles.TRACTORS[file]
    rd, _, _, _ = p["rear"]
    fd, _, fz, _ = p["front"]
    bw, bh, _, _ = p["bonnet"]
    cw, ch, cd, _ = p["cab"]
    axle = max(rd, fd) / 2
    if p["exhaust"] == "stack":
        return (round(bw * 0.3, 3), round(axle + 0.2 + bh + 1.06, 3), round(fz - 0.1, 3))
    cy, cz = axle + 0.45, p["rear"][2] + 0.1
    return (round(cw / 2 + 0.06, 3), round(cy + ch * 1.15 + 0.05, 3), round(cz + cd / 2 + 0.05, 3))


def dust_spots(file):
    """Behind each rear wheel of a model, at the ground: where its dust rises."""
    out = []
    for n in MODELS[file].children:
        if n.name in ("RearWheelL", "RearWheelR"):
            x, y, z = n.pos
            out.append((n.name[-1], (round(x, 3), 0.15, round(z - y, 3))))
    return out


def driving_effects(file):
    """Exhaust smoke that follows the throttle and dust behind the rear wheels on soil; both live
    from the start, their drivers set the rate."""
    exhaust = effect("Exhaust", "exhaust", exhaust_tip(file), (0.62, 0.62, 0.62, 0.45), rate=30, lifetime=1.4,
                     speed=1.6, spread=12, size=0.22, gravity=-0.6, growth=0.4, active=True,
                     extra=[comp("ExhaustSmoke")])
    dust = [effect("Dust" + side, "dust" + side, pos, (0.5, 0.4, 0.28, 0.7), rot=(-50, 0, 0), rate=60, lifetime=1.2,
                   speed=1.2, spread=35, size=0.4, gravity=0.4, growth=0.9, active=True)
            for side, pos in dust_spots(file)]
    return [exhaust] + dust


def wheel_dust(file):
    return comp("WheelDust", emitters=[ref("dust" + side, "ParticleEffect") for side, _ in dust_spots(file)])


def driving_effect_overrides(file):
    over = [{"path": "Exhaust", "position": vec(*exhaust_tip(file))}]
    over += [{"path": "Dust" + side, "position": vec(*pos)} for side, pos in dust_spots(file)]
    return over


def vehicle_overrides(file):
    """What an instance of the shared vehicle prefab changes to draw another model of the shop."""
    over = []
    for n in MODELS[file].children:
        path = {"SteeringWheel": "Body/SteeringColumn/SteeringWheel"}.get(n.name, "Body/" + n.name)
        over.append({"path": path, "component": "MeshFilter", "fields": {"model": file + ".glb"}})
        over.append({"path": "Body/SteeringColumn" if n.name == "SteeringWheel" else path, "position": vec(*n.pos)})
    over.append({"path": "Far", "component": "MeshFilter", "fields": {"model": file + "_low.glb"}})
    wheels = [n for n in MODELS[file].children if is_wheel(n.name)]
    over.append({"component": "VehicleWheels", "fields": {"wheelRadii": [round(n.pos[1], 3) for n in wheels]}})
    return over + driving_effect_overrides(file)


# Beyond this distance from the camera a vehicle draws its far model (lowdetail.py) instead of its
# parts; it comes back within FAR_DISTANCE - FAR_HYSTERESIS.
FAR_DISTANCE = 45
FAR_HYSTERESIS = 5


def far_model(file):
    """The vehicle's far model, hidden until the LevelOfDetail shows it."""
    return obj(id="far", name="Far", comps=[
        comp("MeshFilter", shape="Cube", model=file + "_low.glb"),
        comp("MeshRenderer", enabled=False, materials=["model"])])


def level_of_detail(detail="body"):
    return comp("LevelOfDetail", detail=ref(detail), lowDetail=ref("far"), distance=FAR_DISTANCE,
                hysteresis=FAR_HYSTERESIS)


@prefab("tractor_body")
def tractor_body():
    return obj(id="root", name="Body", children=vehicle_parts("tractor_red"))


def beacon(pos, file):
    """The roof beacon; the parking zones play its "Top"/"Below" poses (TruckAnimatorController)."""
    anim = comp(
        "Animator", entryState="Idle",
        parameters=[{"name": "Top", "kind": "Int"}, {"name": "Below", "kind": "Int"}],
        states=[{"name": "Idle", "keys": [key("", "Scale", 0.3, 0.3, 0.3)]},
                {"name": "Top", "keys": [key("", "Scale", 0.5, 0.7, 0.5)]},
                {"name": "Below", "keys": [key("", "Scale", 0.45, 0.2, 0.45)]}],
        transitions=[
            {"from": "Idle", "to": "Top", "conditions": [{"parameter": "Top", "mode": "Equals", "threshold": 1}]},
            {"from": "Idle", "to": "Below", "conditions": [{"parameter": "Below", "mode": "Equals", "threshold": 1}]},
            {"from": "Below", "to": "Top", "conditions": [{"parameter": "Top", "mode": "Equals", "threshold": 1}]},
            {"from": "Top", "to": "Below", "conditions": [{"parameter": "Below", "mode": "Equals", "threshold": 1}]},
            {"from": "Top", "to": "Idle", "conditions": [{"parameter": "Top", "mode": "Equals", "threshold": 0},
                                                         {"parameter": "Below", "mode": "Equals", "threshold": 0}]},
            {"from": "Below", "to": "Idle", "conditions": [{"parameter": "Top", "mode": "Equals", "threshold": 0},
                                                           {"parameter": "Below", "mode": "Equals", "threshold": 0}]}])
    return model("Beacon", file + ".glb", "Beacon", pos=pos, scale=(0.3, 0.3, 0.3), id="beacon", extra=[anim])


def joint_marker(id, name, z):
    """Shown at the hitch while the tool still has to be attached."""
    return obj(id=id, name=name, active=False, pos=(0, 0, z), children=[whole_model("Marker", "joint_marker")])


def vehicle_effects():
    """Pick-up sparkles (one plays per checkpoint; they hide themselves to replay) and win confetti."""
    gold = (1.0, 0.85, 0.1, 1)
    sparkle = dict(loop=False, burst=25, rate=0, lifetime=0.8, speed=4, spread=60, size=0.2, gravity=4,
                   extra=[comp("AutoDisable", disableDelay=1.2)])
    return obj(name="Effects", children=[
        effect("Sparkle1", "sparkle1", (0, 2.5, 0), gold, **sparkle),
        effect("Sparkle2", "sparkle2", (0, 2.5, 0), (1, 1, 1, 1), **sparkle),
        effect("Confetti1", "confetti1", (-1, 3.5, 0), (1, 0.3, 0.3, 1), rate=30, lifetime=1.5, speed=5,
               spread=40, size=0.18, gravity=5),
        effect("Confetti2", "confetti2", (1, 3.5, 0), (0.3, 0.6, 1, 1), rate=30, lifetime=1.5, speed=5,
               spread=40, size=0.18, gravity=5),
    ])


def tool_record(tool_type, id, joint=None, particles=(), colliders=("volume",), helper=None):
    r = {"toolType": tool_type, "tool": ref(id)}
    if joint:
        r["toolJoinerIndicator"] = ref(joint)
    r["animator"] = [ref(id)] if tool_type != "Trolly" else []
    if helper:
        r["animatorHelper"] = ref(id + "/" + helper)
    r["particles"] = [ref(id + "/" + p) for p in particles]
    r["colliders"] = [ref(id + "/" + c) for c in colliders]
    r["currentStatus"] = "Up"
    return r


# Tools that start detached (shown by their joint marker until an attach task): the plough,
# the seeder and the trolley. The level data relies on this: every level using one of them
# begins by attaching it.
TRACTOR_TOOLS = [
    # toolType, instance id, prefab, mount z, joint, effects, volumes, helper animator
    ("Plow", "plough", "tool_plough", -2.4, "ploughJoint", ["dust"], ["volume"], None),
    ("Seeder", "seeder", "tool_seeder", -2.4, "seederJoint", ["seeds"], ["volume"], None),
    ("Waterer", "waterer", "tool_waterer", -2.4, None, ["waterL", "waterR", "mist"], ["volume"], None),
    ("Sprayer", "sprayer", "tool_sprayer", -2.4, None, ["sprayL", "sprayR", "mist"], ["volume"], None),
    ("Harvester", "header", "tool_header", 2.3, None, ["chaff"], ["volume"], "frame/reel"),
    ("GrassCutter", "mower", "tool_mower", -2.4, None, ["clippings"], ["volume"], "frame/blades"),
    ("Trolly", "trolley", "tool_trolley", -2.4, "trolleyJoint", [], [], None),
]
DETACHED_TOOLS = {t[0] for t in TRACTOR_TOOLS if t[4]}
TOOL_WIDTH = {"Plow": 3.2, "Seeder": 4.0, "Waterer": 6.0, "Sprayer": 8.0, "Harvester": 4.2,
              "GrassCutter": 5.0, "CombineHeader": 6.4}


@prefab("tractor")
def tractor():
    children = [inst("tractor_body", id="body", name="Body"), far_model("tractor_red")]
    records = []
    for tool_type, id, pf, z, joint, fx, vols, helper in TRACTOR_TOOLS:
        children.append(inst(pf, id=id, pos=(0, 0, z)))
        records.append(tool_record(tool_type, id, joint, fx, vols, helper))
    children.append(obj(name="Joints", children=[
        joint_marker("ploughJoint", "PloughJoint", -3.6),
        joint_marker("seederJoint", "SeederJoint", -3.6),
        joint_marker("trolleyJoint", "TrolleyJoint", -3.6)]))
    children.append(obj(id="parkSensor", name="ParkSensor", tag="Park",
                        comps=[comp("SphereCollider", isTrigger=True, radius=0.6, center=[0, 1, 0])]))
    children.append(vehicle_effects())
    children += driving_effects("tractor_red")
    return obj(id="root", name="Tractor", tag="Player", comps=[
        comp("RigidBody", mass=3),
        comp("BoxCollider", size=[2.4, 2.6, 4.4], center=[0, 1.3, 0]),
        comp("VehicleController", maxSpeed=40, acceleration=4, maxYawRate=50),
        comp("NitroReserve"),
        # the running engine: heard while it runs, higher and louder with speed and throttle
        comp("AudioSource", clip="engine_loop", loop=True),
        comp("EngineSound"),
        comp("ToolsHolder", tool=records),
        comp("PlayerCheckPointCustome", checkPointParticles=[ref("sparkle1"), ref("sparkle2")],
             winParticles=[ref("confetti1"), ref("confetti2")]),
        comp("TruckAnimatorController", playerAnimator=ref("body/beacon")),
        comp("GroundShadow"),
        rolling_wheels("tractor_red", "body/", steered=("FrontWheelL", "FrontWheelR"), max_steer=30),
        wheel_dust("tractor_red"),
        level_of_detail(),
    ], children=children)


@prefab("harvester_body")
def harvester_body():
    return obj(id="root", name="Body", children=vehicle_parts("harvester_lime"))


@prefab("harvester")
def harvester():
    header = tool_record("Harvester", "header", None, ["chaff", "straw"], ["volume", "rearVolume"], "reel")
    return obj(id="root", name="Harvester", tag="Player", comps=[
        comp("RigidBody", mass=6),
        comp("BoxCollider", size=[3.4, 3.8, 7.6], center=[0, 1.9, -0.4]),
        comp("VehicleController", maxSpeed=25, acceleration=2.5, maxYawRate=42, fullSteerSpeed=10),
        comp("NitroReserve"),
        comp("AudioSource", clip="engine_loop", loop=True),
        comp("EngineSound", idlePitch=0.7, fullPitch=1.4),
        comp("ToolsHolder", tool=[header]),
        comp("PlayerCheckPointCustome", checkPointParticles=[ref("sparkle1"), ref("sparkle2")],
             winParticles=[ref("confetti1"), ref("confetti2")]),
        comp("TruckAnimatorController", playerAnimator=ref("body/beacon")),
        comp("GroundShadow"),
        # A combine steers with its rear wheels.
        rolling_wheels("harvester_lime", "body/", steered=("RearWheelL", "RearWheelR"), max_steer=-25),
        wheel_dust("harvester_lime"),
        level_of_detail(),
    ], children=[
        inst("harvester_body", id="body", name="Body"),
        far_model("harvester_lime"),
        inst("combine_header", id="header", pos=(0, 0, 3.6)),
        obj(id="parkSensor", name="ParkSensor", tag="Park",
            comps=[comp("SphereCollider", isTrigger=True, radius=0.6, center=[0, 1, 0])]),
        vehicle_effects(),
        # The pipe's stream into the trolley beside it while the grain pours.
        effect("GrainStream", "grainStream", (-3.45, 3.2, -1.2), (0.93, 0.78, 0.35, 1), rot=(180, 0, 0), rate=90,
               lifetime=0.7, speed=1.0, spread=6, size=0.1, gravity=9, active=True, extra=[comp("GrainStream", tasks=["Graining"])]),
    ] + driving_effects("harvester_lime"))


# ---------------------------------------------------------------------------------------------
# Field objects (laid out by grids in the scene)

@prefab("plow_strip")
def plow_strip():
    """One strip of ground to plough; the grid stretches it (x: strip width, z: field length)."""
    return obj(id="root", name="PlowStrip", tag="plowing", pos=(0, 0.02, 0), comps=[
        comp("MeshFilter", shape="Plane"), comp("MeshRenderer", materials=["soil_stubble"]),
        comp("BoxCollider", isTrigger=True, size=[1, 0.6, 1], center=[0, 0.3, 0])])


def patch(name, material, size):
    return obj(id="root", name=name, tag="seeding", pos=(0, 0.03, 0), scale=(size, 1, size), comps=[
        comp("MeshFilter", shape="Plane"), comp("MeshRenderer", materials=[material]),
        comp("BoxCollider", isTrigger=True, size=[1, 1, 1], center=[0, 0.5, 0])])


@prefab("seed_patch")
def seed_patch():
    """Seeded rows: see-through until the seeder fades them in."""
    return patch("SeedPatch", "seed_rows", 1.8)


@prefab("stubble_patch")
def stubble_patch():
    """The cut field under a crop: see-through until the harvester's rear volume fades it in."""
    return patch("StubblePatch", "stubble", 3.8)


def plant(name, crop, height):
    """A crop plant: the trigger the tools touch on the root (tag "crop"), its model below. The grid
    sets the root's y scale to the growth (0.08 sprout, 0.23 young, 0.55 grown); watering and
    spraying grow it, and CropStage draws the seedling, grown or ripe model by it, stubble once
    harvested. The sprayer recolours the root's direct children only."""
    stages = {s + "Model": "%s_%s.glb" % (crop, s) for s in ("seedling", "grown", "ripe")}
    return obj(id="root", name=name, tag="crop", children=[whole_model("Plant", crop + "_ripe", id="plant")],
               comps=[comp("BoxCollider", isTrigger=True, size=[1.3, height, 1.3], center=[0, height / 2, 0]),
                      comp("CropStage", plant=ref("plant"), cutModel="stubble.glb", **stages)])


@prefab("wheat_plant")
def wheat_plant():
    # A golden tuft: thin and dense, the ears a wider band on top.
    return plant("Wheat", "wheat", 2.0)


@prefab("corn_plant")
def corn_plant():
    # Tall and green, broad leaves, a yellow cob on the side.
    return plant("Corn", "corn", 2.6)


@prefab("sunflower_plant")
def sunflower_plant():
    # A slim stalk carrying a wide yellow head with a dark centre.
    return plant("SunFlower", "sunflower", 2.4)


@prefab("grass_tuft")
def grass_tuft():
    # Mown, it leaves a strip of cut grass.
    return obj(id="root", name="Grass", tag="crop", children=[whole_model("Blades", "grass_tuft", id="blades")],
        comps=[comp("BoxCollider", isTrigger=True, size=[1.3, 1.0, 1.3], center=[0, 0.5, 0]),
               comp("CropStage", plant=ref("blades"), cutModel="cut_grass.glb")])


# ---------------------------------------------------------------------------------------------
# Scenery and guides

@prefab("tree")
def tree():
    return obj(id="root", name="Tree", children=[whole_model("Tree", "tree")])


@prefab("pine")
def pine():
    return obj(id="root", name="Pine", children=[whole_model("Tree", "pine")])


@prefab("fence")
def fence():
    """A 4 m fence segment along X."""
    return obj(id="root", name="Fence", children=[whole_model("Fence", "fence")])


@prefab("hay_bale")
def hay_bale():
    """Solid; bumping into it plays a hit sound (tag "male")."""
    return obj(id="root", name="HayBale", tag="male",
               comps=[comp("BoxCollider", size=[1.6, 1.4, 1.4], center=[0, 0.7, 0])],
               children=[whole_model("Bale", "hay_bale")])


@prefab("scarecrow")
def scarecrow():
    """Solid; bumping into it plays the second hit sound (tag "female")."""
    return obj(id="root", name="Scarecrow", tag="female",
               comps=[comp("BoxCollider", size=[1.0, 2.2, 0.6], center=[0, 1.1, 0])],
               children=[whole_model("Scarecrow", "scarecrow")])


def building(name, size, file):
    w, h, d = size
    # Solid: the buildings stand back from every route the levels use.
    return obj(id="root", name=name, comps=[comp("BoxCollider", size=[w, h, d], center=[0, h / 2, 0])],
               children=[whole_model("Building", file)])


@prefab("warehouse")
def warehouse():
    return building("Warehouse", (30, 10, 18), "warehouse")


@prefab("shed")
def shed():
    return building("Shed", (28, 7, 12), "shed")


@prefab("house")
def house():
    return building("House", (14, 7, 10), "house")


@prefab("arrow")
def arrow():
    """A guide arrow lying on the ground, pointing along its +Z; a striped strip on its shaft
    flows towards the head (AutoMaterialArrowMove scrolls the strip's texture)."""
    return obj(id="root", name="Arrow", children=[
        whole_model("Arrow", "arrow"),
        part("Flow", "Cube", "arrow_flow", pos=(0, 0.22, -0.55), scale=(0.3, 0.02, 1.6),
             extra=[comp("AutoMaterialArrowMove", Animationspeed=[0, -0.8], texturetilling=[1, 3])])])


@prefab("arrow_marker")
def arrow_marker():
    """A big arrow hovering over a target, pointing down: it spins and keeps dropping a metre
    towards the target (AutoMove back to its start every second), so it reads from afar."""
    return obj(id="root", name="ArrowMarker", comps=[
        comp("AutoMove", moveUnitsPerSecond={"value": [0, -1, 0]}, placeStartOnDisbale=True, disableDelay=1)],
        # A metre up, so the drop ends where the marker stands.
        children=[obj(name="Spin", pos=(0, 1, 0),
                      comps=[comp("AutoRotate", rotateDegreesPerSecond={"value": [0, 90, 0]})],
                      children=[whole_model("Marker", "arrow_marker")])])


@prefab("sign")
def sign():
    """A signboard on a post; the board turns to face the camera (LookatCamsera), so the
    building it names reads from any side."""
    return obj(id="root", name="Sign", children=[
        part("Post", "Cylinder", "wood", pos=(0, 2.0, 0), scale=(0.2, 4.0, 0.2)),
        obj(name="Board", pos=(0, 4.6, 0), comps=[comp("LookatCamsera")], children=[
            part("Panel", "Cube", "sign_board", scale=(3.2, 1.4, 0.12)),
            part("Stripe", "Cube", "arrow", pos=(0, 0, -0.08), scale=(2.6, 0.3, 0.04))])])


@prefab("grain_burst")
def grain_burst():
    """A puff of grain (a pooled effect): it bursts when shown and hides itself after 1.5 s,
    which gives it back to its pool."""
    return obj(id="root", name="GrainBurst", comps=[
        comp("ParticleEffect", loop=False, duration=0.3, emissionRate=0, burst=40, lifetime=1.2, startSpeed=5,
             spread=35, startSize=0.18, gravity=9, color=[0.95, 0.8, 0.35, 1]),
        comp("AutoDisable", disableDelay=1.5)])


@prefab("dust_puff")
def dust_puff():
    """A puff of dust (a pooled effect), hiding itself after a second."""
    return obj(id="root", name="DustPuff", comps=[
        comp("ParticleEffect", loop=False, duration=0.3, emissionRate=0, burst=30, lifetime=1.0, startSpeed=2,
             spread=70, startSize=0.5, gravity=-0.5, color=[0.6, 0.5, 0.35, 0.7]),
        comp("AutoDisable", disableDelay=1.0)])


@prefab("splash")
def splash():
    """A splash of water (a pooled effect), hiding itself after a second."""
    return obj(id="root", name="Splash", comps=[
        comp("ParticleEffect", loop=False, duration=0.2, emissionRate=0, burst=50, lifetime=0.8, startSpeed=6,
             spread=30, startSize=0.15, gravity=12, color=[0.45, 0.65, 0.95, 0.8]),
        comp("AutoDisable", disableDelay=1.0)])


@prefab("checkpoint")
def checkpoint():
    """A coin to collect on the way (the vehicle's PlayerCheckPointCustome takes it); it spins."""
    return obj(id="root", name="CheckPoint", tag="CheckPoint",
               comps=[comp("SphereCollider", isTrigger=True, radius=1.6, center=[0, 1.5, 0]),
                      comp("AutoRotate", rotateDegreesPerSecond={"value": [0, 120, 0]})],
               children=[whole_model("Coin", "coin", pos=(0, 1.5, 0))])


@prefab("parking_bay")
def parking_bay():
    """The painted lines of one bay (6 m wide, 9 m deep); the zone inside it is the level's."""
    return obj(id="root", name="ParkingBay", children=[whole_model("Lines", "parking_bay", pos=(0, 0.01, 0))])
