/*
 * Expands mono IMA ADPCM blocks into 16-bit samples. The check walks the block headers and counts
 * the samples, the block decoder rebuilds one block from its header and nibbles, and the
 * whole-stream decoder runs the first and then the second over each block. The block decoder
 * reports no errors, so its input must have passed the check.
 */
#include "engine/audio/ImaAdpcm.h"

#include <algorithm>
#include <array>

namespace furrow {

namespace {

// Quantiser step sizes, picked by a step index that has to stay within 0 to 88.
constexpr std::array<int, 89> stepTable{
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Step index change for each nibble. Small differences shrink the step and large ones grow it; the
// halves match because bit 3 is only the sign.
constexpr std::array<int, 16> indexTable{-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

std::int16_t sample16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

bool checkImaAdpcmMono(std::span<const std::uint8_t> data, std::uint32_t blockAlign, std::uint32_t& samplesPerBlock,
                       std::size_t& samples, std::string& error) {
    if (blockAlign < 5) {
        error = "IMA ADPCM block size " + std::to_string(blockAlign) + " is too small (at least 5 bytes)";
        return false;
    }
    // The header gives one sample and each later byte two: 256 bytes hold 252 * 2 + 1 = 505.
    const std::uint32_t fullBlock = (blockAlign - 4) * 2 + 1;
    if (samplesPerBlock == 0) samplesPerBlock = fullBlock;
    if (samplesPerBlock > fullBlock) {
        error = "IMA ADPCM blocks of " + std::to_string(blockAlign) + " bytes cannot hold " +
                std::to_string(samplesPerBlock) + " samples";
        return false;
    }
    samples = 0;
    for (std::size_t at = 0; at < data.size(); at += blockAlign) {
        const std::size_t size = std::min<std::size_t>(blockAlign, data.size() - at);
        // Without a full header, size - 4 below would wrap around to a huge count.
        if (size < 4) {
            error = "the last IMA ADPCM block is cut short (" + std::to_string(size) + " bytes)";
            return false;
        }
        const int index = data[at + 2];
        if (index > 88) {
            error = "an IMA ADPCM block starts with step index " + std::to_string(index) + " (0 to 88)";
            return false;
        }
        // A short last block holds as many samples as its bytes do.
        samples += std::min<std::size_t>(samplesPerBlock, (size - 4) * 2 + 1);
    }
    return true;
}

std::uint32_t decodeImaAdpcmBlock(const std::uint8_t* b, std::size_t size, std::uint32_t count, std::int16_t* out) {
    // The header sample is little-endian and signed, so bytes ff ff mean -1, not 65535.
    int predictor = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
    int index = std::min<int>(b[2], 88);
    // Needs `size` to be at least 4, which the check ensures.
    const std::uint32_t samples = std::min<std::uint32_t>(count, static_cast<std::uint32_t>((size - 4) * 2 + 1));
    if (samples == 0) return 0;
    out[0] = sample16(predictor);
    for (std::uint32_t n = 1; n < samples; ++n) {
        // Sample 0 came from the header, so samples 1 and 2 share byte 4, samples 3 and 4 byte 5.
        const std::uint8_t byte = b[4 + (n - 1) / 2];
        const int nibble = (n - 1) % 2 == 0 ? (byte & 0x0f) : (byte >> 4);
        const int step = stepTable[static_cast<std::size_t>(index)];
        // Each shift rounds down by itself, as the format defines; a single multiplication would
        // differ and the error would carry on through the block. From predictor 0 and index 0
        // (step 7), nibble 7 gives 0 + 7 + 3 + 1 = 11 and index 8, while nibble 15 gives -11 and
        // the same index.
        int diff = step >> 3;
        if (nibble & 4) diff += step;
        if (nibble & 2) diff += step >> 1;
        if (nibble & 1) diff += step >> 2;
        predictor = std::clamp(nibble & 8 ? predictor - diff : predictor + diff, -32768, 32767);
        index = std::clamp(index + indexTable[static_cast<std::size_t>(nibble)], 0, 88);
        out[n] = sample16(predictor);
    }
    return samples;
}

bool decodeImaAdpcmMono(std::span<const std::uint8_t> data, std::uint32_t blockAlign, std::uint32_t samplesPerBlock,
                        std::vector<std::int16_t>& out, std::string& error) {
    std::size_t total = 0;
    // A samplesPerBlock of 0 comes back filled in, and the loop needs that: a count of 0 would
    // decode nothing. `total` uses the same per-block limit as the decoder, so the writes fit
    // `out` exactly.
    if (!checkImaAdpcmMono(data, blockAlign, samplesPerBlock, total, error)) return false;
    out.assign(total, 0);
    std::size_t written = 0;
    for (std::size_t at = 0; at < data.size(); at += blockAlign)
        written += decodeImaAdpcmBlock(data.data() + at, std::min<std::size_t>(blockAlign, data.size() - at), samplesPerBlock,
                                       out.data() + written);
    return true;
}

}  // namespace furrow
