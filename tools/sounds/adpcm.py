"""IMA ADPCM mono WAV writing (format tag 0x11): 4 bits a sample, blocks of 512 bytes. Each block
opens with the exact sample and the step index, so an error never carries past a block."""

import struct

STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
    107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724,
    796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026,
    4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
    20350, 22385, 24623, 27086, 29794, 32767]
INDEX = [-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8]
BLOCK = 512
PER_BLOCK = (BLOCK - 4) * 2 + 1


def encode(samples):
    """samples: 16-bit integers. Returns the data chunk's bytes."""
    out = bytearray()
    index = 0
    for start in range(0, len(samples), PER_BLOCK):
        block = samples[start:start + PER_BLOCK]
        pred = block[0]
        out += struct.pack("<hBB", pred, index, 0)
        nibbles = []
        for s in block[1:]:
            step = STEPS[index]
            diff = s - pred
            nib = 0
            if diff < 0:
                nib = 8
                diff = -diff
            vpdiff = step >> 3
            if diff >= step:
                nib |= 4
                diff -= step
                vpdiff += step
            step >>= 1
            if diff >= step:
                nib |= 2
                diff -= step
                vpdiff += step
            step >>= 1
            if diff >= step:
                nib |= 1
                vpdiff += step
            pred = pred - vpdiff if nib & 8 else pred + vpdiff
            pred = max(-32768, min(32767, pred))
            index = max(0, min(88, index + INDEX[nib]))
            nibbles.append(nib)
        if len(nibbles) % 2:
            nibbles.append(0)
        out += bytes(nibbles[i] | (nibbles[i + 1] << 4) for i in range(0, len(nibbles), 2))
    return bytes(out)


def write_wav(path, buf, rate):
    """Floats -1..1, mono, as an IMA ADPCM WAV with a fact chunk (the exact sample count)."""
    pcm = [int(round(max(-1.0, min(1.0, v)) * 32767)) for v in buf]
    data = encode(pcm)
    byte_rate = rate * BLOCK // PER_BLOCK
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, rate, byte_rate, BLOCK, 4, 2, PER_BLOCK)
    body = b"WAVE"
    body += b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"fact" + struct.pack("<I", 4) + struct.pack("<I", len(pcm))
    body += b"data" + struct.pack("<I", len(data)) + data
    if len(data) % 2:
        body += b"\0"
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
