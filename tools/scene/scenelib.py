"""Small helpers for writing scene and prefab JSON by program, and a printer that keeps the
output readable: short values stay on one line, longer ones open up, and a "//" key on an
object becomes a comment line above it."""

import json
import math
import textwrap

# ---------------------------------------------------------------------------------------------
# Building blocks


def num(v):
    """Rounds a number for the file: 3 decimals, integral values written as integers."""
    if isinstance(v, bool) or not isinstance(v, (int, float)):
        return v
    r = round(float(v), 3)
    if r == 0:
        return 0
    return int(r) if r == int(r) else r


def vec(*values):
    return [num(v) for v in values]


def obj(id=None, name=None, tag=None, active=None, pos=None, rot=None, scale=None, comps=None,
        children=None, comment=None, keep=None):
    o = {}
    if comment:
        o["//"] = comment
    if id is not None:
        o["id"] = id
    if name is not None and name != id:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if keep:
        o["keep"] = True
    if pos is not None and any(num(p) != 0 for p in pos):
        o["position"] = vec(*pos)
    if rot is not None and any(num(r) != 0 for r in rot):
        o["rotation"] = vec(*rot)
    if scale is not None:
        if isinstance(scale, (int, float)):
            if num(scale) != 1:
                o["scale"] = num(scale)
        elif any(num(s) != 1 for s in scale):
            o["scale"] = vec(*scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def inst(prefab, id=None, name=None, tag=None, active=None, pos=None, rot=None, scale=None,
         overrides=None, comment=None):
    """An instance of assets/prefabs/<prefab>.json."""
    o = {}
    if comment:
        o["//"] = comment
    o["prefab"] = prefab
    if id is not None:
        o["id"] = id
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None and any(num(p) != 0 for p in pos):
        o["position"] = vec(*pos)
    if rot is not None and any(num(r) != 0 for r in rot):
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale) if not isinstance(scale, (int, float)) else num(scale)
    if overrides:
        o["overrides"] = overrides
    return o


def comp(type_name, enabled=None, **fields):
    c = {"type": type_name}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = {k: clean(v) for k, v in fields.items()}
    return c


def clean(v):
    if isinstance(v, dict):
        return {k: clean(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [clean(x) for x in v]
    return num(v)


def ref(id, component=None):
    r = {"ref": id}
    if component:
        r["component"] = component
    return r


def call(target, operation, *arguments, component=None):
    c = {"target": ref(target)}
    if component:
        c["component"] = component
    c["operation"] = operation
    if arguments:
        c["arguments"] = [clean(a) for a in arguments]
    return c


def event(*calls):
    return {"calls": list(calls)}


def action(*calls):
    """A CustomeEventonActionComplete record."""
    return {"onActionComplete": event(*calls)}


def shape(shape_name, material):
    return [comp("MeshFilter", shape=shape_name), comp("MeshRenderer", materials=[material])]


def part(name, shape_name, material, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), id=None,
         children=None, extra=None, active=None, tag=None):
    """A visible piece: a primitive shape with one material."""
    comps = shape(shape_name, material) + (extra or [])
    return obj(id=id, name=name, pos=pos, rot=rot, scale=scale, comps=comps, children=children,
               active=active, tag=tag)


def model(name, file, node="", pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), fallback="Cube", material="model",
          id=None, children=None, extra=None, active=None, tag=None):
    """A visible piece drawn from a model file (assets/models/<file>), one node of it or all of
    it; `fallback` is the primitive drawn if the file cannot be read."""
    fields = {"shape": fallback, "model": file}
    if node:
        fields["node"] = node
    comps = [comp("MeshFilter", **fields), comp("MeshRenderer", materials=[material])] + (extra or [])
    return obj(id=id, name=name, pos=pos, rot=rot, scale=scale, comps=comps, children=children,
               active=active, tag=tag)


def yaw_towards(dx, dz):
    """The yaw (degrees) that turns +Z towards (dx, dz)."""
    return math.degrees(math.atan2(dx, dz))


# ---------------------------------------------------------------------------------------------
# Printing

WIDTH = 110


def _inline(v):
    return json.dumps(v, separators=(", ", ": "), ensure_ascii=False)


def _fmt(v, indent, used=None):
    """`indent`: the block's indentation; `used`: columns taken on the first line before v."""
    used = indent if used is None else used
    pad = " " * indent
    inner = " " * (indent + 2)
    if isinstance(v, dict):
        body = {k: x for k, x in v.items() if k != "//"}
        text = _inline(body)
        if used + len(text) <= WIDTH:
            return text
        items = []
        for k, x in body.items():
            head = inner + json.dumps(k) + ": "
            items.append(head + _fmt(x, indent + 2, len(head)))
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        text = _inline(v)
        has_comments = any(isinstance(x, dict) and "//" in x for x in v)
        if not has_comments and used + len(text) <= WIDTH:
            return text
        items = []
        for x in v:
            lines = ""
            if isinstance(x, dict) and "//" in x:
                for para in str(x["//"]).split("\n"):
                    for line in textwrap.wrap(para, WIDTH - len(inner) - 3) or [""]:
                        lines += inner + "// " + line + "\n"
            items.append(lines + inner + _fmt(x, indent + 2))
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return _inline(v)


def dumps(value, header=None):
    out = ""
    if header:
        out += "".join("// " + line + "\n" if line else "//\n" for line in header.strip("\n").split("\n"))
    return out + _fmt(value, 0) + "\n"


def write(path, value, header=None):
    text = dumps(clean(value), header)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return len(text)
