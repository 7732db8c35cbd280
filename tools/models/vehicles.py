"""Tractors and the combine harvester, from readable parameters.

Each model is a tree of nodes: "Body" holds everything rigid, the wheels, the steering wheel and
the beacon are nodes of their own (origin at their pivot) so the game can turn them.
"""

import math

from glb import Mesh, Node, rot_y, shade
import palette as P

# One entry per tractor of the shop. Lengths in metres; z runs forward, the rear axle near -0.9.
TRACTORS = {
    "tractor_red": dict(   # the classic: long bonnet, upright stack, glass cab
        paint=P.PAINT["red"], trim=P.WHITE, rear=(1.70, 0.60, -0.9, 1.05), front=(1.00, 0.40, 1.6, 0.90),
        bonnet=(1.10, 0.80, 2.0, 0.12), cab=(1.60, 1.45, 1.60, "glass"), exhaust="stack", weights=False),
    "tractor_green": dict(  # the compact: small wheels, open canopy, short nose
        paint=P.PAINT["green"], trim=P.PAINT["yellow"], rear=(1.45, 0.50, -0.8, 0.95), front=(0.90, 0.36, 1.35, 0.82),
        bonnet=(1.00, 0.72, 1.6, 0.22), cab=(1.45, 1.40, 1.40, "canopy"), exhaust="stack", weights=False),
    "tractor_blue": dict(   # the modern one: big glass cab, sloped nose, twin exhausts at the pillar
        paint=P.PAINT["blue"], trim=P.DARK, rear=(1.80, 0.65, -0.9, 1.10), front=(1.20, 0.48, 1.7, 0.95),
        bonnet=(1.15, 0.85, 2.1, 0.35), cab=(1.75, 1.55, 1.75, "glass"), exhaust="pillar", weights=True),
    "tractor_yellow": dict(  # the heavy four-wheel drive: equal wheels, tall, front weights
        paint=P.PAINT["yellow"], trim=P.DARK, rear=(1.60, 0.70, -1.0, 1.15), front=(1.60, 0.70, 1.8, 1.15),
        bonnet=(1.20, 1.00, 2.0, 0.10), cab=(1.80, 1.40, 1.70, "glass"), exhaust="stack", weights=True),
}

HARVESTERS = {
    "harvester_lime": dict(paint=P.PAINT["lime"]),
    "harvester_red": dict(paint=P.PAINT["red"]),
    "harvester_yellow": dict(paint=P.PAINT["yellow"]),
    "harvester_orange": dict(paint=P.PAINT["orange"]),
}


def wheel_node(name, pos, diameter, width, rim):
    m = Mesh()
    m.wheel((0, 0, 0), diameter, width, P.TYRE, rim)
    return Node(name, m, pos)


def steering_node(pos):
    """A steering wheel lying in its own XZ plane (the scene tilts its column)."""
    m = Mesh()
    r, n = 0.2, 10
    rim_length = 2 * r * math.sin(math.pi / n) + 0.02
    for k in range(n):
        a = 2 * math.pi * (k + 0.5) / n
        c = (r * math.cos(a), 0, r * math.sin(a))
        m.transform = lambda p, a=a, c=c: tuple(x + y for x, y in zip(rot_y(p, -math.degrees(a)), c))
        m.box((0, 0, 0), (0.04, 0.04, rim_length), P.DARK)
    m.transform = None
    m.box((0, 0, 0), (2 * r, 0.03, 0.04), P.DARK)
    m.box((0, 0, 0), (0.04, 0.03, 2 * r), P.DARK)
    m.cylinder((0, 0.02, 0), 0.06, 0.05, P.PAINT["red"], segments=8)
    return Node("SteeringWheel", m, pos)


def beacon_node(pos):
    m = Mesh()
    m.cylinder((0, 0, 0), 0.5, 0.25, P.DARK, segments=8)
    m.cylinder((0, 0.45, 0), 0.42, 0.65, P.AMBER, segments=8, end_scale=0.75)
    return Node("Beacon", m, pos)


def cab(m, x, y0, z, w, h, d, style, paint, trim):
    """Four pillars, a roof, glass between (a canopy has none)."""
    pillar = 0.09
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box((x + sx * (w / 2 - pillar / 2), y0 + h / 2, z + sz * (d / 2 - pillar / 2)), (pillar, h, pillar), P.DARK)
    if style == "glass":
        m.box((x, y0 + h * 0.5, z), (w - 0.06, h - 0.02, d - 0.06), P.GLASS)
        m.box((x, y0 + h * 0.5, z + d / 2 - 0.02), (w - 0.3, h * 0.7, 0.02), shade(P.GLASS, 1.15))
    else:
        m.box((x, y0 + 0.25, z - d / 2 + 0.1), (w * 0.8, 0.5, 0.08), P.DARK)  # seat back
    m.cbox((x, y0 + h + 0.07, z), (w + 0.2, 0.16, d + 0.25), 0.06, paint, axis="z")
    m.box((x, y0 + h + 0.16, z), (w * 0.7, 0.03, d * 0.6), trim)


def tractor(name, p):
    paint, trim = p["paint"], p["trim"]
    rd, rw, rz, rx = p["rear"]
    fd, fw, fz, fx = p["front"]
    bw, bh, bl, slope = p["bonnet"]
    cw, ch, cd, style = p["cab"]
    axle = max(rd, fd) / 2
    body = Mesh()
    # Chassis rail from the hitch to the front axle.
    body.box((0, axle * 0.9, (rz + fz) / 2 - 0.2), (0.9, 0.45, fz - rz + 1.4), P.DARK)
    # Bonnet: a chamfered block narrowing to the front, grille and lights on its nose.
    bz = fz - bl / 2 + 0.5
    by = axle + 0.2 + bh / 2
    body.prism([(-bw / 2 + 0.1, -bh / 2), (bw / 2 - 0.1, -bh / 2), (bw / 2, -bh / 2 + 0.1), (bw / 2, bh / 2 - 0.15),
                (bw / 2 - 0.15, bh / 2), (-bw / 2 + 0.15, bh / 2), (-bw / 2, bh / 2 - 0.15), (-bw / 2, -bh / 2 + 0.1)],
               "z", (0, by, bz), bl, paint, end_scale=1.0 - slope, shift=(0, -slope * bh * 0.4))
    nose = bz + bl / 2
    body.box((0, by - slope * bh * 0.4, nose + 0.01), ((bw - 0.25) * (1 - slope), (bh - 0.3) * (1 - slope), 0.03), P.DARK)
    for sx in (-1, 1):
        body.box((sx * bw * 0.32 * (1 - slope), by + bh * 0.22 * (1 - slope), nose + 0.02), (0.16, 0.1, 0.03), P.LIGHT)
    body.box((0, by + bh / 2 * (1 - slope) + 0.005, bz), (0.12, 0.015, bl * 0.8), trim)  # stripe
    if p["weights"]:
        body.box((0, axle * 0.9, nose + 0.3), (bw * 0.9, 0.5, 0.5), P.DARK, top=shade(P.DARK, 1.3))
    # Cab over the rear axle, fenders over the rear wheels, steps.
    cz = rz + 0.1
    cy = axle + 0.45
    body.box((0, cy - 0.12, cz), (cw + 0.1, 0.25, cd + 0.1), P.DARK)
    cab(body, 0, cy, cz, cw, ch, cd, style, paint, trim)
    for sx in (-1, 1):
        fxpos = sx * rx
        body.cbox((fxpos, rd / 2 + axle + 0.1, rz), (rw + 0.16, 0.12, rd * 0.9), 0.04, paint, axis="x")
        body.box((fxpos, rd / 2 + axle - 0.05, rz + rd * 0.42), (rw + 0.16, 0.3, 0.08), paint)
        body.box((sx * (rx - 0.35), cy - 0.4, cz + cd / 2 + 0.05), (0.3, 0.05, 0.25), P.STEEL)
    # Exhaust.
    if p["exhaust"] == "stack":
        body.cylinder((bw * 0.3, by + bh / 2 + 0.45, fz - 0.1), 0.06, 1.0, P.DARK, segments=8)
        body.cylinder((bw * 0.3, by + bh / 2 + 0.98, fz - 0.1), 0.075, 0.08, P.CHROME, segments=8)
    else:
        for sx in (-1, 1):
            body.cylinder((sx * (cw / 2 + 0.06), cy + ch * 0.6, cz + cd / 2 + 0.05), 0.05, ch * 1.1, P.CHROME, segments=6)
    # Hitch and three-point linkage.
    body.box((0, axle * 0.7, rz - rd / 2 + 0.1), (0.9, 0.18, 0.35), P.DARK)
    body.box((0, axle * 0.9, rz - rd / 2 - 0.2), (0.3, 0.2, 0.5), P.STEEL)
    children = [Node("Body", body)]
    children += [wheel_node("RearWheelL", (-rx, rd / 2, rz), rd, rw, P.RIM if trim == P.WHITE else trim),
                 wheel_node("RearWheelR", (rx, rd / 2, rz), rd, rw, P.RIM if trim == P.WHITE else trim),
                 wheel_node("FrontWheelL", (-fx, fd / 2, fz), fd, fw, P.RIM if trim == P.WHITE else trim),
                 wheel_node("FrontWheelR", (fx, fd / 2, fz), fd, fw, P.RIM if trim == P.WHITE else trim)]
    children.append(steering_node((0, cy + 0.75, cz + cd * 0.25)))
    children.append(beacon_node((0, cy + ch + 0.3, cz)))
    return Node(name, None, children=children)


def harvester(name, p):
    paint = p["paint"]
    body = Mesh()
    # Hull: a tall chamfered block, a darker skirt, the rear engine hood sloping down.
    body.cbox((0, 2.1, -0.6), (3.0, 2.4, 5.6), 0.25, paint, axis="z")
    body.box((0, 1.0, -0.6), (2.6, 0.5, 5.0), P.DARK)
    body.prism([(-1.4, -0.4), (1.4, -0.4), (1.4, 0.4), (-1.4, 0.4)], "z", (0, 3.0, -3.7), 0.8, paint, end_scale=0.6)
    # Grain tank with a lighter lid, the unloading pipe folded along the left side.
    body.cbox((0, 3.75, -1.3), (2.7, 0.9, 3.0), 0.2, shade(paint, 0.92), axis="z")
    body.box((0, 4.22, -1.3), (2.3, 0.05, 2.6), shade(paint, 1.15))
    body.cylinder((-1.75, 3.9, -1.2), 0.18, 3.6, P.STEEL, axis="x", segments=8)
    body.cylinder((-3.45, 3.6, -1.2), 0.16, 0.7, P.STEEL, segments=8)
    # Cab at the front, with its platform and ladder.
    body.box((0, 3.3, 1.6), (2.4, 0.15, 2.0), P.DARK)
    cab(body, 0, 3.35, 1.6, 2.0, 1.35, 1.8, "glass", paint, P.WHITE)
    for k in range(5):
        body.box((-1.35, 1.2 + k * 0.45, 2.2), (0.4, 0.04, 0.2), P.STEEL)
    body.box((-1.55, 2.2, 2.2), (0.04, 2.2, 0.04), P.STEEL)
    body.cylinder((0.9, 4.5, -2.8), 0.08, 1.2, P.DARK, segments=8)
    # Straw chopper at the back, lights on the cab roof.
    body.box((0, 1.3, -3.5), (1.6, 0.6, 0.4), P.DARK)
    for sx in (-0.7, 0.7):
        body.box((sx, 4.72, 2.5), (0.25, 0.12, 0.05), P.LIGHT)
    children = [Node("Body", body),
                wheel_node("FrontWheelL", (-1.75, 0.95, 1.4), 1.9, 0.7, P.RIM),
                wheel_node("FrontWheelR", (1.75, 0.95, 1.4), 1.9, 0.7, P.RIM),
                wheel_node("RearWheelL", (-1.5, 0.6, -3.0), 1.2, 0.5, P.RIM),
                wheel_node("RearWheelR", (1.5, 0.6, -3.0), 1.2, 0.5, P.RIM),
                steering_node((0, 4.1, 2.1)),
                beacon_node((0, 4.85, 1.6))]
    return Node(name, None, children=children)


def reel_node(pos, width, radius, color):
    """A reel turning round X: shaft, spiders and six bats with tines."""
    m = Mesh()
    m.cylinder((0, 0, 0), 0.07, width, P.STEEL, axis="x", segments=6)
    for k in range(6):
        a = 2 * math.pi * k / 6
        y, z = radius * math.cos(a), radius * math.sin(a)
        m.box((0, y, z), (width, 0.08, 0.08), color)
        for sx in (-width / 2 + 0.1, 0, width / 2 - 0.1):
            m.box((sx, y / 2, z / 2), (0.05, abs(y) + 0.05, 0.05) if abs(y) > abs(z) else (0.05, 0.05, abs(z) + 0.05),
                  P.STEEL)
    return Node("Reel", m, pos)


def header(name, width, paint, combine=True):
    """A cutting header: trough, auger, crop dividers, knife; the reel a node of its own."""
    m = Mesh()
    d = 1.6 if combine else 1.2
    zc = 1.0 if combine else 1.2
    m.box((0, 0.35, zc), (width, 0.12, d), P.DARK)                 # floor
    m.box((0, 0.75, zc - d / 2 + 0.06), (width, 0.8, 0.12), paint)  # back wall
    for sx in (-1, 1):
        m.prism([(-0.4, -0.35), (0.4, -0.35), (0.4, 0.35), (-0.4, 0.35)], "z", (sx * (width / 2 - 0.06), 0.7, zc),
                d, paint, end_scale=0.3, shift=(0, -0.25))
        m.prism([(-0.1, -0.1), (0.1, -0.1), (0.1, 0.1), (-0.1, 0.1)], "z", (sx * (width / 2 - 0.06), 0.42, zc + d / 2 + 0.3),
                0.6, P.STEEL, end_scale=0.0)
    m.cylinder((0, 0.6, zc - 0.2), 0.25, width - 0.2, shade(P.STEEL, 0.9), axis="x", segments=8)
    m.box((0, 0.33, zc + d / 2), (width, 0.05, 0.12), P.CHROME)
    if combine:
        m.box((0, 1.1, -0.2), (1.4, 0.9, 1.4), P.DARK)  # feeder
    for sx in (-1, 1):
        m.box((sx * (width / 2 - 0.1), 1.15, zc + 0.1), (0.08, 0.08, 1.2), P.STEEL)  # reel arms
    reel = reel_node((0, 1.5 if combine else 1.15, zc + 0.2), width - 0.4, 0.45, paint)
    return Node(name, None, children=[Node("Frame", m), reel])
