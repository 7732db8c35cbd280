// Reading and writing WAV files, refusing broken ones, and the clips the game ships.
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace furrow;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV fields are stored. The helpers from here on stack up to whole
// files in memory: fmt fills a format body, chunk puts a tag and size before a body, and riff
// joins chunks under one header. Tests can thus hand decodeWav exact or deliberately wrong bytes
// without touching the disk.
void put16(Bytes& b, unsigned v) { b.push_back(v & 0xff); b.push_back((v >> 8) & 0xff); }
void put32(Bytes& b, unsigned v) { for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff); }

// The size field leaves out the padding: a 3-byte body says 3 and is followed by one zero, so the
// next chunk starts at an even offset. The default claimedSize stands for the true size; any other
// value is written as given, to make a header that lies.
Bytes chunk(const char* tag, const Bytes& body, std::uint32_t claimedSize = 0xffffffffu) {
    Bytes b(tag, tag + 4);
    put32(b, claimedSize == 0xffffffffu ? static_cast<std::uint32_t>(body.size()) : claimedSize);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2) b.push_back(0);
    return b;
}
// The 16-byte basic format body. With blockAlign 0 the frame size is worked out, such as 2
// channels * 16 bits / 8 = 4 bytes; another value goes in unchanged, so it can contradict the
// channels and bits.
Bytes fmt(unsigned format, unsigned channels, unsigned rate, unsigned bits, unsigned blockAlign = 0) {
    Bytes b;
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    const unsigned align = blockAlign ? blockAlign : channels * bits / 8;
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    return b;
}
Bytes riff(std::vector<Bytes> chunks, const char* kind = "WAVE") {
    Bytes body(kind, kind + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    // Counts the four letters of the kind and all the chunks, but not the eight bytes of tag and
    // size in front.
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

struct RoundTrip {
    WavFormat format;
    int channels;
    int rate;
    // One 16-bit step for PCM, which has to round; 0 for float, which must come back exactly.
    float tolerance;
};

class WavRoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(WavRoundTripTest, WhatIsWrittenReadsBack) {
    const RoundTrip c = GetParam();
    std::vector<float> samples;
    for (int i = 0; i < 300 * c.channels; ++i) samples.push_back(std::sin(static_cast<float>(i) * 0.37f) * 0.9f);
    // Both ends of the range are put in, since full scale is where a conversion to 16 bits could
    // overflow and flip the sign.
    samples[0] = 1.f;
    samples[1] = -1.f;
    const AudioClip clip("tone", c.channels, c.rate, samples);

    // The rate is what tells the files apart, and each parameter set has its own. Two sets with
    // the same rate would share a path and could disturb each other when run in parallel.
    const auto path = std::filesystem::temp_directory_path() / ("furrow_wav_" + std::to_string(c.rate) + ".wav");
    ASSERT_EQ(saveWav(path, clip, c.format), "");
    std::string error;
    const auto back = loadWav(path, error);
    std::filesystem::remove(path);
    ASSERT_NE(back, nullptr) << error;
    // The loaded clip is named after its file, not after the "tone" it was saved from.
    EXPECT_EQ(back->name(), path.stem().string());
    EXPECT_EQ(back->channels(), c.channels);
    EXPECT_EQ(back->sampleRate(), c.rate);
    const std::vector<float> read = back->decoded();
    ASSERT_EQ(read.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_NEAR(read[i], samples[i], c.tolerance) << i;
    EXPECT_NEAR(back->length(), 300.0 / c.rate, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavRoundTripTest,
                         ::testing::Values(RoundTrip{WavFormat::Pcm16, 1, 22050, 1.f / 32767},
                                           RoundTrip{WavFormat::Pcm16, 2, 44100, 1.f / 32767},
                                           RoundTrip{WavFormat::Float32, 1, 48000, 0},
                                           RoundTrip{WavFormat::Float32, 2, 44101, 0}));

TEST(WavFileTest, ReadsExtensibleHeadersAndSkipsUnknownChunks) {
    // Format 0xfffe says that the real format stands in the extension, so the decoder has to read
    // the sub-format to learn that this is PCM.
    Bytes f = fmt(0xfffe, 1, 44100, 16);
    put16(f, 22);  // extension size
    put16(f, 16);  // valid bits
    put32(f, 4);   // channel mask
    put16(f, 1);   // sub-format: PCM, then the rest of the GUID
    // 16 basic bytes, 2 for the extension size and the 22 it announces make 40; the rest of the
    // GUID is left as zeros.
    f.resize(40, 0);
    Bytes data;
    // 0x4000 is 16384, and 16384 / 32768 = 0.5; 0xc000 is -16384 as a signed value, giving -0.5.
    put16(data, 0x4000);
    put16(data, 0xc000);
    std::string error;
    // The unknown chunk has an odd body of three bytes, so a reader that forgot the padding byte
    // would look for the data chunk one byte too early.
    const auto clip = decodeWav(riff({chunk("fmt ", f), chunk("LIST", Bytes{'a', 'b', 'c'}), chunk("data", data)}), "x", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->decoded(), (std::vector<float>{0.5f, -0.5f}));
}

struct BadFile {
    const char* what;
    Bytes bytes;
    // Part of the expected error, searched for within the message, so wording around it may
    // change.
    const char* message;
};

TEST(WavFileTest, BrokenFilesAreRefusedWithWhatIsWrong) {
    const Bytes twoSamples{1, 0, 2, 0};
    Bytes good = riff({chunk("fmt ", fmt(1, 1, 44100, 16)), chunk("data", twoSamples)});
    // Three of the four data bytes are taken off while the chunk still claims four, so one byte
    // follows.
    Bytes cut(good.begin(), good.end() - 3);
    const BadFile cases[] = {
        {"empty", {}, "not a WAV file"},
        {"other container", riff({chunk("data", twoSamples)}, "AVI "), "not a WAV file"},
        {"no format", riff({chunk("data", twoSamples)}), "no fmt chunk"},
        {"no samples", riff({chunk("fmt ", fmt(1, 1, 44100, 16))}), "no data chunk"},
        {"short format", riff({chunk("fmt ", Bytes(10, 0)), chunk("data", twoSamples)}), "fmt chunk is too short"},
        {"8-bit", riff({chunk("fmt ", fmt(1, 1, 44100, 8)), chunk("data", twoSamples)}), "unsupported sample format: 8-bit PCM (save it as 16-bit PCM or 32-bit float)"},
        {"24-bit", riff({chunk("fmt ", fmt(1, 1, 44100, 24)), chunk("data", Bytes(6, 0))}), "24-bit PCM"},
        {"64-bit float", riff({chunk("fmt ", fmt(3, 1, 44100, 64)), chunk("data", Bytes(8, 0))}), "64-bit float"},
        {"adpcm", riff({chunk("fmt ", fmt(2, 1, 44100, 4)), chunk("data", twoSamples)}), "compressed format 2"},
        {"surround", riff({chunk("fmt ", fmt(1, 6, 44100, 16)), chunk("data", Bytes(12, 0))}), "6 channels"},
        {"no rate", riff({chunk("fmt ", fmt(1, 1, 0, 16)), chunk("data", twoSamples)}), "sample rate 0 Hz"},
        {"bad block size", riff({chunk("fmt ", fmt(1, 2, 44100, 16, 2)), chunk("data", twoSamples)}), "block size 2"},
        {"half a frame", riff({chunk("fmt ", fmt(1, 1, 44100, 16)), chunk("data", Bytes{1, 2, 3})}), "middle of a sample frame"},
        {"cut short", cut, "the data chunk says 4 bytes but only 1 follow"},
        {"lying chunk size", riff({chunk("fmt ", fmt(1, 1, 44100, 16), 900), chunk("data", twoSamples)}), "the fmt chunk says 900 bytes"},
    };
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_EQ(decodeWav(c.bytes, "bad", error), nullptr) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
    std::string error;
    // The uncut bytes must decode, which shows that the "cut short" case fails for its missing
    // bytes and nothing else.
    EXPECT_NE(decodeWav(good, "good", error), nullptr) << error;
    EXPECT_EQ(loadWav("/nonexistent/x.wav", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/x.wav: cannot open the sound file");
}

TEST(WavFileTest, AFolderLoadsItsGoodFilesAndReportsTheBadOnes) {
    const auto dir = std::filesystem::temp_directory_path() / "furrow_wav_folder";
    // Clears what an interrupted earlier run may have left, since a stray file would change the
    // error count or the names.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(saveWav(dir / "click.wav", AudioClip("click", 1, 22050, std::vector<float>(10, 0.1f)), WavFormat::Pcm16), "");
    { std::ofstream(dir / "broken.wav") << "not audio"; }
    { std::ofstream(dir / "notes.txt") << "ignored"; }
    AudioLibrary library;
    const auto errors = library.loadFolder(dir);
    std::filesystem::remove_all(dir);
    // One error for broken.wav alone: notes.txt is passed over without a message and without
    // becoming a clip.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.wav: not a WAV file"), std::string::npos) << errors[0];
    EXPECT_EQ(library.names(), (std::vector<std::string>{"click"}));
    // The folder was removed above, so this second load is the missing-folder case.
    EXPECT_EQ(library.loadFolder(dir).size(), 1u) << "a missing folder is one message";
}

TEST(ShippedSoundsTest, EveryClipLoadsAsSmallMonoAndTheLoopsJoinUp) {
    const std::filesystem::path folder = std::filesystem::path(FURROW_ASSETS) / "sounds";
    AudioLibrary library;
    EXPECT_TRUE(library.loadFolder(folder).empty());
    // A file whose name is not in this list is expected to be 16-bit PCM, so a newly compressed
    // sound has to be added here.
    const std::vector<std::string> compressed = {"music", "music_wheat", "music_corn", "music_sunflower",
                                                 "ambience", "ambience_wheat", "ambience_corn", "ambience_sunflower"};
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        total += entry.file_size();
        // Bytes 20..23 of the header hold the format and the channels, 34 the bits: the long loops
        // are IMA ADPCM (0x11, 4 bits), everything else 16-bit PCM; all mono.
        std::ifstream in(entry.path(), std::ios::binary);
        // Zeroed, so a file shorter than the header leaves 0 in the format byte and fails the
        // check instead of reading leftover memory.
        char header[36] = {};
        in.read(header, sizeof header);
        const bool adpcm = std::find(compressed.begin(), compressed.end(), entry.path().stem().string()) != compressed.end();
        EXPECT_EQ(header[20], adpcm ? 0x11 : 1) << entry.path();
        EXPECT_EQ(header[22], 1) << entry.path();
        EXPECT_EQ(header[34], adpcm ? 4 : 16) << entry.path();
    }
    EXPECT_LT(total, 5u * 1024 * 1024) << "the sounds' share of the install";

    for (const char* name : {"button", "popup", "alert", "task_done", "pickup", "hit", "typing", "count", "coin",
                             "level_won", "level_lost"}) {
        const auto clip = library.find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_LT(clip->length(), 2.5) << name;
        // Checks the last sample only: a clip that stopped well away from zero would end with an
        // audible jump.
        EXPECT_LT(std::fabs(clip->decoded().back()), 0.01f) << name << " ends in silence, without a click";
    }
    struct Loop {
        const char* name;
        double minSeconds, maxSeconds;
    };
    for (const Loop& loop : {Loop{"music", 30, 90}, Loop{"music_wheat", 60, 90}, Loop{"music_corn", 60, 90},
                             Loop{"music_sunflower", 60, 90}, Loop{"ambience", 4, 30}, Loop{"ambience_wheat", 10, 30},
                             Loop{"ambience_corn", 10, 30}, Loop{"ambience_sunflower", 10, 30},
                             Loop{"engine_idle", 0.5, 5}}) {
        const auto clip = library.find(loop.name);
        ASSERT_NE(clip, nullptr) << loop.name;
        EXPECT_GE(clip->length(), loop.minSeconds) << loop.name;
        EXPECT_LE(clip->length(), loop.maxSeconds) << loop.name;
        // Where it repeats it steps no further than its neighbouring samples usually do (noise
        // and bird song step far more than a tone).
        const std::vector<float> samples = clip->decoded();
        const std::size_t n = samples.size();
        std::vector<float> steps(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i) steps[i] = std::fabs(samples[i + 1] - samples[i]);
        // Puts the 99th percentile step in its place without a full sort: of 1000 steps, the one
        // at index 990. The others are shuffled around it, so steps no longer follows the clip's
        // order afterwards.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        // The floor of 0.03 keeps a very smooth loop from being held to a limit as tiny as its own
        // steps.
        const float usual = std::max(0.03f, steps[steps.size() * 99 / 100]);
        // The step from the last sample back to the first, which is the one playback makes when
        // the loop wraps.
        const float seam = std::fabs(samples[n - 1] - samples[0]);
        EXPECT_LT(seam, usual) << loop.name << " jumps where it repeats";
    }
}

}  // namespace
