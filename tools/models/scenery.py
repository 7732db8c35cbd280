"""Crops at their growth stages, what is left after the tools, buildings, trees and guides."""

import math

from glb import Mesh, Node, rot_y, shade
import palette as P


def _place(m, angle, offset):
    m.transform = lambda p, a=angle, o=offset: tuple(x + y for x, y in zip(rot_y(p, a), o))


def _blade(m, base, height, width, lean, color, angle):
    """A leaf or grass blade: a thin wedge leaning out, pointed at its tip."""
    _place(m, angle, base)
    m.prism([(-width / 2, -0.02), (width / 2, -0.02), (width / 2, 0.02), (-width / 2, 0.02)], "y",
            (0, height / 2, 0), height, color, end_scale=0.0, shift=(0, lean))
    m.transform = None


# Crops: a model per growth stage the farming code uses. Full size at scale 1; the scene scales a
# plant's height while it grows.
CROP_STAGES = ("seedling", "grown", "ripe")


def wheat(stage):
    m = Mesh()
    green = stage != "ripe"
    stalk = P.WHEAT_GREEN if green else P.WHEAT
    height = {"seedling": 0.5, "grown": 1.6, "ripe": 1.8}[stage]
    for k in range(7):
        a = k * 360 / 7 + 20
        r = 0.12 + 0.1 * (k % 3)
        base = (r * math.cos(math.radians(a)), 0, r * math.sin(math.radians(a)))
        h = height * (0.85 + 0.05 * (k % 4))
        _stalk(m, base[::2], 0.03, h, stalk)
        _place(m, a, base)
        if stage != "seedling":
            m.prism([(-0.05, -0.05), (0.05, -0.05), (0.05, 0.05), (-0.05, 0.05)], "y", (0, h + 0.18, 0), 0.36,
                    shade(P.WHEAT, 1.05) if not green else shade(P.WHEAT_GREEN, 1.15), end_scale=0.3)
        m.transform = None
        _blade(m, base, height * 0.5, 0.08, 0.2, shade(stalk, 0.9), a + 90)
    return Node("Wheat", None, children=[Node("Plant", m)])


def corn(stage):
    m = Mesh()
    height = {"seedling": 0.6, "grown": 2.2, "ripe": 2.5}[stage]
    stalk = P.CORN_LEAF if stage != "ripe" else shade(P.CORN_LEAF, 1.1)
    _stalk(m, (0, 0), 0.07, height, stalk)
    for k in range(6 if stage != "seedling" else 3):
        y = height * (0.15 + 0.13 * k)
        _blade(m, (0, y, 0), height * 0.35, 0.16, 0.45, shade(P.CORN_LEAF, 0.85 + 0.06 * (k % 2)), k * 137)
    if stage != "seedling":
        m.box((0, height + 0.1, 0), (0.04, 0.3, 0.04), P.STRAW)  # tassel
        cob = P.CORN_COB if stage == "ripe" else shade(P.CORN_LEAF, 1.25)
        m.transform = lambda p: rot_y((p[0], p[1], p[2]), 30)
        m.prism([(-0.07, -0.07), (0.07, -0.07), (0.07, 0.07), (-0.07, 0.07)], "y", (0.12, height * 0.55, 0), 0.4,
                cob, end_scale=0.5)
        m.transform = None
    return Node("Corn", None, children=[Node("Plant", m)])


def sunflower(stage):
    m = Mesh()
    height = {"seedling": 0.5, "grown": 2.0, "ripe": 2.2}[stage]
    _stalk(m, (0, 0), 0.06, height, P.CORN_LEAF)
    for k in range(4):
        _blade(m, (0, height * (0.2 + 0.15 * k), 0), 0.5, 0.3, 0.35, P.LEAVES, k * 100)
    if stage != "seedling":
        # The head faces forward and a little down; petals round a dark disc.
        r = 0.35 if stage == "ripe" else 0.22
        cy = height + 0.05
        m.cylinder((0, cy, 0.08), r * 0.6, 0.1, P.SUN_SEEDS, axis="z", segments=8)
        for k in range(12):
            a = 2 * math.pi * k / 12
            c = (r * math.cos(a), cy + r * math.sin(a), 0.06)
            m.transform = lambda p, a=a, c=c: (c[0] + p[0] * math.cos(a) - p[1] * math.sin(a),
                                              c[1] + p[0] * math.sin(a) + p[1] * math.cos(a), c[2] + p[2])
            # A petal is a thin leaf seen from the front and the back; its edges are too thin to see.
            w, h = r * 0.4, r * 0.18  # a little wider than the box it was, whose edges showed
            petal = [(-w, -h, 0.045), (w, -h, 0.045), (w, h, 0.045), (-w, h, 0.045)]
            color = P.SUN_PETAL if stage == "ripe" else shade(P.SUN_PETAL, 0.85)
            m.face(list(reversed(petal)), color)
            m.face([(x, y, 0.075) for x, y, _ in petal], color)
            m.transform = None
    return Node("SunFlower", None, children=[Node("Plant", m)])


def grass_tuft():
    m = Mesh()
    for k in range(9):
        a = k * 40
        r = 0.1 + 0.15 * (k % 3)
        _blade(m, (r * math.cos(math.radians(a)), 0, r * math.sin(math.radians(a))), 0.6 + 0.1 * (k % 3), 0.12, 0.25,
               shade(P.GRASS, 0.85 + 0.08 * (k % 3)), a)
    return Node("Grass", None, children=[Node("Plant", m)])


def _stalk(m, at, radius, height, color, tip=1.0):
    """A three-sided stalk standing on the ground, open at both ends (its top is a few pixels from
    the driving camera); its top is `tip` times as wide, a point at 0."""
    ring = lambda r, y: [(at[0] + r * math.cos(2 * math.pi * k / 3), y, at[1] + r * math.sin(2 * math.pi * k / 3))
                         for k in range(3)]
    low, high = ring(radius, 0), ring(radius * tip, height)
    for k in range(3):
        j = (k + 1) % 3
        if tip > 0:
            m.face([low[k], high[k], high[j], low[j]], color)
        else:
            m.face([low[k], high[k], low[j]], color)


def stubble():
    """Short cut stalks in rows on a patch 1 m square (the scene stretches it)."""
    m = Mesh()
    for i in range(4):
        for j in range(4):
            x, z = -0.375 + 0.25 * i + 0.04 * (j % 2), -0.375 + 0.25 * j
            _stalk(m, (x, z), 0.055, 0.14, P.STRAW, tip=0.0)
    m.face([(-0.5, 0.01, -0.06), (-0.5, 0.01, 0.06), (0.5, 0.01, 0.06), (0.5, 0.01, -0.06)], shade(P.STRAW, 0.85))
    return Node("Stubble", None, children=[Node("Patch", m)])


def cut_grass():
    """A windrow of cut grass lying on a 1 m patch."""
    m = Mesh()
    m.prism([(-0.5, -0.25), (0.5, -0.25), (0.5, 0.25), (-0.5, 0.25)], "y", (0, 0.06, 0), 0.12, P.GRASS_CUT,
            end_scale=0.6)
    return Node("CutGrass", None, children=[Node("Patch", m)])


def gable_building(name, w, h, d, wall, roof, door, windows=0, chimney=False):
    m = Mesh()
    m.box((0, h / 2, 0), (w, h, d), wall)
    m.box((0, 0.15, 0), (w + 0.1, 0.3, d + 0.1), shade(wall, 0.7))  # plinth
    rh = min(w, d) * 0.3
    # Roof: two slopes along X over the gable ends, with eaves.
    over = 0.6
    m.prism([(-0.1, -d / 2 - over), (-0.1, d / 2 + over), (rh, 0)], "x", (0, h, 0), w + 2 * over, roof,
            cap_color=shade(roof, 0.8))
    m.prism([(0, -d / 2), (0, d / 2), (rh - 0.2, 0)], "x", (0, h, 0), w + 0.02, wall)
    dw, dh = door
    m.box((0, dh / 2, d / 2 + 0.05), (dw, dh, 0.1), P.DOOR)
    m.box((0, dh + 0.12, d / 2 + 0.06), (dw + 0.3, 0.24, 0.12), P.WHITE)
    if dw > 4:  # barn doors: a white cross on each leaf
        for sx in (-1, 1):
            m.box((sx * dw / 4, dh / 2, d / 2 + 0.11), (0.25, dh, 0.02), P.WHITE)
    for k in range(windows):
        x = -w / 2 + (k + 0.5) * w / windows
        if abs(x) < dw / 2 + 0.8:
            continue
        m.box((x, h * 0.6, d / 2 + 0.04), (1.2, 1.2, 0.08), P.WHITE)
        m.box((x, h * 0.6, d / 2 + 0.07), (1.0, 1.0, 0.04), P.GLASS)
    if chimney:
        m.box((w * 0.3, h + rh * 0.8, -d * 0.15), (0.7, rh + 0.5, 0.7), P.WALL_RED)
    return Node(name, None, children=[Node("Building", m)])


def fence():
    """A 4 m fence segment along X: posts at both ends, two rails."""
    m = Mesh()
    for x in (-2, 2):
        m.box((x, 0.6, 0), (0.14, 1.2, 0.14), P.WOOD_DARK)
    for y in (0.45, 0.95):
        m.box((0, y, 0), (4.0, 0.12, 0.05), P.WOOD)
    return Node("Fence", None, children=[Node("Fence", m)])


def tree(kind):
    m = Mesh()
    if kind == "pine":
        m.cylinder((0, 1.0, 0), 0.22, 2.0, P.BARK, segments=6)
        for k, (y, r) in enumerate(((2.0, 1.8), (3.3, 1.4), (4.5, 1.0))):
            m.cylinder((0, y + 0.8, 0), r, 1.6, shade(P.LEAVES_DARK, 1 + 0.08 * k), segments=7, end_scale=0.0)
    else:
        m.cylinder((0, 1.4, 0), 0.25, 2.8, P.BARK, segments=6, end_scale=0.7)
        m.sphere((0, 3.9, 0), 1.7, P.LEAVES, rings=4, segments=7, squash=0.9)
        m.sphere((0.9, 3.3, 0.5), 1.0, shade(P.LEAVES, 0.9), rings=3, segments=6)
        m.sphere((-0.8, 3.5, -0.6), 1.1, shade(P.LEAVES, 1.1), rings=3, segments=6)
    return Node("Tree", None, children=[Node("Tree", m)])


def hay_bale():
    m = Mesh()
    m.cylinder((0, 0.7, 0), 0.7, 1.6, P.HAY, axis="x", segments=12, cap_color=shade(P.HAY, 0.85))
    for x in (-0.4, 0.4):
        m.cylinder((x, 0.7, 0), 0.715, 0.06, shade(P.STRAW, 0.7), axis="x", segments=12)
    return Node("HayBale", None, children=[Node("Bale", m)])


def scarecrow():
    m = Mesh()
    m.box((0, 1.0, 0), (0.12, 2.0, 0.12), P.WOOD)
    m.box((0, 1.5, 0), (1.6, 0.12, 0.12), P.WOOD)
    m.prism([(-0.15, -0.3), (0.15, -0.3), (0.15, 0.3), (-0.15, 0.3)], "y", (0, 1.3, 0), 0.7, P.PAINT["blue"],
            end_scale=0.8)
    m.sphere((0, 2.0, 0), 0.25, P.HAY)
    m.cylinder((0, 2.25, 0), 0.35, 0.06, P.STRAW, segments=10)
    m.cylinder((0, 2.4, 0), 0.18, 0.25, P.STRAW, segments=8, end_scale=0.8)
    return Node("Scarecrow", None, children=[Node("Scarecrow", m)])


def parking_bay():
    """White lines of a 6 x 9 m bay and a chevron pointing in."""
    m = Mesh()
    for x in (-3, 3):
        m.box((x, 0.015, 0), (0.2, 0.03, 9.0), P.LINE_WHITE)
    m.box((0, 0.015, -4.5), (6.2, 0.03, 0.2), P.LINE_WHITE)
    m.prism([(-0.6, -1.0), (-0.6, 1.0), (0.8, 0)], "y", (0, 0.015, -2.6), 0.03, P.MARKER)
    return Node("ParkingBay", None, children=[Node("Lines", m)])


def arrow():
    """A flat arrow on the ground pointing along +Z."""
    m = Mesh()
    m.prism([(-1.4, -0.35), (0.3, -0.35), (0.3, -0.8), (1.6, 0), (0.3, 0.8), (0.3, 0.35), (-1.4, 0.35)],
            "y", (0, 0.15, 0), 0.1, P.MARKER)
    return Node("Arrow", None, children=[Node("Arrow", m)])


def arrow_marker():
    """A big arrow hovering over a target, pointing down."""
    head = Mesh()
    head.cylinder((0, 5.8, 0), 0.9, 1.6, P.MARKER, segments=8, end_scale=0.0)
    m = _flip_y(head, 5.8)  # apex down at 5.0, base at 6.6
    m.cylinder((0, 7.7, 0), 0.32, 2.2, shade(P.MARKER, 0.9), segments=8)
    return Node("ArrowMarker", None, children=[Node("Marker", m)])


def _flip_y(m, y0):
    """Points a cone built upwards down: mirror in y about y0 and keep the faces outward."""
    out = Mesh()
    for t in range(0, len(m.indices), 3):
        a, b, c = (m.positions[m.indices[t + i]] for i in range(3))
        flip = lambda p: (p[0], 2 * y0 - p[1], p[2])
        out.face([flip(a), flip(c), flip(b)], m.colors[m.indices[t]])
    return out


def coin():
    m = Mesh()
    m.cylinder((0, 0, 0), 0.6, 0.15, P.GOLD, axis="z", segments=16, cap_color=shade(P.GOLD, 1.1))
    m.box((0, 0, 0.08), (0.15, 0.6, 0.02), shade(P.GOLD, 0.8))
    m.box((0, 0, -0.08), (0.15, 0.6, 0.02), shade(P.GOLD, 0.8))
    return Node("Coin", None, children=[Node("Coin", m)])


def joint_marker():
    """A ring on the ground where the tool hitches and a pointer over it."""
    m = Mesh()
    for k in range(12):
        a = 2 * math.pi * k / 12
        _place(m, -math.degrees(a), (0.9 * math.cos(a), 0, 0.9 * math.sin(a)))
        m.box((0, 0.05, 0), (0.14, 0.06, 0.42), P.MARKER)
        m.transform = None
    cone = Mesh()
    cone.cylinder((0, 2.2, 0), 0.35, 0.8, P.MARKER, segments=6, end_scale=0.0)
    m.extend(_flip_y(cone, 2.2))
    return Node("JointMarker", None, children=[Node("Marker", m)])


def scenery():
    models = {}
    for stage in CROP_STAGES:
        models["wheat_" + stage] = wheat(stage)
        models["corn_" + stage] = corn(stage)
        models["sunflower_" + stage] = sunflower(stage)
    models.update({
        "grass_tuft": grass_tuft(), "stubble": stubble(), "cut_grass": cut_grass(),
        "warehouse": gable_building("Warehouse", 30, 10, 18, P.WALL_GREY, P.ROOF_GREY, (10, 7), windows=6),
        "shed": gable_building("Shed", 28, 7, 12, P.WALL_RED, P.ROOF_GREY, (20, 5), windows=0),
        "house": gable_building("House", 14, 7, 10, P.WALL_CREAM, P.ROOF_RED, (2, 3), windows=5, chimney=True),
        "fence": fence(), "tree": tree("broadleaf"), "pine": tree("pine"), "hay_bale": hay_bale(),
        "scarecrow": scarecrow(), "parking_bay": parking_bay(), "arrow": arrow(), "arrow_marker": arrow_marker(),
        "coin": coin(), "joint_marker": joint_marker(),
    })
    return models
