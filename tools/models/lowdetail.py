"""Far versions of the vehicles: one mesh of a few hundred triangles per model, drawn instead of
the detailed parts when the vehicle is far from the camera (the game's LevelOfDetail).

The shapes follow the same parameter tables as vehicles.py (so a far tractor has the size,
paint and wheel places of its near one), with plain boxes, twelve-sided wheels and none of the
small parts (lights, steps, linkage, steering wheel, beacon).
"""

from glb import Mesh, Node, shade
import palette as P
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
