#!/usr/bin/env python3
"""Writes the pictures the stand-in ad network's native ads name (assets/pictures/*.png): three
advertisers' icons and the ad-choices mark. Plain shapes, drawn here pixel by pixel; the output
is the same on every run. Run from anywhere: python3 tools/make_ad_pictures.py"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "pictures")


def png(path, size, pixel):
    rows = b""
    for y in range(size):
        rows += b"\0" + b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def rounded(size, radius, x, y):
    """Inside a square of `size` with rounded corners."""
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def icon(background, mark, glyph):
    def pixel(x, y):
        if not rounded(64, 12, x, y):
            return (0, 0, 0, 0)
        return mark + (255,) if glyph(x - 32, y - 32) else background + (255,)
    return pixel


def seed(dx, dy):  # a seed: an ellipse leaning right
    a = math.radians(30)
    u, v = dx * math.cos(a) + dy * math.sin(a), -dx * math.sin(a) + dy * math.cos(a)
    return (u / 20) ** 2 + (v / 12) ** 2 <= 1


def wrench(dx, dy):  # a ring on a handle
    ring = 9 <= math.hypot(dx + 12, dy + 12) <= 15
    bar = abs(dx - dy) <= 6 and -8 <= dx + dy <= 36
    return ring or bar


def cloud(dx, dy):  # a cloud over rain drops
    puff = math.hypot(dx + 8, dy + 2) <= 11 or math.hypot(dx - 7, dy) <= 13 or (abs(dx) <= 18 and 0 <= dy <= 10)
    drops = dy > 14 and any(abs(dx - c) <= 2 and dy < 24 for c in (-10, 0, 10))
    return puff or drops


def choices(x, y):
    dx, dy = x - 16, y - 16
    if math.hypot(dx, dy) > 15:
        return (0, 0, 0, 0)
    inside = (abs(dx) <= 2.5 and -3 <= dy <= 9) or math.hypot(dx, dy + 8) <= 3
    return (255, 255, 255, 255) if inside else (40, 150, 220, 255)


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = {
        "ad_icon_seeds": (64, icon((70, 140, 60), (245, 210, 90), seed)),
        "ad_icon_tools": (64, icon((150, 60, 40), (230, 230, 225), wrench)),
        "ad_icon_weather": (64, icon((50, 110, 190), (250, 250, 250), cloud)),
        "ad_choices": (32, choices),
    }
    for name, (size, pixel) in sorted(pictures.items()):
        png(os.path.join(OUT, name + ".png"), size, pixel)
    print("wrote %d pictures to assets/pictures" % len(pictures))


if __name__ == "__main__":
    main()
