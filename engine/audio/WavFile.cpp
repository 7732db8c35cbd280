/*
 * Reads WAV bytes into clips and writes clips back out. decodeWav() first walks the chunks and
 * only notes where things are, then checks the format and builds the clip, so a later chunk can
 * still affect the result. ADPCM stays compressed, 16-bit PCM stays 16-bit, and floats are cleaned
 * up and clamped. Failures come back as a null clip with `error` set, or from saveWav() as a
 * non-empty string. loadWav() and saveWav() add the file access and put the path in front of
 * messages.
 */
#include "engine/audio/WavFile.h"

#include "engine/audio/ImaAdpcm.h"

#include <algorithm>
#include "engine/base/BitCast.h"
#include <cmath>
#include <cstring>
#include <fstream>

namespace furrow {

namespace {

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xfffe;

// Built from single bytes, so the result depends neither on the machine's byte order nor on `p`
// being aligned.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    // Each byte is widened first, because shifting a promoted int by 24 could run into its sign
    // bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Takes over `name` only on success. `factSamples` is negative when the file gave no count.
std::shared_ptr<AudioClip> decodeAdpcm(std::string& name, std::uint16_t channels, std::uint32_t rate, std::uint16_t blockAlign,
                                       std::uint32_t samplesPerBlock, std::int64_t factSamples,
                                       std::span<const std::uint8_t> data, std::string& error) {
    if (channels != 1) {
        error = "IMA ADPCM with " + std::to_string(channels) + " channels (only mono ADPCM is supported)";
        return nullptr;
    }
    if (rate < 8000 || rate > 192000) {
        error = "sample rate " + std::to_string(rate) + " Hz is out of range (8000 to 192000 Hz)";
        return nullptr;
    }
    // Kept compressed (a quarter of 16-bit) and decoded block by block as it plays.
    std::size_t total = 0;
    // Also replaces a samplesPerBlock of 0, which the division below depends on.
    if (!checkImaAdpcmMono(data, blockAlign, samplesPerBlock, total, error)) return nullptr;
    // The last block's padding nibble is not a sample.
    const std::size_t frames = factSamples >= 0 ? std::min(total, static_cast<std::size_t>(factSamples)) : total;
    // Rounds up to whole blocks: 1000 frames at 505 per block need 2. Blocks past the last needed
    // one are not kept.
    const std::size_t blocks = (frames + samplesPerBlock - 1) / samplesPerBlock;
    AdpcmBlocks kept{{}, blockAlign, samplesPerBlock};
    // The last block may be short, so whole blocks can add up to more bytes than there are.
    kept.bytes.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(std::min(data.size(), blocks * blockAlign)));
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), frames, std::move(kept));
}

}  // namespace

std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
    const std::uint8_t* data = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12 || !tagIs(data, "RIFF") || !tagIs(data + 8, "WAVE")) {
        error = "not a WAV file (it must start with a RIFF/WAVE header)";
        return nullptr;
    }
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::uint32_t adpcmSamplesPerBlock = 0;  // fmt extension of IMA ADPCM
    // Wider than the 32-bit field, so -1 cannot be mistaken for a stored count.
    std::int64_t factSamples = -1;           // the fact chunk's sample count, when there is one

    std::size_t pos = 12;
    // A tail of fewer than 8 bytes cannot hold a chunk header and is ignored.
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = data + pos;
        const std::uint32_t chunkSize = u32(chunk + 4);
        const std::size_t bodyStart = pos + 8;
        // Compares with the bytes left instead of adding to the position, so a huge size cannot
        // wrap. It comes before any read of the body.
        if (chunkSize > size - bodyStart) {
            std::string tag(reinterpret_cast<const char*>(chunk), 4);
            while (!tag.empty() && tag.back() == ' ') tag.pop_back();  // "fmt " reads as fmt
            error = "the " + tag + " chunk says " +
                    std::to_string(chunkSize) + " bytes but only " + std::to_string(size - bodyStart) +
                    " follow (the file is cut short; export it again)";
            return nullptr;
        }
        if (tagIs(chunk, "fmt ")) {
            if (chunkSize < 16) {
                error = "the fmt chunk is too short (" + std::to_string(chunkSize) + " bytes)";
                return nullptr;
            }
            const std::uint8_t* f = data + bodyStart;
            format = u16(f);
            channels = u16(f + 2);
            rate = u32(f + 4);
            blockAlign = u16(f + 12);
            bits = u16(f + 14);
            // The extensible form only says that the real format code sits further on; the checks
            // below need that code.
            if (format == formatExtensible && chunkSize >= 40) format = u16(f + 24);  // the sub-format GUID's first two bytes
            // For other formats this value goes unused, so reading it whenever the bytes exist
            // does no harm.
            if (chunkSize >= 20) adpcmSamplesPerBlock = u16(f + 18);
            haveFormat = true;
        } else if (tagIs(chunk, "fact") && chunkSize >= 4) {
            // Counts real samples, which can be fewer than the ADPCM blocks have room for.
            factSamples = u32(data + bodyStart);
        } else if (tagIs(chunk, "data")) {
            // Only remembered here, since fmt or fact may still follow. If there are several data
            // chunks, the last one counts.
            samples = data + bodyStart;
            sampleBytes = chunkSize;
        }
        // A 5-byte body moves on by 8 + 5 + 1 = 14. Chunks with other tags are skipped the same
        // way.
        pos = bodyStart + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no fmt chunk (the file has no format description)";
        return nullptr;
    }
    if (!samples) {
        error = "no data chunk (the file has no samples)";
        return nullptr;
    }
    // Branches off before the checks below, which expect whole bytes per sample and would refuse
    // ADPCM.
    if (format == kWavFormatImaAdpcm) return decodeAdpcm(name, channels, rate, blockAlign, adpcmSamplesPerBlock, factSamples,
                                                          {samples, sampleBytes}, error);
    const bool pcm16 = format == formatPcm && bits == 16;
    const bool float32 = format == formatFloat && bits == 32;
    if (!pcm16 && !float32) {
        const std::string kind = format == formatPcm     ? std::to_string(bits) + "-bit PCM"
                                 : format == formatFloat ? std::to_string(bits) + "-bit float"
                                                         : "compressed format " + std::to_string(format);
        error = "unsupported sample format: " + kind + " (save it as 16-bit PCM or 32-bit float)";
        return nullptr;
    }
    // Comes before the block size check, which with zero channels would accept a block size of 0
    // and leave the remainder below dividing by zero.
    if (channels != 1 && channels != 2) {
        error = std::to_string(channels) + " channels (only mono and stereo clips are supported)";
        return nullptr;
    }
    if (rate < 8000 || rate > 192000) {
        error = "sample rate " + std::to_string(rate) + " Hz is out of range (8000 to 192000 Hz)";
        return nullptr;
    }
    const std::size_t bytesPerSample = bits / 8u;
    // Stereo 16-bit needs 2 * 2 = 4 and mono float 1 * 4 = 4. The loops below assume this tight
    // packing.
    if (blockAlign != channels * bytesPerSample) {
        error = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
                " channels of " + std::to_string(bits) + " bits";
        return nullptr;
    }
    // A partial frame would leave the channels with unequal sample counts.
    if (sampleBytes % blockAlign != 0) {
        error = "the data chunk ends in the middle of a sample frame (" + std::to_string(sampleBytes) +
                " bytes is not a multiple of " + std::to_string(blockAlign) + ")";
        return nullptr;
    }

    if (pcm16) {
        // Kept 16-bit: half the memory of floats, the same values.
        std::vector<std::int16_t> out(sampleBytes / bytesPerSample);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(u16(samples + i * bytesPerSample));
        return std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(rate), std::move(out));
    }
    std::vector<float> out(sampleBytes / bytesPerSample);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Assembles the bits as an integer first, since the bytes may not be aligned for a float.
        const float v = bitCast<float>(u32(samples + i * bytesPerSample));
        // NaN and infinities become silence, and the rest is held to full scale before it reaches
        // a mixer.
        out[i] = std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
    }
    return std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(rate), std::move(out));
}

std::shared_ptr<AudioClip> loadWav(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the sound file";
        return nullptr;
    }
    // In one read: the size first, then the whole file into one buffer.
    in.seekg(0, std::ios::end);
    // tellg() gives -1 on failure, which must be caught before it is turned into a buffer size.
    const std::streamoff length = in.tellg();
    if (length < 0) {
        error = file.string() + ": cannot read the sound file";
        return nullptr;
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    // Fails on a short read too, so a half-filled buffer never gets decoded.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        error = file.string() + ": reading the sound file failed";
        return nullptr;
    }
    // The clip is named after the file without folder or extension: sounds/step.wav becomes step.
    auto clip = decodeWav(bytes, file.stem().string(), error);
    if (!clip) error = file.string() + ": " + error;
    return clip;
}

// Writes the plain 44-byte header with a single fmt and data chunk, then the samples. Streamed
// clips are written uncompressed as well.
std::vector<std::uint8_t> encodeWav(const AudioClip& clip, WavFormat format) {
    const std::uint16_t bits = format == WavFormat::Pcm16 ? 16 : 32;
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes per frame; the byte rate below multiplies this
    // by the sample rate, 176400 at 44100 Hz.
    const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    const auto dataBytes = static_cast<std::uint32_t>(clip.sampleCount() * (bits / 8u));
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, format == WavFormat::Pcm16 ? formatPcm : formatFloat);
    put16(out, channels);
    put32(out, static_cast<std::uint32_t>(clip.sampleRate()));
    put32(out, static_cast<std::uint32_t>(clip.sampleRate()) * blockAlign);
    put16(out, blockAlign);
    put16(out, bits);
    putTag(out, "data");
    put32(out, dataBytes);
    // Asks for floats whatever the clip stores, so one loop serves both output formats.
    const std::vector<float> samples = clip.decoded();
    for (float sample : samples) {
        const float v = std::clamp(sample, -1.f, 1.f);
        // Full scale 1.0 scales to 32768, one more than 16 bits can hold, and is stored as 32767;
        // -1.0 fits as -32768.
        if (format == WavFormat::Pcm16)
            // The same scale as reading (1/32768), so values come back as they went in.
            put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.f), -32768l, 32767l))));
        else
            put32(out, bitCast<std::uint32_t>(v));
    }
    return out;
}

std::string saveWav(const std::filesystem::path& file, const AudioClip& clip, WavFormat format) {
    // Encoded before the file is opened, because opening empties an existing file.
    const std::vector<std::uint8_t> bytes = encodeWav(clip, format);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return file.string() + ": cannot write the sound file";
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return file.string() + ": writing the sound file failed";
    return {};
}

}  // namespace furrow
