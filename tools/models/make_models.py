#!/usr/bin/env python3
"""Writes every model of the game to assets/models/<name>.glb.

    tools/models/make_models.py            write them
    tools/models/make_models.py --check    fail if a checked-in file differs from what it writes

The models come from the parameter tables of vehicles.py (the shop's tractors and harvesters),
implements.py and scenery.py, and the far versions of the vehicles and crops of lowdetail.py; change a number there and run this again.
"""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from glb import write_glb  # noqa: E402
import implements  # noqa: E402
import lowdetail  # noqa: E402
import scenery  # noqa: E402
import vehicles  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models")


def catalogue():
    """Every model by file name (without .glb)."""
    models = {}
    for name, p in vehicles.TRACTORS.items():
        models[name] = vehicles.tractor(name, p)
    for name, p in vehicles.HARVESTERS.items():
        models[name] = vehicles.harvester(name, p)
    models.update(lowdetail.low_detail())
    models.update(lowdetail.far_crops())
    models.update(implements.implements())
    models.update(scenery.scenery())
    return models


def triangles(node):
    return (node.mesh.triangles() if node.mesh else 0) + sum(triangles(c) for c in node.children)


def main():
    check = "--check" in sys.argv
    os.makedirs(OUT, exist_ok=True)
    stale = []
    with tempfile.TemporaryDirectory() as scratch:
        for name, root in sorted(catalogue().items()):
            path = os.path.join(OUT, name + ".glb")
            data = write_glb(root, os.path.join(scratch, name + ".glb"))
            if check:
                if not os.path.exists(path) or open(path, "rb").read() != data:
                    stale.append(name)
                continue
            with open(path, "wb") as f:
                f.write(data)
            print("%-22s %5d triangles %7d bytes" % (name, triangles(root), len(data)))
    if stale:
        print("models differ from their generator: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
