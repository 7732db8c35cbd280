#!/usr/bin/env python3
"""Writes the game's sound clips as mono WAV files (16-bit PCM, the long loops IMA ADPCM).

Every clip is synthesised here from sines, soft squares and filtered noise with a fixed random
seed, so running the script again gives the same bytes. Loops (music, ambience, engine idle) are
rendered into a circular buffer: whatever rings past the end wraps round to the start, so they
repeat without a seam.

The music of each crop mode is written below as a song: key, tempo, metre, a chord progression,
the order of its four-bar sections, the instruments and the drum pattern; its melody is drawn
per section letter from a fixed seed (so an A section sounds the same each time it comes back).
The long loops (music and ambience) are stored as IMA ADPCM (4 bits a sample, a quarter of 16-bit
PCM), which the game's WAV reader decodes; the short effects stay 16-bit PCM.

    python3 tools/make_sounds.py            # writes assets/sounds/*.wav
    python3 tools/make_sounds.py --out DIR
    python3 tools/make_sounds.py --only music_corn,coin
"""

import argparse
import math
import os
import random

from sounds.synth import (LOOP_RATE, SFX_RATE, TAU, add_tone, fade_edges, loop_crossfade, noise, normalise,
                          note_freq, one_pole_lowpass, silence, write_wav)
from sounds import adpcm, ambience as ambiences, songs


# ---------------------------------------------------------------- the clips

def button():
    r = SFX_RATE
    buf = silence(0.06, r)
    add_tone(buf, r, 0, 0.06, 1850, 0.8, decay=0.012, attack=0.0005, harmonics=((1, 1.0), (2, 0.25)))
    rng = random.Random(11)
    click = one_pole_lowpass(noise(int(0.004 * r), rng), 6000, r)
    for i, s in enumerate(click):
        buf[i] += 0.5 * s * (1 - i / len(click))
    return normalise(fade_edges(buf, r), 0.8), r


def popup():
    r = SFX_RATE
    buf = silence(0.2, r)
    add_tone(buf, r, 0, 0.2, 420, 0.8, decay=0.07, attack=0.004, sweep_to=980,
             harmonics=((1, 1.0), (2, 0.2)))
    return normalise(fade_edges(buf, r), 0.8), r


def alert():
    r = SFX_RATE
    buf = silence(0.62, r)
    soft_square = ((1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05))
    for k, start in enumerate((0.0, 0.21, 0.42)):
        freq = 880 if k != 1 else 740
        add_tone(buf, r, start, 0.17, freq, 0.7, attack=0.004, release=0.03, harmonics=soft_square)
    return normalise(fade_edges(buf, r), 0.8), r


def task_done():
    r = SFX_RATE
    buf = silence(0.9, r)
    bell = ((1, 1.0), (2, 0.35), (3, 0.12))
    for k, name in enumerate(("C5", "E5", "G5", "C6")):
        length = 0.9 - k * 0.09
        add_tone(buf, r, k * 0.09, length, note_freq(name), 0.55, decay=0.18 + 0.06 * k,
                 attack=0.003, release=0.05, harmonics=bell)
    return normalise(fade_edges(buf, r), 0.8), r


def pickup():
    r = SFX_RATE
    buf = silence(0.18, r)
    add_tone(buf, r, 0.0, 0.07, note_freq("E6"), 0.7, decay=0.05, harmonics=((1, 1.0), (2, 0.2)))
    add_tone(buf, r, 0.06, 0.12, note_freq("B6"), 0.7, decay=0.05, harmonics=((1, 1.0), (2, 0.2)))
    return normalise(fade_edges(buf, r), 0.8), r


def hit():
    r = SFX_RATE
    buf = silence(0.28, r)
    add_tone(buf, r, 0, 0.28, 150, 1.0, decay=0.07, attack=0.001, sweep_to=55)
    rng = random.Random(23)
    burst = one_pole_lowpass(noise(int(0.08 * r), rng), 1800, r)
    for i, s in enumerate(burst):
        buf[i] += 0.9 * s * math.exp(-i / (0.015 * r))
    return normalise(fade_edges(buf, r), 0.85), r


def typing():
    r = SFX_RATE
    rng = random.Random(31)
    n = int(0.025 * r)
    raw = noise(n, rng)
    # A high-passed tick: the noise minus its low-passed self.
    low = one_pole_lowpass(raw, 1500, r)
    buf = [(a - b) * math.exp(-i / (0.004 * r)) for i, (a, b) in enumerate(zip(raw, low))]
    add_tone(buf, r, 0, 0.025, 3200, 0.25, decay=0.005, attack=0.0005)
    return normalise(fade_edges(buf, r, 0.0005), 0.6), r


def count():
    r = SFX_RATE
    buf = silence(0.045, r)
    add_tone(buf, r, 0, 0.045, 2350, 0.7, decay=0.012, attack=0.0008, harmonics=((1, 1.0), (2, 0.15)))
    return normalise(fade_edges(buf, r, 0.001), 0.7), r


def ambience():
    """The menus' ambience: wind over a field, low-passed noise swelling twice a loop, and groups of
    bird chirps."""
    r = LOOP_RATE
    length = 12 * r
    fade = r // 2
    rng = random.Random(5)
    wind = one_pole_lowpass(one_pole_lowpass(noise(length + fade, rng), 500, r), 900, r)
    wind = loop_crossfade(wind, length, fade)
    buf = []
    for i, s in enumerate(wind):
        swell = 0.75 + 0.25 * math.sin(TAU * 2 * i / length)  # two swells per loop: seamless
        buf.append(2.2 * s * swell)
    for _ in range(7):
        start = rng.uniform(0, 12)
        for k in range(rng.randint(2, 5)):
            base = rng.uniform(2600, 4200)
            add_tone(buf, r, start + k * rng.uniform(0.09, 0.14), rng.uniform(0.05, 0.09), base, 0.12,
                     attack=0.005, release=0.03, sweep_to=base * rng.uniform(1.25, 1.6), wrap=True)
    return normalise(buf, 0.5), r


def coin():
    """One tick of the coin counter: a short bright ping of two partials that do not fuse, so it
    reads as metal, not as the interface's blips."""
    r = SFX_RATE
    buf = silence(0.07, r)
    add_tone(buf, r, 0, 0.07, 3520, 0.6, decay=0.018, attack=0.0005, release=0.01)
    add_tone(buf, r, 0, 0.07, 3520 * 1.414, 0.35, decay=0.012, attack=0.0005, release=0.01)
    return normalise(fade_edges(buf, r, 0.001), 0.6), r


def level_won():
    """A fanfare: a quick rising C major triad, then the high C held as a bright chord."""
    r = SFX_RATE
    buf = silence(2.2, r)
    brass = ((1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25), (5, 0.15))
    for k, name in enumerate(("C5", "E5", "G5")):
        add_tone(buf, r, k * 0.13, 0.16, note_freq(name), 0.5, attack=0.01, release=0.04, harmonics=brass)
    for name in ("C5", "E5", "G5", "C6"):
        add_tone(buf, r, 0.42, 1.75, note_freq(name), 0.3, decay=0.9, attack=0.02, release=0.3, harmonics=brass)
    bell = ((1, 1.0), (2.76, 0.3), (5.4, 0.1))
    for k, name in enumerate(("C7", "G6", "E7", "C7")):
        add_tone(buf, r, 0.45 + k * 0.11, 0.6, note_freq(name), 0.12, decay=0.15, attack=0.002, harmonics=bell)
    return normalise(fade_edges(buf, r), 0.85), r


def level_lost():
    """Falling by half steps to a low, long note that sags: the level is lost."""
    r = SFX_RATE
    buf = silence(1.9, r)
    soft_square = ((1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05))
    for k, name in enumerate(("G4", "F#4", "F4")):
        add_tone(buf, r, k * 0.3, 0.26, note_freq(name), 0.5, attack=0.01, release=0.06, harmonics=soft_square)
    add_tone(buf, r, 0.9, 1.0, note_freq("E4"), 0.55, attack=0.01, release=0.3, sweep_to=note_freq("E4") * 0.94,
             harmonics=soft_square)
    return normalise(fade_edges(buf, r), 0.8), r


def song(name):
    return lambda: songs.render(name)


def mode_ambience(name):
    return lambda: ambiences.render(name)


def engine_idle():
    """A diesel idling: firing pulses at 28 Hz (56 in the 2 s loop, so it wraps exactly) with a
    rumble of harmonics and noise riding on each pulse."""
    r = LOOP_RATE
    seconds = 2
    length = seconds * r
    fire = 28.0
    rng = random.Random(9)
    fade = r // 10
    grit = one_pole_lowpass(noise(length + fade, rng), 700, r)
    grit = loop_crossfade(grit, length, fade)
    buf = []
    for i in range(length):
        t = i / r
        phase = (t * fire) % 1.0
        pulse = math.exp(-phase * 6.0) * min(1.0, phase * 25.0)  # a soft knock, not a click
        tone = (math.sin(TAU * fire * t) + 0.6 * math.sin(TAU * 2 * fire * t + 0.5) +
                0.35 * math.sin(TAU * 3 * fire * t + 1.1) + 0.2 * math.sin(TAU * 5 * fire * t + 2.0))
        wobble = 1.0 + 0.08 * math.sin(TAU * 1.5 * t)  # 3 slow wobbles a loop
        buf.append((0.55 * tone * (0.6 + 0.4 * pulse) + 1.6 * grit[i] * pulse) * wobble)
    return normalise(buf, 0.7), r


def engine_loop():
    """A diesel under way, the vehicles' running engine: firing pulses at 40 Hz (80 in the 2 s
    loop) with a steadier drone than the idle; the game raises its pitch with speed and load."""
    r = LOOP_RATE
    seconds = 2
    length = seconds * r
    fire = 40.0
    rng = random.Random(13)
    fade = r // 10
    grit = one_pole_lowpass(noise(length + fade, rng), 900, r)
    grit = loop_crossfade(grit, length, fade)
    buf = []
    for i in range(length):
        t = i / r
        phase = (t * fire) % 1.0
        pulse = math.exp(-phase * 4.0) * min(1.0, phase * 30.0)
        tone = (math.sin(TAU * fire * t) + 0.7 * math.sin(TAU * 2 * fire * t + 0.3) +
                0.4 * math.sin(TAU * 3 * fire * t + 0.9) + 0.25 * math.sin(TAU * 4 * fire * t + 1.7))
        buf.append(0.6 * tone * (0.75 + 0.25 * pulse) + 1.1 * grit[i] * pulse)
    return normalise(buf, 0.7), r


CLIPS = {
    "button": button,
    "popup": popup,
    "alert": alert,
    "task_done": task_done,
    "pickup": pickup,
    "hit": hit,
    "typing": typing,
    "count": count,
    "coin": coin,
    "level_won": level_won,
    "level_lost": level_lost,
    "music": song("music"),
    "music_wheat": song("music_wheat"),
    "music_corn": song("music_corn"),
    "music_sunflower": song("music_sunflower"),
    "ambience": ambience,
    "ambience_wheat": mode_ambience("ambience_wheat"),
    "ambience_corn": mode_ambience("ambience_corn"),
    "ambience_sunflower": mode_ambience("ambience_sunflower"),
    "engine_idle": engine_idle,
    "engine_loop": engine_loop,
}
# Long loops, stored compressed.
ADPCM = {"music", "music_wheat", "music_corn", "music_sunflower",
         "ambience", "ambience_wheat", "ambience_corn", "ambience_sunflower"}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(os.path.dirname(here), "assets", "sounds")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder to write the WAV files to")
    parser.add_argument("--only", default="", help="comma-separated clip names to write (default: all)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    wanted = [n for n in args.only.split(",") if n] or list(CLIPS)
    unknown = [n for n in wanted if n not in CLIPS]
    if unknown:
        parser.error("no clip named " + ", ".join(unknown) + " (clips: " + ", ".join(CLIPS) + ")")
    total = 0
    for name in wanted:
        buf, rate = CLIPS[name]()
        path = os.path.join(args.out, name + ".wav")
        (adpcm.write_wav if name in ADPCM else write_wav)(path, buf, rate)
        size = os.path.getsize(path)
        total += size
        kind = "ADPCM" if name in ADPCM else "PCM16"
        print(f"{name + '.wav':22} {len(buf) / rate:6.2f} s  {rate} Hz {kind}  {size / 1024:7.1f} KiB")
    print(f"{'total':22} {total / 1024:32.1f} KiB")


if __name__ == "__main__":
    main()
