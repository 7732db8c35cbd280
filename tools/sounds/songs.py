"""The music: one song per crop mode and one for the menus, written as readable parameters.

A song is a key (the MIDI note of its tonic), a tempo, a metre (beats a bar), a chord progression
of one chord a bar in roman numerals of the major scale, its sections in order (each letter four
bars; "i" is the intro, accompaniment only), its lead instrument and melody rhythm (beats of each
note of a bar, a negative length is a rest), the accompaniment pattern and the drum pattern (per
beat of a bar: k kick, s snare or clap, h hat, x shaker; several letters sound together). The
melody of each section letter is drawn from the song's seed, once: a repeat is a real repeat.
"""

import math
import random

from sounds.synth import LOOP_RATE, TAU, midi_freq, mix_into, noise, normalise, one_pole_lowpass

SONGS = {
    # The menus: calm, C major, I - vi - IV - V.
    "music": dict(key=60, bpm=96, meter=4, progression="I vi IV V", sections="iABA", seed=3,
                  lead="flute", rhythm=[1, 1, 1.5, 0.5], accomp="arp", drums=["k", "h", "k", "h"],
                  lead_octave=1, level=dict(lead=0.22, accomp=0.14, pad=0.09, bass=0.3, drums=0.35)),
    # Wheat: golden and open, G major, a country shuffle with a fiddle-like lead.
    "music_wheat": dict(key=55, bpm=100, meter=4, progression="I IV vi V", sections="iAABBAA", seed=11,
                        lead="fiddle", rhythm=[1.5, 0.5, 1, 0.5, 0.5], accomp="strum",
                        drums=["kx", "sx", "kx", "sx"], lead_octave=1,
                        level=dict(lead=0.2, accomp=0.16, pad=0.07, bass=0.32, drums=0.4)),
    # Corn: green and busy, A minor (vi of C), marimba over claps and hats.
    "music_corn": dict(key=60, bpm=112, meter=4, progression="vi IV I V", sections="iAABABAA", seed=23,
                       lead="marimba", rhythm=[0.5, 0.5, 1, 0.5, 0.5, 1], accomp="arp",
                       drums=["kh", "sh", "kh", "sh"], lead_octave=1,
                       level=dict(lead=0.24, accomp=0.13, pad=0.08, bass=0.34, drums=0.42)),
    # Sunflower: bright and swaying, F major in three, a flute over a waltz.
    "music_sunflower": dict(key=53, bpm=132, meter=3, progression="I vi ii V", sections="iAABAABBAABA", seed=37,
                            lead="flute", rhythm=[2, 1], accomp="waltz", drums=["k", "h", "h"], lead_octave=2,
                            level=dict(lead=0.22, accomp=0.15, pad=0.1, bass=0.3, drums=0.3)),
}

MAJOR = [0, 2, 4, 5, 7, 9, 11]
NUMERALS = {"I": 0, "ii": 1, "iii": 2, "IV": 3, "V": 4, "vi": 5}

# Instruments: harmonics, attack, decay time constant (None: held), release, in seconds.
INSTRUMENTS = {
    "pad": (((1, 1.0), (2, 0.18), (3, 0.06)), 0.35, None, 0.5),
    "pluck": (((1, 1.0), (2, 0.3), (3, 0.08)), 0.004, 0.22, 0.08),
    "strum": (((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.08)), 0.006, 0.35, 0.08),
    "bass": (((1, 1.0), (2, 0.5), (3, 0.2)), 0.01, 0.45, 0.1),
    "fiddle": (((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2), (5, 0.12)), 0.04, None, 0.09),
    "marimba": (((1, 1.0), (4, 0.22), (10, 0.04)), 0.002, 0.16, 0.05),
    "flute": (((1, 1.0), (2, 0.12), (3, 0.04)), 0.05, None, 0.1),
}


def scale_note(key, degree):
    """The MIDI note of a scale degree (0 = tonic; may be negative or past 6)."""
    octave, d = divmod(degree, 7)
    return key + 12 * octave + MAJOR[d]


class Renderer:
    """Renders notes once per (instrument, note, length) and mixes them round a loop."""

    def __init__(self, rate):
        self.rate = rate
        self.cache = {}

    def note(self, instrument, midi, seconds):
        k = (instrument, midi, round(seconds, 4))
        if k not in self.cache:
            harmonics, attack, decay, release = INSTRUMENTS[instrument]
            n = int(seconds * self.rate)
            f = midi_freq(midi)
            vib = instrument in ("fiddle", "flute")
            out = [0.0] * n
            phase = 0.0
            for i in range(n):
                t = i / self.rate
                # A slow vibrato that sets in after a quarter second on the bowed and blown leads.
                ff = f * (1 + 0.004 * math.sin(TAU * 5.5 * t) * min(1.0, t * 4)) if vib else f
                phase += TAU * ff / self.rate
                env = 1.0
                if t < attack:
                    env = t / attack
                if decay is not None:
                    env *= math.exp(-t / decay)
                left = seconds - t
                if left < release:
                    env *= left / release
                out[i] = env * sum(a * math.sin(h * phase) for h, a in harmonics)
            self.cache[k] = out
        return self.cache[k]


def drum_hits(rate):
    rng = random.Random(41)
    kick = [math.sin(TAU * (45 * t + 75 * 0.04 * (1 - math.exp(-t / 0.04)))) * math.exp(-t / 0.09)
            for t in (i / rate for i in range(int(0.3 * rate)))]
    snare_noise = one_pole_lowpass(noise(int(0.18 * rate), rng), 3500, rate)
    snare = [s * math.exp(-i / (0.045 * rate)) for i, s in enumerate(snare_noise)]
    raw = noise(int(0.05 * rate), rng)
    low = one_pole_lowpass(raw, 5000, rate)
    hat = [(a - b) * math.exp(-i / (0.012 * rate)) for i, (a, b) in enumerate(zip(raw, low))]
    raw = noise(int(0.08 * rate), rng)
    low = one_pole_lowpass(raw, 3000, rate)
    shaker = [(a - b) * min(1.0, i / (0.01 * rate)) * math.exp(-i / (0.025 * rate))
              for i, (a, b) in enumerate(zip(raw, low))]
    return {"k": (kick, 1.0), "s": (snare, 0.55), "h": (hat, 0.35), "x": (shaker, 0.3)}


def melody(song, rng, bars, chords):
    """A list of (start beat, length in beats, scale degree) for `bars` bars over `chords`."""
    out = []
    degree = 4  # start on the fifth
    beat = 0.0
    for bar in range(bars):
        root = chords[bar % len(chords)]
        chord_tones = [root, root + 2, root + 4]
        rhythm = song["rhythm"]
        # The last bar of a section lands on a long chord tone.
        if bar == bars - 1:
            rhythm = [song["meter"] - 1, -1]
        pos = 0.0
        for length in rhythm:
            if length < 0:
                pos -= length
                continue
            if pos == 0 or length >= 1.5:
                # Strong beats and long notes: the chord tone nearest the line.
                degree = min((c + 7 * o for c in chord_tones for o in (-1, 0, 1)), key=lambda d: abs(d - degree))
            else:
                degree += rng.choice([-2, -1, -1, 1, 1, 2])
            degree = max(-1, min(9, degree))
            out.append((beat + pos, length, degree))
            pos += length
        beat += song["meter"]
    return out


def render(name):
    song = SONGS[name]
    rate = LOOP_RATE
    r = Renderer(rate)
    beat = 60.0 / song["bpm"]
    meter = song["meter"]
    chords = [NUMERALS[c] for c in song["progression"].split()]
    sections = song["sections"]
    bars = 4 * len(sections)
    length = int(round(bars * meter * beat * rate))
    buf = [0.0] * length
    lv = song["level"]
    key = song["key"]
    rng = random.Random(song["seed"])
    tunes = {}
    drums = drum_hits(rate)

    def at(b):
        return int(round(b * beat * rate))

    for s, letter in enumerate(sections):
        first_bar = 4 * s
        for k in range(4):
            bar = first_bar + k
            start = bar * meter
            root = chords[bar % len(chords)]
            triad = [scale_note(key, root + d) for d in (0, 2, 4)]
            for m in triad:
                mix_into(buf, at(start), r.note("pad", m, meter * beat + 0.3), lv["pad"])
            bass = scale_note(key - 24, root)
            bass_beats = [0] if meter == 3 else [0, 2]
            for b in bass_beats:
                mix_into(buf, at(start + b), r.note("bass", bass, beat * 1.8), lv["bass"])
            if song["accomp"] == "arp":
                for e, tone in enumerate([0, 1, 2, 1, 0, 2, 1, 2][:meter * 2]):
                    mix_into(buf, at(start + e / 2), r.note("pluck", triad[tone] + 12, beat * 1.5), lv["accomp"])
            elif song["accomp"] == "strum":
                for b in range(meter):
                    for i, m in enumerate(triad):  # a strum: the strings a few ms apart
                        mix_into(buf, at(start + b + (0.5 if b % 2 else 0)) + i * int(0.012 * rate),
                                 r.note("strum", m + 12, beat * 0.9), lv["accomp"] * 0.6)
            else:  # waltz: bass on one, chord on two and three
                for b in (1, 2):
                    for m in triad:
                        mix_into(buf, at(start + b), r.note("pluck", m + 12, beat * 0.8), lv["accomp"] * 0.7)
            for b, hits in enumerate(song["drums"]):
                for h in hits:
                    sample, gain = drums[h]
                    mix_into(buf, at(start + b), sample, lv["drums"] * gain)
                    if h in "hx":  # hats and shakers on the off-beat too
                        mix_into(buf, at(start + b + 0.5), sample, lv["drums"] * gain * 0.6)
        if letter == "i":
            continue
        if letter not in tunes:
            tunes[letter] = melody(song, rng, 4, [chords[(first_bar + k) % len(chords)] for k in range(4)])
        for b, length_beats, degree in tunes[letter]:
            m = scale_note(key + 12 * song["lead_octave"], degree)
            mix_into(buf, at(first_bar * meter + b), r.note(song["lead"], m, length_beats * beat * 0.95), lv["lead"])
    return normalise(buf, 0.7), rate
