"""Far versions of the vehicles: one mesh of a few hundred triangles per model, drawn instead of
the detailed parts when the vehicle is far from the camera (the game's LevelOfDetail).

The shapes follow the same parameter tables as vehicles.py (so a far tractor has the size,
paint and wheel places of its near one), with plain boxes, twelve-sided wheels and none of the
small parts (lights, steps, linkage, steering wheel, beacon).
"""

import math

from glb import Mesh, Node, shade
import palette as P
import scenery
import vehicles


def _wheel(m, center, diameter, width, rim):
    # A twelve-sided tyre whose ends are the rim's colour.
    m.cylinder(center, diameter / 2, width, P.TYRE, axis="x", segments=12, cap_color=rim)


def tractor_low(name, p):
    paint, trim = p["paint"], p["trim"]
    rim = P.RIM if trim == P.WHITE else trim
    rd, rw, rz, rx = p["rear"]
    fd, fw, fz, fx = p["front"]
    bw, bh, bl, slope = p["bonnet"]
    cw, ch, cd, style = p["cab"]
    axle = max(rd, fd) / 2
    m = Mesh()
    m.box((0, axle * 0.9, (rz + fz) / 2 - 0.2), (0.9, 0.45, fz - rz + 1.4), P.DARK)
    bz = fz - bl / 2 + 0.5
    by = axle + 0.2 + bh / 2
    m.prism([(-bw / 2, -bh / 2), (bw / 2, -bh / 2), (bw / 2, bh / 2), (-bw / 2, bh / 2)], "z", (0, by, bz), bl, paint,
            end_scale=1.0 - slope, shift=(0, -slope * bh * 0.4))
    cz = rz + 0.1
    cy = axle + 0.45
    m.box((0, cy - 0.12, cz), (cw + 0.1, 0.25, cd + 0.1), P.DARK)
    m.box((0, cy + ch / 2, cz), (cw, ch, cd), P.GLASS if style == "glass" else P.DARK)
    m.box((0, cy + ch + 0.07, cz), (cw + 0.2, 0.16, cd + 0.25), paint)
    for sx in (-1, 1):
        m.box((sx * rx, rd / 2 + axle + 0.1, rz), (rw + 0.16, 0.12, rd * 0.9), paint)
    if p["exhaust"] == "stack":
        m.box((bw * 0.3, by + bh / 2 + 0.5, fz - 0.1), (0.12, 1.0, 0.12), P.DARK)
    if p["weights"]:
        m.box((0, axle * 0.9, bz + bl / 2 + 0.3), (bw * 0.9, 0.5, 0.5), P.DARK)
    for sx in (-1, 1):
        _wheel(m, (sx * rx, rd / 2, rz), rd, rw, rim)
        _wheel(m, (sx * fx, fd / 2, fz), fd, fw, rim)
    return Node(name, None, children=[Node("Body", m)])


def harvester_low(name, p):
    paint = p["paint"]
    m = Mesh()
    m.cbox((0, 2.1, -0.6), (3.0, 2.4, 5.6), 0.25, paint, axis="z")
    m.box((0, 1.0, -0.6), (2.6, 0.5, 5.0), P.DARK)
    m.prism([(-1.4, -0.4), (1.4, -0.4), (1.4, 0.4), (-1.4, 0.4)], "z", (0, 3.0, -3.7), 0.8, paint, end_scale=0.6)
    m.box((0, 3.75, -1.3), (2.7, 0.9, 3.0), shade(paint, 0.92))
    m.box((-1.75, 3.9, -1.2), (3.6, 0.3, 0.3), P.STEEL)
    m.box((0, 3.3, 1.6), (2.4, 0.15, 2.0), P.DARK)
    m.box((0, 3.35 + 1.35 / 2, 1.6), (2.0, 1.35, 1.8), P.GLASS)
    m.box((0, 3.35 + 1.35 + 0.07, 1.6), (2.2, 0.16, 2.05), paint)
    m.box((0, 1.3, -3.5), (1.6, 0.6, 0.4), P.DARK)
    for sx in (-1, 1):
        _wheel(m, (sx * 1.75, 0.95, 1.4), 1.9, 0.7, P.RIM)
        _wheel(m, (sx * 1.5, 0.6, -3.0), 1.2, 0.5, P.RIM)
    return Node(name, None, children=[Node("Body", m)])


def low_detail():
    """The far model of every vehicle, by file name: <vehicle>_low."""
    models = {}
    for name, p in vehicles.TRACTORS.items():
        models[name + "_low"] = tractor_low(name + "_low", p)
    for name, p in vehicles.HARVESTERS.items():
        models[name + "_low"] = harvester_low(name + "_low", p)
    return models


# ---------------------------------------------------------------------------------------------
# Far versions of the crops: <model>_far, a few dozen triangles where the near model has hundreds.
# The game's model library pairs X.glb with X_far.glb, and the renderer draws the far one for
# plants far from the camera and for their shadows. Same heights, colours and footprint as the
# near models of scenery.py; stalks become three-sided, small parts go.

def _shell(m, sides, r0, r1, y0, y1, color, top=None, turn=0.0):
    """The sides of a tapered upright prism (no bottom), with a top face when `top` is a colour."""
    ring = lambda r, y: [(r * math.cos(math.radians(turn + 360.0 * k / sides)), y,
                          r * math.sin(math.radians(turn + 360.0 * k / sides))) for k in range(sides)]
    low, high = ring(r0, y0), ring(r1, y1)
    for k in range(sides):
        j = (k + 1) % sides
        m.face([low[k], high[k], high[j], low[j]], color)
    if top:
        m.face(list(reversed(high)), top)


def _card(m, points, color, back=None):
    """A flat polygon seen from both sides."""
    m.face(points, color)
    m.face(list(reversed(points)), back or color)


def _leaf(m, base, length, width, lean, color, angle):
    """The near model's leaf blade (scenery._blade) as one triangle seen from both sides."""
    scenery._place(m, angle, base)
    _card(m, [(0, 0, -width / 2), (0, 0, width / 2), (lean, length, 0)], color)
    m.transform = None


def wheat_far(stage):
    m = Mesh()
    height = {"seedling": 0.5, "grown": 1.6, "ripe": 1.8}[stage]
    green = stage != "ripe"
    stalk = P.WHEAT_GREEN if green else P.WHEAT
    if stage == "seedling":
        _shell(m, 3, 0.3, 0.08, 0, height, stalk)
    else:
        ear = shade(P.WHEAT, 1.05) if not green else shade(P.WHEAT_GREEN, 1.15)
        _shell(m, 3, 0.3, 0.2, 0, height * 0.85, shade(stalk, 0.9), turn=30)
        _shell(m, 3, 0.34, 0.3, height * 0.85, height + 0.3, ear, top=ear, turn=90)
    return Node("Wheat", None, children=[Node("Plant", m)])


def corn_far(stage):
    m = Mesh()
    height = {"seedling": 0.6, "grown": 2.2, "ripe": 2.5}[stage]
    stalk = P.CORN_LEAF if stage != "ripe" else shade(P.CORN_LEAF, 1.1)
    _shell(m, 3, 0.07, 0.05, 0, height, stalk, top=stalk)
    for k in range(3 if stage != "seedling" else 2):
        y = height * (0.2 + 0.25 * k)
        _leaf(m, (0, y, 0), height * 0.35, 0.2, 0.45, shade(P.CORN_LEAF, 0.85 + 0.06 * (k % 2)), k * 137)
    if stage != "seedling":
        cob = P.CORN_COB if stage == "ripe" else shade(P.CORN_LEAF, 1.25)
        _shell(m, 3, 0.08, 0.04, height * 0.45, height * 0.65, cob)
    return Node("Corn", None, children=[Node("Plant", m)])


def sunflower_far(stage):
    m = Mesh()
    height = {"seedling": 0.5, "grown": 2.0, "ripe": 2.2}[stage]
    _shell(m, 3, 0.06, 0.05, 0, height, P.CORN_LEAF)
    for k in range(2):
        _leaf(m, (0, height * (0.25 + 0.3 * k), 0), 0.5, 0.3, 0.35, P.LEAVES, k * 150)
    if stage != "seedling":
        # The head faces forward: twelve petal points round the dark disc, seen from both sides,
        # made of four triangles turned by a twelfth of a turn each (the points of a star).
        r = 0.35 if stage == "ripe" else 0.22
        cy = height + 0.05
        petal = P.SUN_PETAL if stage == "ripe" else shade(P.SUN_PETAL, 0.85)
        at = lambda radius, a, z: (radius * math.cos(a), cy + radius * math.sin(a), z)
        for k in range(4):
            a = 2 * math.pi * k / 12
            _card(m, [at(r * 1.25, a + 2 * math.pi * (2 - j) / 3, 0.06) for j in range(3)], petal)
        disc = [at(r * 0.6, 2 * math.pi * (k + 0.5) / 6, 0.0) for k in range(6)]
        m.face([(x, y, 0.13) for x, y, _ in disc], P.SUN_SEEDS)
        m.face([(x, y, 0.03) for x, y, _ in reversed(disc)], P.SUN_SEEDS)
    return Node("SunFlower", None, children=[Node("Plant", m)])


def tree_far():
    """The broadleaf tree of scenery.py with a three-sided trunk and coarser crowns (the pine is
    light enough as it is)."""
    m = Mesh()
    _shell(m, 3, 0.25, 0.18, 0, 2.8, P.BARK)
    m.sphere((0, 3.9, 0), 1.7, P.LEAVES, rings=3, segments=6, squash=0.9)
    m.sphere((0.9, 3.3, 0.5), 1.0, shade(P.LEAVES, 0.9), rings=2, segments=4)
    return Node("Tree", None, children=[Node("Tree", m)])


def far_crops():
    """The far model of every crop stage and of the broadleaf tree, by file name: <model>_far. (The
    stubble is light enough as it is.)"""
    models = {"tree_far": tree_far()}
    for stage in scenery.CROP_STAGES:
        models["wheat_%s_far" % stage] = wheat_far(stage)
        models["corn_%s_far" % stage] = corn_far(stage)
        models["sunflower_%s_far" % stage] = sunflower_far(stage)
    return models
