#!/usr/bin/env python3
"""Draws the menu's pictures into assets/pictures/*.png (RGBA, 8 bits a channel): the coin, the
avatars, the level buttons and cards, the stars, the switches, the mode icons, the shop's items
and the farmer. Each picture is a few filled shapes, drawn with 4 x 4 samples a pixel; the UI
tints a picture with its image's colour, so the scenes give these images white.

Run: python3 tools/make_pictures.py. The output is the same on every run."""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "pictures")
SAMPLES = 4


# ---------------------------------------------------------------------------------------------
# Shapes: each is a test on a point (x, y in 0..1 of the picture, y down) and a colour.

def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def box(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + radius - x, 0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius
    return inside


def polygon(*points):
    def inside(x, y):
        n, hit = len(points), False
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                hit = not hit
        return hit
    return inside


def star(cx, cy, r_out, r_in):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = r_out if k % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(*pts)


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def draw(size, layers):
    """layers: (shape, (r, g, b, a)) painted in order; returns rows of RGBA bytes."""
    w, h = size
    rows = []
    for py in range(h):
        row = bytearray()
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / w
                    y = (py + (sy + 0.5) / SAMPLES) / h
                    c = (0, 0, 0, 0)
                    for shape, colour in layers:
                        if shape(x, y):
                            c = colour
                    acc = [a + v * (c[3] if i < 3 else 1) for i, (a, v) in enumerate(zip(acc, c))]
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            rgb = [acc[i] / n / alpha if alpha > 0 else 0 for i in range(3)]
            row += bytes(int(round(max(0, min(1, v)) * 255)) for v in rgb + [alpha])
        rows.append(bytes(row))
    return rows


def png(path, size, rows):
    w, h = size

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + r for r in rows)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------------------------------------
# The pictures

GOLD, DARK_GOLD = (1, 0.82, 0.2, 1), (0.8, 0.55, 0.05, 1)
SKIN = [(0.98, 0.82, 0.68, 1), (0.87, 0.66, 0.5, 1), (0.62, 0.42, 0.3, 1), (0.95, 0.76, 0.6, 1),
        (0.75, 0.55, 0.4, 1), (0.45, 0.3, 0.2, 1)]
HAIR = [(0.35, 0.2, 0.1, 1), (0.9, 0.75, 0.35, 1), (0.1, 0.08, 0.06, 1), (0.7, 0.3, 0.1, 1),
        (0.5, 0.5, 0.5, 1), (0.15, 0.1, 0.08, 1)]
SHIRT = [(0.8, 0.2, 0.2, 1), (0.2, 0.5, 0.8, 1), (0.3, 0.6, 0.3, 1), (0.9, 0.6, 0.1, 1),
         (0.5, 0.3, 0.6, 1), (0.2, 0.6, 0.6, 1)]
WHITE, BLACK = (1, 1, 1, 1), (0.1, 0.1, 0.1, 1)


def avatar(k):
    hat = k % 2 == 0
    layers = [(circle(0.5, 0.5, 0.5), (0.55, 0.75, 0.9, 1)),
              (ellipse(0.5, 0.98, 0.36, 0.3), SHIRT[k]),
              (circle(0.5, 0.45, 0.24), SKIN[k]),
              (ellipse(0.5, 0.3, 0.25, 0.12), HAIR[k]),
              (circle(0.41, 0.46, 0.03), BLACK), (circle(0.59, 0.46, 0.03), BLACK),
              (box(0.42, 0.56, 0.58, 0.59, 0.015), (0.6, 0.25, 0.2, 1))]
    if hat:
        layers += [(ellipse(0.5, 0.26, 0.36, 0.06), (0.9, 0.8, 0.45, 1)),
                   (box(0.34, 0.1, 0.66, 0.26, 0.06), (0.9, 0.8, 0.45, 1)),
                   (box(0.34, 0.2, 0.66, 0.24), (0.7, 0.2, 0.15, 1))]
    return (128, 128), [(lambda x, y, s=s: (x - 0.5) ** 2 + (y - 0.5) ** 2 <= 0.25 and s(x, y), c) for s, c in layers]


def card(fill, edge):
    return (256, 96), [(box(0, 0, 1, 1, 0.08), edge), (box(0.015, 0.04, 0.985, 0.96, 0.07), fill)]


def level_button(fill, edge, locked):
    layers = [(box(0, 0, 1, 1, 0.2), edge), (box(0.04, 0.06, 0.96, 0.94, 0.17), fill)]
    if locked:  # a padlock on the right
        layers += [(ring(0.84, 0.42, 0.1, 0.06), (0.85, 0.85, 0.85, 1)),
                   (box(0.74, 0.45, 0.94, 0.75, 0.03), (0.85, 0.85, 0.85, 1))]
    return (256, 96), layers


def mode_icon(head, stem):
    layers = [(box(0.47, 0.35, 0.53, 0.95), stem), (ellipse(0.35, 0.65, 0.12, 0.05), stem),
              (ellipse(0.65, 0.72, 0.12, 0.05), stem)]
    return (128, 128), layers + head


PICTURES = {
    "coin": lambda: ((64, 64), [(circle(0.5, 0.5, 0.48), DARK_GOLD), (circle(0.5, 0.5, 0.4), GOLD),
                                (box(0.44, 0.28, 0.56, 0.72, 0.04), DARK_GOLD)]),
    "level_unlocked": lambda: level_button((0.25, 0.55, 0.25, 1), (0.15, 0.35, 0.15, 1), False),
    "level_locked": lambda: level_button((0.35, 0.35, 0.35, 1), (0.2, 0.2, 0.2, 1), True),
    "card_selected": lambda: card((0.2, 0.45, 0.2, 1), GOLD),
    "card_unselected": lambda: card((0.15, 0.3, 0.15, 1), (0.3, 0.5, 0.3, 1)),
    "card_locked": lambda: card((0.22, 0.22, 0.22, 1), (0.35, 0.35, 0.35, 1)),
    "star_gold": lambda: ((96, 96), [(star(0.5, 0.53, 0.48, 0.2), DARK_GOLD), (star(0.5, 0.53, 0.4, 0.16), GOLD)]),
    "star_grey": lambda: ((96, 96), [(star(0.5, 0.53, 0.48, 0.2), (0.4, 0.4, 0.4, 1)),
                                     (star(0.5, 0.53, 0.4, 0.16), (0.6, 0.6, 0.6, 1))]),
    "switch_on": lambda: ((128, 64), [(box(0, 0, 1, 1, 0.5 * 64 / 128), (0.25, 0.7, 0.3, 1)),
                                      (circle(0.75, 0.5, 0.21), WHITE)]),
    "switch_off": lambda: ((128, 64), [(box(0, 0, 1, 1, 0.5 * 64 / 128), (0.45, 0.45, 0.45, 1)),
                                       (circle(0.25, 0.5, 0.21), WHITE)]),
    "mode_wheat": lambda: mode_icon([(ellipse(0.5, 0.22 + 0.08 * k, 0.05 + 0.03 * (k % 2), 0.05), (0.9, 0.75, 0.3, 1))
                                     for k in range(4)], (0.75, 0.6, 0.25, 1)),
    "mode_corn": lambda: mode_icon([(ellipse(0.5, 0.33, 0.1, 0.22), (0.98, 0.85, 0.2, 1)),
                                    (polygon((0.5, 0.6), (0.3, 0.2), (0.42, 0.55)), (0.4, 0.7, 0.2, 1)),
                                    (polygon((0.5, 0.6), (0.7, 0.2), (0.58, 0.55)), (0.4, 0.7, 0.2, 1))],
                                   (0.4, 0.65, 0.2, 1)),
    "mode_sunflower": lambda: mode_icon([(star(0.5, 0.3, 0.26, 0.16), (1, 0.8, 0.1, 1)),
                                         (circle(0.5, 0.3, 0.11), (0.45, 0.25, 0.1, 1))], (0.35, 0.6, 0.2, 1)),
    "item_hat": lambda: ((128, 128), [(ellipse(0.5, 0.62, 0.45, 0.12), (0.9, 0.8, 0.45, 1)),
                                      (box(0.28, 0.3, 0.72, 0.62, 0.1), (0.92, 0.82, 0.5, 1)),
                                      (box(0.28, 0.5, 0.72, 0.58), (0.7, 0.2, 0.15, 1))]),
    "item_fork": lambda: ((128, 128), [(box(0.47, 0.35, 0.53, 0.97), (0.6, 0.42, 0.25, 1)),
                                       (box(0.3, 0.3, 0.7, 0.36), (0.7, 0.7, 0.72, 1))] +
                                      [(box(0.3 + 0.185 * k, 0.05, 0.34 + 0.185 * k, 0.36), (0.7, 0.7, 0.72, 1))
                                       for k in range(3)]),
    "item_can": lambda: ((128, 128), [(box(0.25, 0.35, 0.7, 0.9, 0.06), (0.3, 0.55, 0.8, 1)),
                                      (polygon((0.68, 0.5), (0.95, 0.25), (0.98, 0.3), (0.7, 0.62)), (0.3, 0.55, 0.8, 1)),
                                      (ring(0.47, 0.35, 0.2, 0.15), (0.25, 0.45, 0.7, 1))]),
    "item_lantern": lambda: ((128, 128), [(ring(0.5, 0.2, 0.14, 0.1), BLACK),
                                          (box(0.3, 0.25, 0.7, 0.85, 0.05), (0.25, 0.25, 0.25, 1)),
                                          (box(0.36, 0.32, 0.64, 0.78, 0.04), (1, 0.8, 0.3, 1))]),
    "item_shovel": lambda: ((128, 128), [(box(0.47, 0.05, 0.53, 0.6), (0.6, 0.42, 0.25, 1)),
                                         (box(0.38, 0.03, 0.62, 0.09, 0.02), (0.6, 0.42, 0.25, 1)),
                                         (polygon((0.3, 0.58), (0.7, 0.58), (0.66, 0.88), (0.5, 0.98), (0.34, 0.88)),
                                          GOLD)]),
    "farmer": lambda: ((128, 224), [(ellipse(0.5, 0.18, 0.2, 0.12), SKIN[1]),
                                    (box(0.3, 0.27, 0.7, 0.62, 0.05), (0.3, 0.45, 0.75, 1)),
                                    (box(0.34, 0.3, 0.66, 0.6), (0.35, 0.5, 0.8, 1)),
                                    (box(0.14, 0.3, 0.28, 0.58, 0.05), (0.8, 0.25, 0.2, 1)),
                                    (box(0.72, 0.3, 0.86, 0.58, 0.05), (0.8, 0.25, 0.2, 1)),
                                    (box(0.32, 0.62, 0.48, 0.96, 0.03), (0.3, 0.45, 0.75, 1)),
                                    (box(0.52, 0.62, 0.68, 0.96, 0.03), (0.3, 0.45, 0.75, 1)),
                                    (ellipse(0.5, 0.08, 0.3, 0.04), (0.9, 0.8, 0.45, 1))]),
}
for _k in range(6):
    PICTURES["avatar_%d" % _k] = (lambda k: lambda: avatar(k))(_k)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in sorted(PICTURES):
        size, layers = PICTURES[name]()
        png(os.path.join(OUT, name + ".png"), size, draw(size, layers))
    print("wrote %d pictures to assets/pictures" % len(PICTURES))


if __name__ == "__main__":
    main()
