"""The ambience loops: the menu's, and one per crop mode (wind, birds, insects in different
measures). Each is noise and chirps rendered round a 20-second loop."""

import math
import random

from sounds.synth import LOOP_RATE, TAU, add_tone, loop_crossfade, noise, normalise, one_pole_lowpass

# wind: loudness and low-pass cutoff (Hz), swells a loop; birds: chirp groups a loop and their
# pitch range; larks: rising trills; crickets: chirp trains a loop; bees: buzzing passes a loop.
MODES = {
    "ambience_wheat": dict(seconds=20, seed=51, wind=(2.6, 700), swells=3, birds=(6, 2600, 4000), larks=4,
                           crickets=0, bees=0),
    "ambience_corn": dict(seconds=20, seed=52, wind=(1.6, 1200), swells=2, birds=(3, 2200, 3400), larks=0,
                          crickets=14, bees=0),
    "ambience_sunflower": dict(seconds=20, seed=53, wind=(1.2, 500), swells=2, birds=(9, 2800, 4600), larks=1,
                               crickets=0, bees=5),
}


def wind(length, fade, rng, loudness, cutoff, swells, rate):
    w = one_pole_lowpass(one_pole_lowpass(noise(length + fade, rng), cutoff, rate), cutoff * 1.8, rate)
    w = loop_crossfade(w, length, fade)
    return [loudness * s * (0.7 + 0.3 * math.sin(TAU * swells * i / length)) for i, s in enumerate(w)]


def chirps(buf, rate, rng, groups, low, high, seconds):
    for _ in range(groups):
        start = rng.uniform(0, seconds)
        for k in range(rng.randint(2, 5)):
            base = rng.uniform(low, high)
            add_tone(buf, rate, start + k * rng.uniform(0.09, 0.14), rng.uniform(0.05, 0.09), base, 0.12,
                     attack=0.005, release=0.03, sweep_to=base * rng.uniform(1.25, 1.6), wrap=True)


def lark(buf, rate, rng, seconds):
    """A long rising trill: many quick notes wobbling upwards."""
    start = rng.uniform(0, seconds)
    base = rng.uniform(2400, 3000)
    for k in range(rng.randint(12, 20)):
        f = base * (1 + 0.02 * k) * (1.12 if k % 2 else 1.0)
        add_tone(buf, rate, start + k * 0.055, 0.045, f, 0.08, attack=0.004, release=0.015, wrap=True)


def cricket(buf, rate, rng, seconds):
    """A train of short pulses of one high tone."""
    start = rng.uniform(0, seconds)
    f = rng.uniform(4200, 4800)
    for k in range(rng.randint(3, 6)):
        for p in range(3):
            add_tone(buf, rate, start + k * 0.25 + p * 0.03, 0.018, f, 0.05, attack=0.002, release=0.006, wrap=True)


def bee(buf, rate, rng, seconds):
    """A bee passing: a buzz whose loudness rises and falls over two seconds and whose pitch wavers."""
    first = int(rng.uniform(0, seconds) * rate)
    n = int(2.2 * rate)
    f = rng.uniform(190, 240)
    phase = 0.0
    for i in range(n):
        t = i / rate
        phase += TAU * f * (1 + 0.03 * math.sin(TAU * 3 * t)) / rate
        env = 0.05 * math.sin(math.pi * t / 2.2) ** 2
        s = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.3 * math.sin(3 * phase) + 0.2 * math.sin(5 * phase)
        buf[(first + i) % len(buf)] += env * s


def render(name):
    m = MODES[name]
    rate = LOOP_RATE
    seconds = m["seconds"]
    length = seconds * rate
    rng = random.Random(m["seed"])
    buf = wind(length, rate // 2, rng, m["wind"][0], m["wind"][1], m["swells"], rate)
    chirps(buf, rate, rng, m["birds"][0], m["birds"][1], m["birds"][2], seconds)
    for _ in range(m["larks"]):
        lark(buf, rate, rng, seconds)
    for _ in range(m["crickets"]):
        cricket(buf, rate, rng, seconds)
    for _ in range(m["bees"]):
        bee(buf, rate, rng, seconds)
    return normalise(buf, 0.5), rate
