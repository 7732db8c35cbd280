#pragma once
// IMA ADPCM, the 4-bit compressed sample format of WAV files (format tag 0x11): a quarter of the
// size of 16-bit PCM, which is what the long loops (music, ambience) are stored in. Mono only:
// each block starts with a 16-bit sample and a step index, followed by nibbles, low nibble first.
// Every block starts from its own state, so any block decodes without the ones before it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace furrow {

inline constexpr std::uint16_t kWavFormatImaAdpcm = 0x11;

// Checks `data` (whole blocks of `blockAlign` bytes, the last one may be short): block sizes and
// every block's header. `samplesPerBlock` comes from the fmt chunk; 0 is replaced by what a block
// of `blockAlign` holds. Sets `samples` to how many samples the stream holds. On a malformed
// stream returns false and sets `error` to what is wrong.
bool checkImaAdpcmMono(std::span<const std::uint8_t> data, std::uint32_t blockAlign, std::uint32_t& samplesPerBlock,
                       std::size_t& samples, std::string& error);

// Decodes the first `count` samples of one checked block of `size` bytes into `out`; returns how
// many it wrote (fewer when the block holds fewer).
std::uint32_t decodeImaAdpcmBlock(const std::uint8_t* block, std::size_t size, std::uint32_t count, std::int16_t* out);

// Checks and decodes a whole stream into 16-bit samples (see checkImaAdpcmMono).
bool decodeImaAdpcmMono(std::span<const std::uint8_t> data, std::uint32_t blockAlign, std::uint32_t samplesPerBlock,
                        std::vector<std::int16_t>& out, std::string& error);

}  // namespace furrow
