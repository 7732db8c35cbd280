"""Building blocks of the sound generator: tones, noise, filters, loops and the WAV writers."""

import math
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
    """16-bit PCM mono."""
    frames = bytearray()
    for s in buf:
        v = max(-1.0, min(1.0, s))
        frames += struct.pack("<h", int(round(v * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def midi_freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def mix_into(buf, start, samples, gain=1.0):
    """Adds samples into the circular buffer buf from sample `start` (wrapping at its end)."""
    n = len(buf)
    j = start % n
    pos = 0
    while pos < len(samples):
        take = min(len(samples) - pos, n - j)
        seg = samples[pos:pos + take]
        if gain == 1.0:
            buf[j:j + take] = [a + b for a, b in zip(buf[j:j + take], seg)]
        else:
            buf[j:j + take] = [a + gain * b for a, b in zip(buf[j:j + take], seg)]
        pos += take
        j = 0
