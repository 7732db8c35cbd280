"""The implements the tractors pull, each with its hitch at the origin and the tool behind (-Z).
Parts the game moves (wheels, the boom, blades) are nodes of their own."""

import math

from glb import Mesh, Node, shade
import palette as P
from vehicles import header, wheel_node

IMPLEMENT_PAINT = {"plough": P.PAINT["red"], "seeder": P.PAINT["green"], "waterer": P.WATER_BLUE,
                   "sprayer": P.WHITE, "mower": P.PAINT["red"], "trolley": P.PAINT["green"],
                   "tractor_header": P.PAINT["yellow"]}


def drawbar(m, length=1.0, y=0.6):
    m.box((0, y, -length / 2), (0.18, 0.16, length), P.DARK)
    m.cylinder((0, y, 0), 0.1, 0.2, P.STEEL, segments=8)


def plough():
    m = Mesh()
    paint = IMPLEMENT_PAINT["plough"]
    drawbar(m, 1.2, 0.7)
    m.box((0, 0.7, -1.6), (3.3, 0.2, 0.24), paint)           # cross beam
    m.box((0, 0.9, -1.0), (0.25, 0.25, 1.4), paint)          # headstock
    for k, x in enumerate((-1.2, -0.4, 0.4, 1.2)):
        z = -1.35 - 0.12 * k
        m.box((x, 0.5, z), (0.1, 0.4, 0.1), P.DARK)          # leg
        # Mouldboard: a twisted plate, wider and leaning out towards its back.
        m.prism([(-0.05, -0.2), (0.05, -0.2), (0.05, 0.2), (-0.05, 0.2)], "z", (x + 0.1, 0.28, z - 0.35), 0.8,
                P.STEEL, end_scale=1.0, shift=(0.28, 0.05))
        m.prism([(-0.04, -0.03), (0.04, -0.03), (0.04, 0.03), (-0.04, 0.03)], "z", (x, 0.1, z + 0.15), 0.35,
                P.CHROME, end_scale=0.0)  # share point
    children = [Node("Frame", m), wheel_node("DepthWheel", (1.75, 0.35, -2.0), 0.7, 0.2, P.RIM)]
    return Node("Plough", None, children=children)


def seeder():
    m = Mesh()
    paint = IMPLEMENT_PAINT["seeder"]
    drawbar(m, 1.0)
    m.box((0, 0.55, -1.5), (4.0, 0.2, 0.3), P.DARK)
    # Hopper: wider at its top, a yellow lid.
    m.prism([(-0.45, -1.6), (0.45, -1.6), (0.45, 1.6), (-0.45, 1.6)], "y", (0, 1.2, -1.4), 0.8, paint, end_scale=1.22)
    m.box((0, 1.62, -1.4), (3.9, 0.06, 1.2), P.PAINT["yellow"])
    for k in range(9):
        x = -1.8 + k * 0.45
        m.cylinder((x, 0.3, -1.9), 0.28, 0.04, P.STEEL, axis="x", segments=10)
        m.box((x, 0.7, -1.7), (0.04, 0.5, 0.04), P.DARK)
    m.cylinder((0, 0.3, -2.5), 0.25, 3.8, shade(P.DARK, 1.2), axis="x", segments=10)  # press roller
    return Node("Seeder", None, children=[Node("Frame", m)])


def tank_trailer(name, paint, tank, boom_width):
    m = Mesh()
    drawbar(m, 1.2)
    m.box((0, 0.75, -1.9), (1.5, 0.25, 2.6), P.DARK)
    if tank == "round":
        m.cylinder((0, 1.55, -1.9), 0.8, 2.4, paint, axis="z", segments=14, cap_color=shade(paint, 0.85))
        m.cylinder((0, 2.38, -1.5), 0.22, 0.1, P.DARK, segments=8)
    else:
        m.cbox((0, 1.45, -1.8), (1.5, 1.1, 1.7), 0.25, paint, axis="z")
        m.cylinder((0, 2.05, -1.6), 0.2, 0.12, P.DARK, segments=8)
    m.box((0, 1.05, -3.25), (0.5, 0.8, 0.12), P.DARK)  # boom mount
    # The boom is scaled sideways by the game (folded 1.6 wide, unfolded to its width), so it is
    # built one metre wide with its nozzles spread over it.
    boom = Mesh()
    boom.box((0, 0, 0), (1.0, 1.0, 1.0), paint if tank != "round" else P.STEEL)
    children = [Node("Frame", m), Node("Boom", boom, (0, 1.0, -3.3)),
                wheel_node("WheelL", (-0.95, 0.5, -2.1), 1.0, 0.32, P.RIM),
                wheel_node("WheelR", (0.95, 0.5, -2.1), 1.0, 0.32, P.RIM)]
    return Node(name, None, children=children)


def mower():
    m = Mesh()
    paint = IMPLEMENT_PAINT["mower"]
    drawbar(m, 1.0, 0.5)
    m.cbox((0, 0.42, -1.6), (5.0, 0.3, 1.6), 0.12, paint, axis="x")
    m.box((0, 0.6, -1.6), (1.2, 0.25, 0.8), P.DARK)  # gearbox
    for sx in (-1, 1):
        m.box((sx * 2.45, 0.3, -1.6), (0.08, 0.5, 1.6), shade(paint, 0.8))
    blades = Mesh()
    for k in range(4):
        x = -1.8 + k * 1.2
        blades.cylinder((x, 0, 0), 0.5, 0.05, P.STEEL, segments=10)
        blades.box((x, -0.03, 0), (1.1, 0.03, 0.12), P.CHROME)
    return Node("Mower", None, children=[Node("Frame", m), Node("Blades", blades, (0, 0.22, -1.6))])


def trolley():
    m = Mesh()
    paint = IMPLEMENT_PAINT["trolley"]
    drawbar(m, 1.2)
    m.box((0, 0.72, -3.0), (1.4, 0.25, 4.2), P.DARK)
    m.box((0, 0.9, -3.0), (2.6, 0.15, 4.0), shade(paint, 0.8))  # floor
    for sx in (-1, 1):
        m.box((sx * 1.25, 1.35, -3.0), (0.1, 0.8, 4.0), paint)
        for k in range(4):
            m.box((sx * 1.31, 1.35, -1.4 - k * 1.1), (0.04, 0.8, 0.08), shade(paint, 0.75))
        m.cbox((sx * 1.4, 1.2, -3.0), (0.5, 0.1, 1.5), 0.03, P.DARK, axis="x")  # mudguard
    m.box((0, 1.35, -1.0), (2.6, 0.8, 0.1), paint)
    m.box((0, 1.35, -5.0), (2.6, 0.8, 0.1), paint)
    m.box((0, 1.78, -3.0), (2.7, 0.06, 4.1), shade(paint, 1.2))  # top rail (drawn as a rim band)
    for sz in (-1.0, -5.0):
        m.box((0, 0.82, sz), (0.5, 0.12, 0.1), P.LIGHT if sz < -4 else P.DARK)
    children = [Node("Frame", m),
                wheel_node("WheelL", (-1.4, 0.55, -3.0), 1.1, 0.4, P.RIM),
                wheel_node("WheelR", (1.4, 0.55, -3.0), 1.1, 0.4, P.RIM)]
    return Node("Trolley", None, children=children)


def grain_heap():
    """The load of the trolley: a mound in the unit cube, which the game stretches over the bed
    and raises as it fills."""
    m = Mesh()
    m.prism([(-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5)], "y", (0, 0, 0), 1.0, P.WHEAT, end_scale=0.6)
    return Node("GrainHeap", None, children=[Node("Heap", m)])


def implements():
    return {
        "plough": plough(), "seeder": seeder(),
        "waterer": tank_trailer("Waterer", IMPLEMENT_PAINT["waterer"], "round", 6.0),
        "sprayer": tank_trailer("Sprayer", IMPLEMENT_PAINT["sprayer"], "square", 8.0),
        "mower": mower(), "trolley": trolley(), "grain_heap": grain_heap(),
        "tractor_header": header("TractorHeader", 4.2, IMPLEMENT_PAINT["tractor_header"], combine=False),
        "combine_header": header("CombineHeader", 6.4, P.PAINT["yellow"], combine=True),
    }
