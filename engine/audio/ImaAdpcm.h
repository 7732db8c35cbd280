#pragma once
// IMA ADPCM, the 4-bit compressed sample format of WAV files (format tag 0x11): a quarter of the
// size of 16-bit PCM, which is what the long loops (music, ambience) are stored in. Mono only:
// each block starts with a 16-bit sample and a step index, followed by nibbles, low nibble first.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace furrow {

inline constexpr std::uint16_t kWavFormatImaAdpcm = 0x11;

// Decodes `data` (whole blocks of `blockAlign` bytes, the last one may be short) into 16-bit
// samples. `samplesPerBlock` comes from the fmt chunk; 0 means what a block of `blockAlign` holds.
// On a malformed stream returns false and sets `error` to what is wrong.
bool decodeImaAdpcmMono(std::span<const std::uint8_t> data, std::uint32_t blockAlign, std::uint32_t samplesPerBlock,
                        std::vector<std::int16_t>& out, std::string& error);

}  // namespace furrow
