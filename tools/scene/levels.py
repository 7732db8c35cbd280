"""The three modes and their 21 levels: each mode's farm (mode parent) and, per level, its fields,
zones, props, guide arrows and task list, with the time limit worked out from the route.

Every mode is one base layout (written below in base coordinates: the farmyard south of the road
at z = -14, the fields north of it) placed with its own transform and its own field sizes and crop:
Wheat as written, Corn mirrored left to right, SunFlower turned a quarter so its fields lie along x.
Transforms are quarter turns and mirrors only, so every field and zone stays an axis-aligned box.
"""

import math

from scenelib import obj, inst, comp, ref, call, event, action, part, vec, yaw_towards
import prefabs
from prefabs import TOOL_WIDTH, DETACHED_TOOLS

FIELD_MARGIN = 8.0  # the field area reaches this far beyond the planted rectangle on every side
ROAD_Z = -14.0

# Speeds and times of a good driver, for the time limits (m/s, s).
DRIVE_SPEED = {"tractor": 6.5, "harvester": 4.8}
LANE_SPEED = {"tractor": 5.6, "harvester": 4.2}
TURN_TIME = {"tractor": 6.0, "harvester": 8.0}
LEG_OVERHEAD = 3.0   # accelerating, braking and aiming on each leg
# The lane count above is a cautious one (whole object columns per lane); a driver who lines the
# lanes up with the rows needs about this share of it (measured with drive_check.lua).
FIELD_CALIBRATION = 0.75
MSG_DELAY = 1.0      # every task holds the vehicle this long while its objective appears
FIRST_MSG_DELAY = 1.5
# The limit is this many times the good driver's time; later levels are tighter.
TIME_FACTOR = [None, 1.8, 1.75, 1.7, 1.65, 1.6, 1.55, 1.5]
# Share of a field's countable objects (or of its ploughing time) a task asks for.
WORK_SHARE = [None, 0.55, 0.6, 0.65, 0.6, 0.6, 0.75, None]


class Xf:
    """A mode's transform of the base layout: x' = a x + b z, z' = c x + d z."""

    def __init__(self, a, b, c, d):
        self.m = (a, b, c, d)
        self.swaps = b != 0

    def p(self, x, z):
        a, b, c, d = self.m
        return (a * x + b * z, c * x + d * z)

    def yaw(self, deg):
        s, c = math.sin(math.radians(deg)), math.cos(math.radians(deg))
        x, z = self.p(s, c)
        return round(yaw_towards(x, z)) % 360

    def size(self, w, l):
        return (l, w) if self.swaps else (w, l)


def rotate(yaw, x, z):
    """A point of an object's own frame (x right, z forward) turned by its yaw."""
    s, c = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    return (x * c + z * s, -x * s + z * c)


def box_extent(yaw, sx, sz):
    """World x/z extent of a box turned by a multiple of 90 degrees."""
    return (sz, sx) if round(yaw) % 180 == 90 else (sx, sz)


# ---------------------------------------------------------------------------------------------
# The base layout (base coordinates)

HOUSE = dict(pos=(0, -56), yaw=0, size=(14, 10))
SHED = dict(pos=(-45, -48), yaw=0, size=(28, 12))
WAREHOUSE = dict(pos=(50, -50), yaw=0, size=(30, 18))
SPOTS = [(-54, -32), (-45, -32), (-36, -32)]        # in front of the shed
UNLOAD_LIFE = 150  # steps of the unloading task (the heap shrinks as its bar fills)
BAYS = [(-100, -30), (-93, -30), (-86, -30), (-79, -30)]  # bays open towards the road (+z)
BALES = [(-122, 20), (-120, 62), (122, 30), (120, 96)]
SCARECROWS = [(-20, 134), (60, 134)]

TOOL_NAMES = {"Plow": "plough", "Seeder": "seeder", "Waterer": "water tank", "Sprayer": "sprayer",
              "GrassCutter": "mower", "Trolly": "trolley", "Harvester": "header"}
TOOL_MODELS = {"Plow": "plough_model", "Seeder": "seeder_model", "Waterer": "waterer_model",
               "Sprayer": "sprayer_model", "GrassCutter": "mower_model"}
WORK_TASK = {"plow": "Plowing", "seed": "Seeding", "water": "Watering", "spray": "Spraying",
             "grass": "GrassCutting", "harvest": "Harvesting"}
WORK_TOOL = {"plow": "Plow", "seed": "Seeder", "water": "Waterer", "spray": "Sprayer",
             "grass": "GrassCutter", "harvest": "Harvester"}

# Per level: the tool, the start pose (x, z, yaw) and the steps. Field steps name their field
# (key, centre x, centre z) and take their size from the mode's table.
LEVELS = {
    1: dict(tool="Plow", start=(0, ROAD_Z, 270), steps=[
        ("attach", 1), ("plow", "A", -40, 42), ("park", 0)]),
    2: dict(tool="Seeder", start=(10, ROAD_Z, 270), steps=[
        ("attach", 2), ("seed", "A", 32, 46), ("detach", 0), ("park", 1)]),
    3: dict(tool="Waterer", start=(0, ROAD_Z, 0), steps=[
        ("water", "B", 28, 46), ("water", "A", -36, 46), ("park", 2)]),
    4: dict(tool="Sprayer", start=(0, ROAD_Z, 0), steps=[
        ("spray", "B", 30, 88), ("spray", "A", -32, 88), ("detach", 1), ("park", 3)]),
    5: dict(tool="GrassCutter", start=(0, ROAD_Z, 0), steps=[
        ("grass", "B", 36, 95), ("grass", "A", -38, 50), ("detach", 2), ("park", 0)]),
    6: dict(tool="Harvester", start=(0, ROAD_Z, 0), steps=[
        ("harvest", "A", -30, 60), ("grain_h", (30, 24, 0)), ("park", 1)]),
    7: dict(tool="Trolly", start=(0, ROAD_Z, 270), steps=[
        ("attach_trolley", (-45, -36, 0)), ("to_harvester", (40, 62, 0)), ("grain_t",), ("to_warehouse",),
        ("park", 2)]),
}

MODES = [
    dict(name="Wheat", key="wheat", origin=(0, 0), xf=Xf(1, 0, 0, 1), crop="wheat_plant", spacing=2.0,
         crop_name="wheat", sizes={(1, "A"): (24, 30), (2, "A"): (26, 36), (3, "A"): (22, 28), (3, "B"): (22, 28),
                                   (4, "A"): (26, 32), (4, "B"): (26, 32), (5, "A"): (28, 30), (5, "B"): (28, 30),
                                   (6, "A"): (34, 42)}),
    dict(name="Corn", key="corn", origin=(600, 0), xf=Xf(-1, 0, 0, 1), crop="corn_plant", spacing=2.5,
         crop_name="corn", sizes={(1, "A"): (26, 32), (2, "A"): (28, 38), (3, "A"): (24, 30), (3, "B"): (24, 30),
                                  (4, "A"): (28, 34), (4, "B"): (28, 34), (5, "A"): (30, 32), (5, "B"): (30, 32),
                                  (6, "A"): (36, 44)}),
    dict(name="SunFlower", key="sun", origin=(1200, 0), xf=Xf(0, 1, -1, 0), crop="sunflower_plant", spacing=2.5,
         crop_name="sunflowers", sizes={(1, "A"): (28, 30), (2, "A"): (30, 34), (3, "A"): (24, 32), (3, "B"): (24, 32),
                                        (4, "A"): (28, 36), (4, "B"): (28, 36), (5, "A"): (30, 30), (5, "B"): (30, 30),
                                        (6, "A"): (38, 40)}),
]

GROWTH = {"water": 0.08, "spray": 0.23, "harvest": 0.55}


# ---------------------------------------------------------------------------------------------
# Small builders

def zone_box(id, name, pos, yaw, size, comps, marker=None, active=False, children=None):
    """A trigger box standing on the ground; `marker` (x, z) draws its footprint highlighted."""
    sx, sy, sz = size
    kids = list(children or [])
    if marker:
        kids.insert(0, part("Marker", "Plane", marker[2] if len(marker) > 2 else "zone_target", pos=(0, 0.06, 0),
                            scale=(marker[0], 1, marker[1])))
    return obj(id=id, name=name, active=active, pos=(pos[0], 0, pos[1]), rot=(0, yaw, 0),
               comps=[comp("BoxCollider", isTrigger=True, size=[sx, sy, sz], center=[0, sy / 2, 0])] + comps,
               children=kids or None)


def grain_bursts(lv, key, pos, size):
    """Puffs of grain where the grain pours: a relay zone (AutoTriggerEvents) spawns one from a
    pool of four (ObjectPoolerHelper) each time a part of the vehicle enters it; each puff hides
    itself and so goes back to its pool. Nothing is created while the level runs."""
    template = lv.id(key + "BurstTemplate")
    spawner = lv.id(key + "Bursts")
    return [
        inst("grain_burst", id=template, name="BurstTemplate", active=False),
        obj(id=spawner, name="Bursts", pos=(pos[0], 2.5, pos[1]), comps=[comp(
            "ObjectPoolerHelper", pooler=[{"objectType": "Anonymouse", "objecttoPool": ref(template), "maxtoPool": 4}])]),
        zone_box(None, "BurstZone", pos, 0, size, [comp(
            "AutoTriggerEvents", interactionType="Trigger", callEventOn="Enter", tagToDetect="Player",
            actionOnEnter=action(call(spawner, "GetFromPoolList", 0, component="ObjectPoolerHelper")))], active=True),
    ]


def tools_call(operation, *args):
    return call("sequencer", operation, *args, component="ToolsController")


class Rect:
    def __init__(self, cx, cz, w, l, key=""):
        self.cx, self.cz, self.w, self.l, self.key = cx, cz, w, l, key

    def contains(self, x, z, grow=0.0):
        return abs(x - self.cx) <= self.w / 2 + grow and abs(z - self.cz) <= self.l / 2 + grow

    def grown(self, d):
        return Rect(self.cx, self.cz, self.w + 2 * d, self.l + 2 * d, self.key)

    def corners(self):
        return [(self.cx + sx * self.w / 2, self.cz + sz * self.l / 2) for sx in (-1, 1) for sz in (-1, 1)]

    def overlaps(self, o):
        return abs(self.cx - o.cx) * 2 < self.w + o.w and abs(self.cz - o.cz) * 2 < self.l + o.l


class Level:
    """Collects one level's objects, its task records, its route (for the arrows, the checks and
    the time estimate) and its summary."""

    def __init__(self, mode, number):
        self.mode, self.n = mode, number
        self.prefix = "%s%d" % (mode["key"], number)
        self.objects = []
        self.tasks = []
        self.route = []        # (kind, point or Rect, label)
        self.fields = []       # Rect of each field area
        self.zones = []        # (x, z, label) of every zone the level drives to
        self.summary = []
        self.estimate = 0.0
        self.vehicle = "harvester" if number == 6 else "tractor"

    def id(self, suffix):
        return "%s-%s" % (self.prefix, suffix)

    def add(self, o):
        self.objects.append(o)
        return o

    def task(self, kind, life, msg, dest, helper=None, after=None, note=""):
        record = {"taskType": kind}
        if helper:
            record["taskHelper"] = ref(helper)
        record["taskDestination"] = ref(dest)
        record["taskMsg"] = msg
        record["taskMsgDelay"] = FIRST_MSG_DELAY if not self.tasks else MSG_DELAY
        record["taskLife"] = life
        if after:
            record["enableAfterLifeCompleted"] = ref(after)
        self.tasks.append(record)
        self.summary.append("%s (%d%s)" % (kind, life, ", " + note if note else ""))


# The wheels' dust on each kind of ground (sdk GroundSurface): dust factor and colour.
GROUND_DUST = {"soil": (1.0, (0.5, 0.4, 0.28, 0.7)), "grass": (0.1, (0.45, 0.5, 0.3, 0.5)),
               "gravel": (0.45, (0.62, 0.6, 0.55, 0.6))}


def ground_surface(work):
    dust, color = GROUND_DUST["grass" if work == "grass" else "soil"]
    return comp("GroundSurface", dust=dust, color=list(color))


def grain_stream(pos, task, rot=(180, 0, 0)):
    """The stream of grain from a spout while `task`'s grain pours (GrainStream)."""
    return prefabs.effect("GrainStream", None, pos, (0.93, 0.78, 0.35, 1), rot=rot, rate=90, lifetime=0.8,
                          speed=1.0, spread=8, size=0.1, gravity=9, active=True,
                          extra=[comp("GrainStream", tasks=[task])])


def field_objects(level, work, rect, crop_prefab, spacing, share):
    """A field: the area that lowers the tool (FieldAreaTrigger), the soil, the goal marker (the
    task's destination: a flat highlight exactly over the working rectangle) and the field objects.
    Returns the task's life and a description for the summary."""
    fid = level.id("field" + rect.key)
    area = rect.grown(FIELD_MARGIN)
    kids = [part("Soil", "Plane", "soil" if work != "grass" else "ground_grass", pos=(0, 0.01, 0),
                 scale=(rect.w + 4, 1, rect.l + 4)),
            part("Goal", "Plane", "zone_target", id=fid + "-goal", pos=(0, 0.05, 0), scale=(rect.w, 1, rect.l),
                 active=False),
            # What the tools have done, painted where they pass (the tools' FieldPainter).
            obj(name="Paint", pos=(0, 0.045, 0), comps=[
                comp("FieldPaint", size=[rect.w + 4, rect.l + 4], cellSize=0.5), comp("MeshFilter"),
                comp("MeshRenderer", materials=["field_paint"], castShadows=False)])]
    tool_width = TOOL_WIDTH["CombineHeader" if work == "harvest" else WORK_TOOL[work]]
    if work == "plow":
        strip = 4.0
        nx = max(1, int(round(rect.w / strip)))
        kids.append(obj(name="Strips", pos=(-rect.w / 2 + rect.w / nx / 2, 0, 0), comps=None, children=None))
        kids[-1]["grid"] = {"prefab": "plow_strip", "count": [nx, 1], "spacing": [rect.w / nx, 0],
                            "overrides": [{"scale": vec(rect.w / nx, 1, rect.l)}]}
        lanes_total = rect.w / tool_width
        steps_per_lane = rect.l / LANE_SPEED[level.vehicle] * 50
        life = int(round(share * lanes_total * steps_per_lane / 10.0)) * 10
        lanes = math.ceil(life / steps_per_lane)
        count_note = "%d strips" % nx
    else:
        s = spacing if work in ("water", "spray", "harvest") else 2.0
        nx, nz = int(rect.w // s), int(rect.l // s)
        ox, oz = -(nx - 1) * s / 2, -(nz - 1) * s / 2
        prefab = {"seed": "seed_patch", "grass": "grass_tuft"}.get(work, crop_prefab)
        grid = {"prefab": prefab, "count": [nx, nz], "spacing": [s, s]}
        if work in GROWTH:
            grid["overrides"] = [{"scale": [1, GROWTH[work], 1]}]
        g = obj(name="Plants" if prefab not in ("seed_patch",) else "Rows", pos=(ox, 0, oz))
        g["grid"] = grid
        kids.append(g)
        if work == "harvest":
            ss = 4.0
            mx, mz = int(rect.w // ss), int(rect.l // ss)
            st = obj(name="Stubble", pos=(-(mx - 1) * ss / 2, 0, -(mz - 1) * ss / 2))
            st["grid"] = {"prefab": "stubble_patch", "count": [mx, mz], "spacing": [ss, ss]}
            kids.insert(1, st)
        count = nx * nz
        life = int(round(share * count))
        per_lane = max(1, int(tool_width // s)) * nz
        lanes = math.ceil(life / per_lane)
        count_note = "of %d" % count
    level.add(obj(id=fid, name="Field" + rect.key, pos=(rect.cx, 0, rect.cz),
                  comps=[comp("BoxCollider", isTrigger=True, size=[area.w, 4, area.l], center=[0, 2, 0]),
                         comp("FieldAreaTrigger"), ground_surface(work)], children=kids))
    lane_length = max(rect.w, rect.l)
    t = FIELD_CALIBRATION * (lanes * (lane_length + 6) / LANE_SPEED[level.vehicle]
                             + (lanes - 1) * TURN_TIME[level.vehicle]) + 1.5
    return life, fid + "-goal", t, "%s, %dx%d m, %d lanes" % (count_note, rect.w, rect.l, lanes)


def arrow_group(name, points, target, group_id):
    """Guide arrows along the way to `target` and a big marker over it."""
    kids = [inst("arrow_marker", pos=(target[0], 0, target[1]))]
    if points:
        x0, z0 = points
        dx, dz = target[0] - x0, target[1] - z0
        if math.hypot(dx, dz) > 25:
            yaw = yaw_towards(dx, dz)
            for f in (0.3, 0.6):
                kids.append(inst("arrow", pos=(x0 + dx * f, 0, z0 + dz * f), rot=(0, yaw, 0)))
    return obj(id=group_id, name=name, active=False, children=kids)


# ---------------------------------------------------------------------------------------------
# Levels

def build_level(mode, number):
    data = LEVELS[number]
    xf = mode["xf"]
    lv = Level(mode, number)
    tool = data["tool"]
    sx, sz, syaw = data["start"]
    start = xf.p(sx, sz)
    start_yaw = xf.yaw(syaw)
    lv.add(obj(id=lv.id("start"), name="Start", pos=(start[0], 0, start[1]), rot=(0, start_yaw, 0)))
    veh = lv.vehicle
    here = start
    first_goal = None
    work_goal = None       # the first field (or the harvester meeting point)
    park_goal = None
    warehouse_goal = None
    before_park = None
    share = WORK_SHARE[number]
    total = 0.0
    crop = mode["crop_name"]

    def leg(to, label, field_key=None):
        nonlocal here, total
        d = math.hypot(to[0] - here[0], to[1] - here[1])
        total += d / DRIVE_SPEED[veh] + LEG_OVERHEAD
        lv.route.append((here, to, field_key, label))
        here = to

    for step in data["steps"]:
        kind = step[0]
        total += FIRST_MSG_DELAY if not lv.tasks else MSG_DELAY
        if kind == "attach":
            spot = xf.p(*SPOTS[step[1]])
            prop = lv.id("toolProp")
            lv.add(inst(TOOL_MODELS[tool], id=prop, name="ToolProp", pos=(spot[0], 0, spot[1]),
                        rot=(0, xf.yaw(0), 0)))
            zid = lv.id("attachZone")
            lv.add(zone_box(zid, "AttachZone", spot, xf.yaw(0), (6, 3, 6), [comp("ToolJoinerHelper", joiner=[
                {"tagToDetect": "Player", "actionComplete": action(
                    tools_call("EnableTool", True), call(prop, "setActive", False), tools_call("UpdateLife"))}])],
                marker=(6, 6)))
            lv.zones.append((spot[0], spot[1], "attach"))
            leg(spot, "to the %s" % TOOL_NAMES[tool])
            lv.task("AttachingTool", 1, "Drive to the %s in front of the shed and attach it." % TOOL_NAMES[tool],
                    zid)
            first_goal = first_goal or spot
        elif kind in WORK_TASK:
            key, bx, bz = step[1], step[2], step[3]
            w, l = mode["sizes"][(number, key)]
            c = xf.p(bx, bz)
            w, l = xf.size(w, l)
            rect = Rect(c[0], c[1], w, l, key)
            lv.fields.append(rect.grown(FIELD_MARGIN))
            life, goal, t, note = field_objects(lv, kind, rect, mode["crop"], mode["spacing"], share)
            # Into the field at its nearest corner, the sweep, and out.
            near = min(rect.corners(), key=lambda p: math.hypot(p[0] - here[0], p[1] - here[1]))
            leg(near, "to field " + key, field_key=rect.key)
            total += t
            lv.route.append((near, rect, rect.key, "sweep " + key))
            here = (rect.cx, rect.cz)
            msg = {
                "plow": "Plough the field: drive over it with the plough lowered, faster than 5 km/h.",
                "seed": "Sow the field: drive along the rows with the seeder, faster than 6.5 km/h.",
                "water": "Water the young %s: drive along the rows with the water tank." % crop,
                "spray": "Spray the %s so it grows strong: drive along the rows." % crop,
                "grass": "Cut the grass of the meadow: drive over it with the mower.",
                "harvest": "Harvest the %s: drive the combine through the field, faster than 9 km/h." % crop,
            }[kind]
            lv.task(WORK_TASK[kind], life, msg, goal, note=note)
            first_goal = first_goal or (rect.cx, rect.cz)
            work_goal = work_goal or (rect.cx, rect.cz)
        elif kind == "detach":
            spot = xf.p(*SPOTS[step[1]])
            drop = lv.id("dropProp")
            lv.add(inst(TOOL_MODELS[tool], id=drop, name="DroppedTool", active=False, pos=(spot[0], 0, spot[1]),
                        rot=(0, xf.yaw(0), 0)))
            zid = lv.id("detachZone")
            lv.add(zone_box(zid, "DetachZone", spot, xf.yaw(0), (6, 3, 6), [comp("ToolJoinerHelper", joiner=[
                {"tagToDetect": "Player", "actionComplete": action(
                    tools_call("EnableTool", False), call(drop, "setActive", True), tools_call("UpdateLife"))}])],
                marker=(6, 6)))
            lv.zones.append((spot[0], spot[1], "detach"))
            leg(spot, "to the shed")
            lv.task("DeAttachingTool", 1, "Take the %s back to the shed and detach it." % TOOL_NAMES[tool], zid)
        elif kind == "park":
            bay = xf.p(*BAYS[step[1]])
            zid = lv.id("parkZone")
            lv.add(zone_box(zid, "ParkZone", bay, xf.yaw(0), (3.2, 3, 4.5), [
                comp("ToolJoinerHelper", joiner=[{"tagToDetect": "Player",
                                                  "actionComplete": action(tools_call("UpdateLife"))}]),
                comp("TriggerAnimation")], marker=(5, 8)))
            lv.zones.append((bay[0], bay[1], "park"))
            before_park = here
            leg(bay, "to the parking bay")
            park_goal = bay
            lv.task("Parking", 1, "Park the %s in the highlighted bay." % veh, zid)
        elif kind == "grain_h":
            # The trolley waits beside the road; the combine stops on its right, pipe side over it.
            px, pz, pyaw = step[1]
            p = xf.p(px, pz)
            yaw = xf.yaw(pyaw)
            heap = lv.id("trolleyHeap")
            lv.add(inst("trolley_model", id=lv.id("trolley"), name="Trolley", pos=(p[0], 0, p[1]),
                        rot=(0, yaw, 0)))
            hx, hz = rotate(yaw, 0, -3.0)
            lv.add(obj(id=heap, name="GrainHeap", active=False, pos=(p[0] + hx, 1.25, p[1] + hz), rot=(0, yaw, 0),
                       scale=(2.2, 0.01, 3.6), comps=[
                           comp("MeshFilter", shape="Cube"), comp("MeshRenderer", materials=["grain"]),
                           comp("AutoScallingCrop", objectToScale=ref(heap), fillImagesForValues=ref("fillBarFill"))]))
            ox, oz = rotate(yaw, 4.6, -3.0)
            station = (p[0] + ox, p[1] + oz)
            ax, az = rotate(yaw, 4.6, -26)
            approach = (p[0] + ax, p[1] + az)
            sid = lv.id("grainStation")
            lv.add(obj(id=sid, name="GrainStation", active=False, pos=(station[0], 0, station[1]), rot=(0, yaw, 0),
                       children=[
                           part("Marker", "Plane", "zone_stop", pos=(0, 0.06, 0), scale=(5, 1, 9)),
                           # Touched by the combine's front once it stands beside the trolley.
                           zone_box(None, "Stop", (0, 3.5), 0, (4.5, 4, 1), [comp("TrollyStoper", tagToDetect="Player")],
                                    active=True),
                           zone_box(lv.id("pour"), "Pour", (0, 0), 0, (6, 4, 14), [
                               comp("GrainManager", tagToDetect="Player",
                                    autoScallingGrain=ref(heap, "AutoScallingCrop"))], active=True)]
                       + grain_bursts(lv, "pour", (0, 0), (6, 4, 14))))
            hid = lv.id("grainApproach")
            lv.add(inst("arrow", id=hid, name="GrainApproach", active=False, pos=(approach[0], 0, approach[1]),
                        rot=(0, yaw, 0)))
            lv.zones.append((station[0], station[1], "grain"))
            leg(approach, "to the trolley")
            leg(station, "beside the trolley")
            total += 150 / 50.0 + 2
            lv.task("Graining", 150, "Pour the grain into the trolley: stop beside it on its right.", sid,
                    helper=hid)
        elif kind == "attach_trolley":
            px, pz, pyaw = step[1]
            p = xf.p(px, pz)
            yaw = xf.yaw(pyaw)
            prop = lv.id("trolleyProp")
            lv.add(inst("trolley_model", id=prop, name="TrolleyProp", pos=(p[0], 0, p[1]), rot=(0, yaw, 0)))
            zx, zz = rotate(yaw, 0, 8)
            spot = (p[0] + zx, p[1] + zz)
            zid = lv.id("hitchZone")
            lv.add(zone_box(zid, "HitchZone", spot, yaw, (6, 3, 8), [comp("ToolJoinerHelper", joiner=[
                {"tagToDetect": "Player", "actionComplete": action(
                    tools_call("EnableTool", True), call(prop, "setActive", False), tools_call("UpdateLife"))}])],
                marker=(6, 8)))
            lv.zones.append((spot[0], spot[1], "hitch"))
            leg(spot, "to the trolley")
            lv.task("AttachTrolly", 1, "Drive to the trolley by the shed and hitch it.", zid)
            first_goal = first_goal or spot
        elif kind == "to_harvester":
            px, pz, pyaw = step[1]
            p = xf.p(px, pz)
            yaw = xf.yaw(pyaw)
            hp = lv.id("harvesterProp")
            lv.add(obj(name="HarvestedField", pos=(p[0], 0, p[1]), children=[
                part("Stubble", "Plane", "soil_stubble", pos=(0, 0.01, -2), scale=(36, 1, 30) if not xf.swaps
                     else (30, 1, 36))]))
            lv.add(inst("combine_prop", id=hp, name="Harvester", pos=(p[0], 0, p[1]), rot=(0, yaw, 0)))
            # The meeting point: the trolley under the pipe on the combine's left.
            mx, mz = rotate(yaw, -4.8, 5.0)
            meet = (p[0] + mx, p[1] + mz)
            ax, az = rotate(yaw, -4.8, -22)
            approach = (p[0] + ax, p[1] + az)
            hid = lv.id("harvesterApproach")
            lv.add(inst("arrow", id=hid, name="HarvesterApproach", active=False, pos=(approach[0], 0, approach[1]),
                        rot=(0, yaw, 0)))
            zid = lv.id("meetZone")
            lv.add(zone_box(zid, "MeetZone", meet, yaw, (4, 3, 8), [comp("ToolJoinerHelper", joiner=[
                {"tagToDetect": "Trolly", "actionComplete": action(tools_call("UpdateLife"))}])],
                marker=(5, 9, "zone_stop")))
            # Graining: the stop holds the tractor while the pipe fills the trolley.
            sid = lv.id("grainStation")
            pour = lv.id("pour")
            lv.add(obj(id=sid, name="GrainStation", active=False, pos=(meet[0], 0, meet[1]), rot=(0, yaw, 0),
                       children=[
                           zone_box(None, "Stop", (0, 0), 0, (4, 3, 10), [comp(
                               "TrollyStoper", onEnter=action(
                                   call(pour, "GetAutoScale", component="GrainManager"),
                                   call(pour, "SetAutoScalingReverse", False, component="GrainManager")))],
                               active=True),
                           zone_box(pour, "Pour", (0, -1), 0, (5, 4, 16), [comp("GrainManager")], active=True),
                           # Under the parked combine's spout (its pipe reaches over the meeting point).
                           grain_stream((1.35, 3.2, -6.2), "Graining")]
                       + grain_bursts(lv, "pour", (0, -1), (5, 4, 16))))
            lv.zones.append((meet[0], meet[1], "meet"))
            leg(approach, "to the harvester's approach")
            leg(meet, "under the harvester's pipe")
            work_goal = work_goal or meet
            lv.task("Trolly_to_Harvester", 1, "Bring the trolley to the harvester: drive along its left side.",
                    zid, helper=hid)
        elif kind == "grain_t":
            total += 150 / 50.0 + 2
            lv.task("Graining", 150, "Wait under the pipe while the harvester fills the trolley.",
                    lv.id("grainStation"))
        elif kind == "to_warehouse":
            wp = xf.p(*WAREHOUSE["pos"])
            wyaw = xf.yaw(WAREHOUSE["yaw"])
            sx_, sz_ = rotate(wyaw, 0, 21)
            stop = (wp[0] + sx_, wp[1] + sz_)
            ax, az = rotate(wyaw, 0, 46)
            approach = (wp[0] + ax, wp[1] + az)
            back = (wyaw + 180) % 360
            hid = lv.id("warehouseApproach")
            lv.add(inst("arrow", id=hid, name="WarehouseApproach", active=False, pos=(approach[0], 0, approach[1]),
                        rot=(0, back, 0)))
            sid = lv.id("unloadStation")
            pour = lv.id("unload")
            lv.add(obj(id=sid, name="UnloadStation", active=False, pos=(stop[0], 0, stop[1]), rot=(0, back, 0),
                       children=[
                           part("Marker", "Plane", "zone_stop", pos=(0, 0.06, 0), scale=(5, 1, 10)),
                           zone_box(None, "Stop", (0, 0), 0, (4, 3, 10), [comp(
                               "TrollyStoper", onEnter=action(
                                   call(pour, "SetAutoScalingReverse", True, component="GrainManager")))],
                               active=True),
                           # Starts a metre before the stop line: it knows the load when the stop
                           # holds the tractor, and counts on while the trolley stands still.
                           zone_box(pour, "Unload", (0, -0.5), 0, (5, 4, 11), [comp("GrainManager")], active=True),
                           # Out of the back of the trolley, which stands behind the stop.
                           grain_stream((0, 1.2, -7.6), "Trolly_to_WareHouse", rot=(150, 0, 0))]
                       + grain_bursts(lv, "unload", (0, -0.5), (5, 4, 11))))
            lv.zones.append((stop[0], stop[1], "unload"))
            leg(approach, "to the warehouse road")
            leg(stop, "to the warehouse")
            # As long as the filling: at 50 steps a second the heap is empty before the task ends.
            total += UNLOAD_LIFE / 50.0 + 2
            warehouse_goal = stop
            lv.task("Trolly_to_WareHouse", UNLOAD_LIFE, "Take the grain to the warehouse and unload it at the door.", sid,
                    helper=hid)
        else:
            raise ValueError(kind)

    # Guide arrows: to the first goal, to the work, to the warehouse, to the parking bay.
    groups = [
        arrow_group("ToolsArrows", start, first_goal, lv.id("toolsArrows")),
        arrow_group("LevelArrows", first_goal if first_goal != work_goal else start, work_goal or first_goal,
                    lv.id("levelArrows")),
        arrow_group("ParkingArrows", before_park, park_goal, lv.id("parkingArrows")),
        arrow_group("WareHouseArrows", work_goal, warehouse_goal or xf.p(*WAREHOUSE["pos"]), lv.id("wareHouseArrows")),
    ]
    lv.add(obj(id=lv.id("arrows"), name="Arrows", comps=[comp(
        "ArrowsHandler", toolsArows=ref(lv.id("toolsArrows")), levelArrows=ref(lv.id("levelArrows")),
        parkingArrows=ref(lv.id("parkingArrows")), wareHouseArrows=ref(lv.id("wareHouseArrows")))],
        children=groups))
    # Coins on the way to the first goal, where no field is.
    coins = []
    for f in (0.3, 0.55, 0.8):
        x = start[0] + (first_goal[0] - start[0]) * f
        z = start[1] + (first_goal[1] - start[1]) * f
        if not any(r.contains(x, z, 2) for r in lv.fields):
            coins.append(inst("checkpoint", pos=(x, 0, z)))
    if coins:
        lv.add(obj(name="CheckPoints", children=coins))

    lv.estimate = total
    factor = TIME_FACTOR[number]
    lv.limit = int(math.ceil(factor * total / 10.0)) * 10
    return lv


def finish_level(lv, base_time):
    """The level's parent (with the clock setter first) and its LevelsStruct record."""
    clock = obj(name="Clock", comps=[comp("CutScenHandler", Delay=0.5, onCutSceneStart=event(
        call("gamePlay", "SetLevelTime", lv.limit, component="GamePlayHandler")))])
    parent = obj(id=lv.prefix, name="Level%d" % lv.n, active=False,
                 comment="%s level %d: %s. Time limit %d s (a good run takes about %d s)." % (
                     lv.mode["name"], lv.n, ", ".join(lv.summary), lv.limit, lv.estimate),
                 children=[clock] + lv.objects)
    record = {"levelParent": ref(lv.prefix), "playerPos": ref(lv.id("start")),
              "playerType": "Harvstor" if lv.n == 6 else "Tractor", "toolsType": LEVELS[lv.n]["tool"],
              "tasks": lv.tasks}
    return parent, record


# ---------------------------------------------------------------------------------------------
# The farm of a mode

def mode_scenery(mode):
    xf = mode["xf"]
    kids = []

    def place(prefab, bx, bz, byaw=0, **kw):
        x, z = xf.p(bx, bz)
        kids.append(inst(prefab, pos=(x, 0, z), rot=(0, xf.yaw(byaw), 0), **kw))

    rx, rz = xf.size(270, 8)
    c = xf.p(0, ROAD_Z)
    kids.append(part("Road", "Cube", "road", pos=(c[0], 0.01, c[1]), scale=(rx, 0.02, rz)))
    yard = xf.p(-10, -36)
    ys = xf.size(150, 36)
    kids.append(part("Yard", "Cube", "gravel", pos=(yard[0], 0.005, yard[1]), scale=(ys[0], 0.01, ys[1])))
    dust, color = GROUND_DUST["gravel"]
    kids.append(obj(name="YardGround", pos=(yard[0], 0, yard[1]), comps=[
        comp("BoxCollider", isTrigger=True, size=[ys[0], 2, ys[1]], center=[0, 1, 0]),
        comp("GroundSurface", dust=dust, color=list(color))]))
    place("house", *HOUSE["pos"])
    place("shed", *SHED["pos"])
    place("warehouse", *WAREHOUSE["pos"])
    # Signs that turn to the camera, beside the shed and the warehouse.
    for b in (SHED, WAREHOUSE):
        bx, bz = b["pos"]
        place("sign", bx + 18, bz + 4)
    for b in BAYS:
        place("parking_bay", *b)
    for b in BALES:
        place("hay_bale", *b, byaw=30)
    for s in SCARECROWS:
        place("scarecrow", *s)
    trees = []
    for t in range(-140, 141, 20):
        trees.append((t, 152))
    for t in range(-60, 141, 20):
        trees.append((-142, t))
        trees.append((142, t))
    for t in trees:
        place("tree", *t)
    # Camera zones: the view draws back while driving up to the warehouse and the parking lot.
    for i, (bx, bz, w, l) in enumerate([(50, -22, 14, 4), (-90, -20, 30, 4)]):
        x, z = xf.p(bx, bz)
        sx, sz = xf.size(w, l)
        kids.append(obj(name="CameraZone%d" % (i + 1), pos=(x, 0, z), comps=[
            comp("BoxCollider", isTrigger=True, size=[sx, 4, sz], center=[0, 2, 0]),
            comp("VehicleCameraTriggerEffect")]))
    return kids


def solids(mode):
    """Footprints (Rect) of everything solid on a mode's farm, for the route checks."""
    xf = mode["xf"]
    out = []
    for b, label in ((HOUSE, "house"), (SHED, "shed"), (WAREHOUSE, "warehouse")):
        x, z = xf.p(*b["pos"])
        w, l = xf.size(*b["size"])
        out.append(Rect(x, z, w, l, label))
    for p in BALES + SCARECROWS:
        x, z = xf.p(*p)
        out.append(Rect(x, z, 2, 2, "bale"))
    return out


def check_level(lv, mode):
    """Straight routes between the level's goals stay clear of solid things, and of field areas
    other than the one driven to or from; zones stand outside every field area."""
    problems = []
    hw = 2.5 if lv.vehicle == "harvester" else 1.8
    solid = solids(mode)
    for i, a in enumerate(lv.fields):
        for b in lv.fields[i + 1:]:
            if a.overlaps(b):
                problems.append("fields %s and %s overlap" % (a.key, b.key))
        for s in solid:
            if a.overlaps(s.grown(1)):
                problems.append("field %s overlaps the %s" % (a.key, s.key))
    for x, z, label in lv.zones:
        for f in lv.fields:
            if f.contains(x, z, 4):
                problems.append("%s zone inside field %s" % (label, f.key))
    previous_field = None
    for frm, to, field_key, label in lv.route:
        if isinstance(to, Rect):  # a sweep: the next leg may start anywhere in this field
            previous_field = to
            continue
        allowed = {field_key}
        starts = [frm]
        if previous_field is not None:
            allowed.add(previous_field.key)
            starts = previous_field.corners() + [frm]
        previous_field = None
        hits = set()
        for p0 in starts:
            n = max(2, int(math.hypot(to[0] - p0[0], to[1] - p0[1])))
            for k in range(n + 1):
                x = p0[0] + (to[0] - p0[0]) * k / n
                z = p0[1] + (to[1] - p0[1]) * k / n
                hits.update("the " + s.key for s in solid if s.contains(x, z, hw))
                hits.update("field " + f.key for f in lv.fields if f.key not in allowed and f.contains(x, z, hw))
        problems.extend("route %s crosses %s" % (label, h) for h in hits)
    return sorted(set(problems))


def build_mode(mode):
    """The mode parent, its GameModes record and the levels' summaries."""
    levels = [build_level(mode, n) for n in range(1, 8)]
    return levels


def assemble_mode(mode, levels, base_time):
    parents, records = [], [{}]
    for lv in levels:
        p, r = finish_level(lv, base_time)
        parents.append(p)
        records.append(r)
    ox, oz = mode["origin"]
    mode_obj = obj(id=mode["key"], name=mode["name"] + "Farm", active=False, pos=(ox, 0, oz),
                   comment="%s mode: the farm, then levels 1 to 7 (only the chosen one is kept)." % mode["name"],
                   children=[obj(name="Farm", children=mode_scenery(mode))] + parents)
    return mode_obj, {"modeParent": ref(mode["key"]), "gameLevels": records}


def combine_prop():
    """A parked combine harvester (scenery of the trolley level)."""
    return obj(id="root", name="CombineProp", comps=[prefabs.level_of_detail()], children=[
        inst("harvester_body", id="body", name="Body"), prefabs.far_model("harvester_lime"),
        obj(name="Header", pos=(0, 0, 3.6), children=prefabs.model_parts("combine_header"))])


PREFABS = {"combine_prop": combine_prop}
