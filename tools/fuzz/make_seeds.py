#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets under tests/fuzz/corpus/ from the real game data.

scene/        the shipped scenes cut into small scenes: every object of the gameplay scene down
              to a few levels deep on its own, plus the small test scenes whole.
preferences/  stores as the game writes them: empty, typical, every kind of value.
console/      small Lua value expressions of every kind the console converts.

Rerun it after the scenes change; the output is the same byte for byte for the same input.
"""
import hashlib
import json
import pathlib
import re
import sqlite3
import struct
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "tests" / "fuzz" / "corpus"
MAX_SEED = 6000  # bytes: small seeds keep the fuzzer fast


def strip_comments(text):
    return "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("//"))


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def cuts(objects, depth, out):
    for obj in objects:
        text = json.dumps({"objects": [obj]}, separators=(",", ":"), sort_keys=True)
        if len(text) <= MAX_SEED:
            out.append(text)
        if depth > 0:
            cuts(obj.get("children", []), depth - 1, out)


def scene_seeds():
    folder = OUT / "scene"
    texts = []
    gameplay = json.loads(strip_comments((ROOT / "assets" / "scenes" / "gameplay.json").read_text()))
    cuts(gameplay["objects"], 2, texts)
    for extra in sorted((ROOT / "tests" / "data" / "scenes" / "scenes").glob("*.json")) + \
            sorted((ROOT / "assets" / "scenes").glob("empty.json")):
        if extra.name != "build.json":
            texts.append(strip_comments(extra.read_text()))
    seen = set()
    for text in texts:
        digest = hashlib.sha1(text.encode()).hexdigest()[:12]
        if digest in seen:
            continue
        seen.add(digest)
        write(folder, "cut-" + digest + ".json", text.encode())


def store(path, rows):
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")
    db.executemany("INSERT INTO prefs(key, kind, value) VALUES(?, ?, ?)", rows)
    db.commit()
    db.close()


def float_bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def preference_seeds():
    folder = OUT / "preferences"
    stores = {
        "empty": [],
        "progress": [("Coins", 1, 4200), ("levelsUnlocked", 1, 41), ("PlayerName", 3, "Farmer"),
                     ("SoundVolume", 2, float_bits(0.75))],
        "kinds": [("int", 1, -2147483648), ("float", 2, float_bits(-0.0)), ("string", 3, "x" * 300),
                  ("odd", 9, "unknown kind"), ("", 3, "")],
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, rows in stores.items():
            path = pathlib.Path(tmp) / (name + ".sqlite")
            store(path, rows)
            write(folder, name + ".sqlite", path.read_bytes())


def console_seeds():
    folder = OUT / "console"
    values = ["nil", "true", "42", "-0.5", "1e400", "0/0", "'text'", "{1, 2, 3}", "{x = 1, y = 2, z = 3}",
              "{r = 1, g = 0.5, b = 0, a = 1}", "{{1, 2}, {3, 4}}", "{name = 'Level 3', value = 7}",
              "string.rep('a', 100)", "{1, 'two', {three = 3}}", "math.huge", "-math.huge", "2^53", "2^31",
              "-(2^31) - 1", "{}"]
    for i, value in enumerate(values):
        write(folder, "value-%02d.lua" % i, value.encode())


if __name__ == "__main__":
    scene_seeds()
    preference_seeds()
    console_seeds()
