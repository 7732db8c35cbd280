"""Flat-shaded low-poly meshes built from a few solids, written as binary glTF (.glb).

Shapes are authored in the game's axes: +X right, +Y up, +Z forward, lengths in metres, colours
as display values (0..1). write_glb() turns them into glTF's axes (right-handed, front +Z, so x is
mirrored and every triangle's winding swapped) and its linear colours; the game's loader undoes
both. The output depends only on the input: same parameters, same bytes.
"""

import json
import math
import struct

# ---------------------------------------------------------------------------------------------
# Geometry


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (0.0, 1.0, 0.0) if n < 1e-12 else (v[0] / n, v[1] / n, v[2] / n)


# The two in-plane axes (u, v) of a solid built along an axis, with u x v = axis.
_BASIS = {"x": ((0, 1, 0), (0, 0, 1), (1, 0, 0)),
          "y": ((0, 0, 1), (1, 0, 0), (0, 1, 0)),
          "z": ((1, 0, 0), (0, 1, 0), (0, 0, 1))}


def rot_y(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (c * p[0] + s * p[2], p[1], -s * p[0] + c * p[2])


def rot_x(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0], c * p[1] - s * p[2], s * p[1] + c * p[2])


def rot_z(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (c * p[0] - s * p[1], s * p[0] + c * p[1], p[2])


class Mesh:
    """Faces of one part. Each face keeps its own vertices, so shading stays flat."""

    def __init__(self):
        self.positions, self.normals, self.colors, self.indices = [], [], [], []
        self.transform = None  # optional function applied to every point added

    def face(self, points, color):
        """A flat convex polygon; the corners run so that (p1 - p0) x (p2 - p0) points out."""
        if self.transform:
            points = [self.transform(p) for p in points]
        n = _norm(_cross(_sub(points[1], points[0]), _sub(points[2], points[0])))
        base = len(self.positions)
        for p in points:
            self.positions.append(tuple(p))
            self.normals.append(n)
            self.colors.append(tuple(color))
        for i in range(1, len(points) - 1):
            self.indices += [base, base + i, base + i + 1]

    def triangles(self):
        return len(self.indices) // 3

    # ----- solids

    def box(self, center, size, color, top=None):
        """An axis-aligned box; `top` colours its upper face differently."""
        self.prism([(-size[1] / 2, -size[2] / 2), (size[1] / 2, -size[2] / 2),
                    (size[1] / 2, size[2] / 2), (-size[1] / 2, size[2] / 2)],
                   "x", center, size[0], color)
        if top:
            x, y, z = center
            w, d = size[0] / 2, size[2] / 2
            h = y + size[1] / 2 + 0.002
            self.face([(x - w, h, z - d), (x - w, h, z + d), (x + w, h, z + d), (x + w, h, z - d)], top)

    def cbox(self, center, size, chamfer, color, axis="z"):
        """A box whose four edges along `axis` are cut at 45 degrees by `chamfer`."""
        u, v, a = _BASIS[axis]
        su = sum(size[i] * u[i] for i in range(3)) / 2
        sv = sum(size[i] * v[i] for i in range(3)) / 2
        length = sum(size[i] * a[i] for i in range(3))
        c = min(chamfer, su * 0.9, sv * 0.9)
        profile = [(-su + c, -sv), (su - c, -sv), (su, -sv + c), (su, sv - c),
                   (su - c, sv), (-su + c, sv), (-su, sv - c), (-su, -sv + c)]
        self.prism(profile, axis, center, length, color)

    def prism(self, profile, axis, center, length, color, end_scale=1.0, cap_color=None, shift=(0, 0)):
        """Extrudes a star-shaped profile (counter-clockwise in u, v) along `axis`, centred on
        `center`; the far end scaled by `end_scale` and moved by `shift` (a cone at 0)."""
        u, v, a = _BASIS[axis]
        area = sum(profile[i][0] * profile[(i + 1) % len(profile)][1] - profile[(i + 1) % len(profile)][0] * profile[i][1]
                   for i in range(len(profile)))
        if area < 0:
            profile = list(reversed(profile))

        def at(p, t, s, sh):
            return tuple(center[i] + (p[0] * s + sh[0]) * u[i] + (p[1] * s + sh[1]) * v[i] + t * a[i]
                         for i in range(3))
        h = length / 2
        low = [at(p, -h, 1.0, (0, 0)) for p in profile]
        high = [at(p, h, end_scale, shift) for p in profile]
        n = len(profile)
        for i in range(n):
            j = (i + 1) % n
            if end_scale > 1e-6:
                self.face([low[i], low[j], high[j], high[i]], color)
            else:
                self.face([low[i], low[j], high[i]], color)
        cap = cap_color or color
        self.fan(list(reversed(low)), cap)
        if end_scale > 1e-6:
            self.fan(high, cap)

    def fan(self, points, color):
        """A flat star-shaped polygon, as triangles round its centre."""
        if len(points) <= 4:
            return self.face(points, color)
        c = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
        for i in range(len(points)):
            self.face([c, points[i], points[(i + 1) % len(points)]], color)

    def extend(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.colors += other.colors
        self.indices += [base + i for i in other.indices]

    def cylinder(self, center, radius, length, color, axis="y", segments=12, end_scale=1.0, cap_color=None):
        profile = [(radius * math.cos(2 * math.pi * (k + 0.5) / segments),
                    radius * math.sin(2 * math.pi * (k + 0.5) / segments)) for k in range(segments)]
        self.prism(profile, axis, center, length, color, end_scale, cap_color)

    def wheel(self, center, diameter, width, tyre, rim, lugs=14, segments=None):
        """A lugged tyre on a rim, turning round X."""
        r = diameter / 2
        segments = segments or lugs * 2
        profile = []
        for k in range(segments):
            ang = 2 * math.pi * k / segments
            rr = r if k % 2 == 0 else r * 0.93
            profile.append((rr * math.cos(ang), rr * math.sin(ang)))
        self.prism(profile, "x", center, width, tyre)
        for side in (-1, 1):
            cx = center[0] + side * (width / 2 + 0.01)
            self.cylinder((cx, center[1], center[2]), r * 0.58, 0.02, rim, axis="x", segments=10)
            self.cylinder((cx + side * 0.03, center[1], center[2]), r * 0.2, 0.06, _shade(rim, 0.7),
                          axis="x", segments=8)

    def sphere(self, center, radius, color, rings=4, segments=8, squash=1.0):
        pts = lambda r, s: (center[0] + radius * math.sin(math.pi * r / rings) * math.cos(2 * math.pi * s / segments),
                            center[1] + radius * squash * math.cos(math.pi * r / rings),
                            center[2] + radius * math.sin(math.pi * r / rings) * math.sin(2 * math.pi * s / segments))
        for r in range(rings):
            for s in range(segments):
                a, b = pts(r, s), pts(r, s + 1)
                c, d = pts(r + 1, s + 1), pts(r + 1, s)
                if r == 0:
                    self.face([a, c, d], color)
                elif r == rings - 1:
                    self.face([a, b, d], color)
                else:
                    self.face([a, b, c, d], color)


def _shade(color, f):
    return tuple(min(1.0, c * f) for c in color[:3])


shade = _shade

# ---------------------------------------------------------------------------------------------
# Writing


def _to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Node:
    def __init__(self, name, mesh=None, pos=(0, 0, 0), children=None):
        self.name, self.mesh, self.pos, self.children = name, mesh, pos, children or []


def write_glb(root, path):
    """Writes the node tree to `path` (glTF 2.0 binary). Node positions are in the game's axes."""
    nodes, meshes, accessors, views = [], [], [], []
    blob = bytearray()

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def add_mesh(name, m):
        # Into glTF's axes: x mirrored, winding swapped.
        pos = [(_f32(-p[0]), _f32(p[1]), _f32(p[2])) for p in m.positions]
        nor = [(-n[0], n[1], n[2]) for n in m.normals]
        col = [tuple(int(round(_to_linear(c) * 65535)) for c in color) + (65535,) for color in m.colors]
        idx = []
        for t in range(0, len(m.indices), 3):
            idx += [m.indices[t], m.indices[t + 2], m.indices[t + 1]]
        big = len(pos) > 65535
        attrs = {}
        lo = [min(p[i] for p in pos) for i in range(3)]
        hi = [max(p[i] for p in pos) for i in range(3)]
        accessors.append({"bufferView": view(b"".join(struct.pack("<3f", *p) for p in pos), 34962),
                          "componentType": 5126, "count": len(pos), "type": "VEC3", "min": lo, "max": hi})
        attrs["POSITION"] = len(accessors) - 1
        accessors.append({"bufferView": view(b"".join(struct.pack("<3f", *n) for n in nor), 34962),
                          "componentType": 5126, "count": len(nor), "type": "VEC3"})
        attrs["NORMAL"] = len(accessors) - 1
        accessors.append({"bufferView": view(b"".join(struct.pack("<4H", *c) for c in col), 34962),
                          "componentType": 5123, "normalized": True, "count": len(col), "type": "VEC4"})
        attrs["COLOR_0"] = len(accessors) - 1
        accessors.append({"bufferView": view(struct.pack("<%d%s" % (len(idx), "I" if big else "H"), *idx), 34963),
                          "componentType": 5125 if big else 5123, "count": len(idx), "type": "SCALAR"})
        meshes.append({"name": name, "primitives": [{"attributes": attrs, "indices": len(accessors) - 1,
                                                       "material": 0}]})
        return len(meshes) - 1

    def add_node(n):
        entry = {"name": n.name}
        index = len(nodes)
        nodes.append(entry)
        if any(abs(c) > 1e-9 for c in n.pos):
            entry["translation"] = [_f32(-n.pos[0]), _f32(n.pos[1]), _f32(n.pos[2])]
        if n.mesh is not None and n.mesh.indices:
            entry["mesh"] = add_mesh(n.name, n.mesh)
        if n.children:
            entry["children"] = [add_node(c) for c in n.children]
        return index

    add_node(root)
    while len(blob) % 4:
        blob.append(0)
    doc = {"asset": {"version": "2.0", "generator": "furrow tools/models"},
           "scene": 0, "scenes": [{"nodes": [0]}], "nodes": nodes, "meshes": meshes,
           "materials": [{"name": "palette", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1],
                                                                        "metallicFactor": 0, "roughnessFactor": 1}}],
           "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}]}
    text = json.dumps(doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    out = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(text) + 8 + len(blob))
    out += struct.pack("<II", len(text), 0x4E4F534A) + text
    out += struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)
    with open(path, "wb") as f:
        f.write(out)
    return out
