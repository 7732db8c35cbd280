#!/usr/bin/env python3
"""Writes the game's sound clips as 16-bit mono WAV files.

Every clip is synthesised here from sines, soft squares and filtered noise with a fixed random
seed, so running the script again gives the same bytes. Loops (music, ambience, engine idle) are
rendered into a circular buffer: whatever rings past the end wraps round to the start, so they
repeat without a seam.

    python3 tools/make_sounds.py            # writes assets/sounds/*.wav
    python3 tools/make_sounds.py --out DIR
"""

import argparse
import math
import os
import random
import struct
import wave

SFX_RATE = 44100
LOOP_RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def silence(seconds, rate):
    return [0.0] * int(round(seconds * rate))


def note_freq(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((semis + 12 * (octave - 4)) / 12.0)


def add_tone(buf, rate, start, seconds, freq, amp, decay=None, attack=0.003, release=0.01,
             harmonics=((1, 1.0),), sweep_to=None, wrap=False):
    """Adds a tone to buf from `start` seconds: a sum of harmonics with an attack, an exponential
    decay (time constant `decay` s, or none) and a release at the end. With sweep_to the
    frequency glides exponentially to that value. With wrap the tone continues at the start of
    the buffer when it runs past the end (for loops)."""
    n = int(seconds * rate)
    first = int(start * rate)
    phase = 0.0
    for i in range(n):
        t = i / rate
        if sweep_to is None:
            f = freq
        else:
            f = freq * (sweep_to / freq) ** (t / seconds)
        phase += TAU * f / rate
        env = amp
        if t < attack:
            env *= t / attack
        if decay is not None:
            env *= math.exp(-t / decay)
        left = seconds - t
        if left < release:
            env *= left / release
        s = 0.0
        for k, a in harmonics:
            s += a * math.sin(k * phase)
        j = first + i
        if wrap:
            j %= len(buf)
        elif j >= len(buf):
            break
        buf[j] += env * s


def one_pole_lowpass(samples, cutoff, rate, state=0.0):
    a = math.exp(-TAU * cutoff / rate)
    out = []
    y = state
    for x in samples:
        y = (1 - a) * x + a * y
        out.append(y)
    return out


def noise(count, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def loop_crossfade(samples, loop_length, fade):
    """Makes a loop of loop_length from samples (which must run `fade` longer): the head is
    faded in while the tail past the loop end fades out over it, with equal power (the material
    is uncorrelated noise)."""
    out = samples[:loop_length]
    for i in range(fade):
        w = i / fade
        out[i] = samples[i] * math.sqrt(w) + samples[loop_length + i] * math.sqrt(1 - w)
    return out


def normalise(buf, peak):
    top = max(abs(s) for s in buf) or 1.0
    return [s * peak / top for s in buf]


def fade_edges(buf, rate, seconds=0.002):
    n = min(len(buf) // 2, int(seconds * rate))
    for i in range(n):
        w = i / n
        buf[i] *= w
        buf[-1 - i] *= w
    return buf


def write_wav(path, buf, rate):
    frames = bytearray()
    for s in buf:
        v = max(-1.0, min(1.0, s))
        frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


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


def music():
    """I - vi - IV - V in C at 96 beats a minute, four beats a chord: 10 s. Pad, bass and a
    plucked arpeggio, rendered round the loop."""
    r = LOOP_RATE
    beat = 60.0 / 96.0
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
    roots = ["C2", "A1", "F1", "G1"]
    total = beat * 4 * len(chords)
    buf = silence(total, r)
    pad = ((1, 1.0), (2, 0.18), (3, 0.06))
    pluck = ((1, 1.0), (2, 0.3), (3, 0.08))
    arp_pattern = [0, 1, 2, 1, 0, 2, 1, 2]  # chord tones by eighth note
    for c, chord in enumerate(chords):
        bar = c * beat * 4
        for name in chord:
            add_tone(buf, r, bar, beat * 4 + 0.3, note_freq(name), 0.11, attack=0.35, release=0.6,
                     harmonics=pad, wrap=True)
        for b in (0, 2):
            add_tone(buf, r, bar + b * beat, beat * 1.8, note_freq(roots[c]) * 2, 0.32, decay=0.45,
                     attack=0.01, release=0.1, harmonics=((1, 1.0), (2, 0.5), (3, 0.2)), wrap=True)
        for e, tone in enumerate(arp_pattern):
            octave_up = note_freq(chord[tone]) * 2
            add_tone(buf, r, bar + e * beat / 2, beat * 1.5, octave_up, 0.16, decay=0.22,
                     attack=0.004, release=0.08, harmonics=pluck, wrap=True)
    return normalise(buf, 0.7), r


def ambience():
    """Wind over a field: low-passed noise swelling twice a loop, and groups of bird chirps."""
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
    "music": music,
    "ambience": ambience,
    "engine_idle": engine_idle,
    "engine_loop": engine_loop,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(os.path.dirname(here), "assets", "sounds")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder to write the WAV files to")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    for name, make in CLIPS.items():
        buf, rate = make()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, buf, rate)
        size = os.path.getsize(path)
        total += size
        print(f"{name + '.wav':18} {len(buf) / rate:6.2f} s  {rate} Hz  {size / 1024:7.1f} KiB")
    print(f"{'total':18} {total / 1024:26.1f} KiB")


if __name__ == "__main__":
    main()
