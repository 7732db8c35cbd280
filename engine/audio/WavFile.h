#pragma once
// Reading and writing WAV files: PCM 16-bit or 32-bit float, mono or stereo, any common rate;
// reading also takes mono IMA ADPCM (the compressed loops).
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace furrow {

enum class WavFormat { Pcm16, Float32 };

// Decodes a WAV image. On failure returns nullptr and sets `error` to what is wrong and how to
// fix it.
std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error);
// Reads a file; the clip is named after the file without its extension. Errors start with the path.
std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string& error);

std::vector<std::uint8_t> encodeWav(const AudioClip& clip, WavFormat format);
// Returns an empty string on success.
std::string saveWav(const std::filesystem::path& file, const AudioClip& clip, WavFormat format);

}  // namespace furrow
