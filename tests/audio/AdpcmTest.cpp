// IMA ADPCM WAV files, the form of the long loops: decoded sample by sample as the format says,
// trimmed to the fact chunk's count, and refused with a reason when they cannot be right.
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace furrow;

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(Bytes& b, unsigned v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xff));
}
void chunk(Bytes& out, const char* tag, const Bytes& body) {
    out.insert(out.end(), tag, tag + 4);
    put32(out, static_cast<unsigned>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
}

struct Image {
    unsigned channels = 1;
    unsigned blockAlign = 8;
    unsigned samplesPerBlock = 9;
    int factSamples = -1;
    Bytes data;
};

Bytes wav(const Image& im) {
    Bytes f;
    put16(f, 0x11);
    put16(f, im.channels);
    put32(f, 22050);
    put32(f, 11100);
    put16(f, im.blockAlign);
    put16(f, 4);
    put16(f, 2);
    put16(f, im.samplesPerBlock);
    Bytes body{'W', 'A', 'V', 'E'};
    chunk(body, "fmt ", f);
    if (im.factSamples >= 0) {
        Bytes fact;
        put32(fact, static_cast<unsigned>(im.factSamples));
        chunk(body, "fact", fact);
    }
    chunk(body, "data", im.data);
    Bytes out{'R', 'I', 'F', 'F'};
    put32(out, static_cast<unsigned>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// One block: sample 1000 at step index 0, then nibbles 7 (+7+3+1 = +11, index 8) and 15
// (-(2+16+8+4) = -30, index 16), low nibble first; the other nibbles 0 (+step/8 each).
const Bytes oneBlock{0xe8, 0x03, 0, 0, 0xf7, 0x00, 0x00, 0x00};

TEST(AdpcmTest, DecodesNibblesLowFirstWithTheirSignAndStep) {
    std::string error;
    const auto clip = decodeWav(wav({.data = oneBlock}), "loop", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    ASSERT_EQ(clip->frameCount(), 9u) << "the header's sample and eight nibbles";
    EXPECT_TRUE(clip->isStreamed()) << "kept compressed";
    EXPECT_FLOAT_EQ(clip->sampleAt(0), 1000 / 32768.f);
    EXPECT_FLOAT_EQ(clip->sampleAt(1), 1011 / 32768.f);
    EXPECT_FLOAT_EQ(clip->sampleAt(2), 981 / 32768.f);
    // Index 16 (step 34) after the second nibble, then 0-nibbles: +4 each, the index falling.
    EXPECT_FLOAT_EQ(clip->sampleAt(3), 985 / 32768.f);

    const auto trimmed = decodeWav(wav({.factSamples = 6, .data = oneBlock}), "loop", error);
    ASSERT_NE(trimmed, nullptr) << error;
    EXPECT_EQ(trimmed->frameCount(), 6u) << "the fact chunk's count: the padding nibble is no sample";

    Bytes twoBlocks = oneBlock;
    twoBlocks.insert(twoBlocks.end(), {0x18, 0xfc, 10, 0, 0x08});  // a short last block: -1000, index 10
    const auto two = decodeWav(wav({.data = twoBlocks}), "loop", error);
    ASSERT_NE(two, nullptr) << error;
    ASSERT_EQ(two->frameCount(), 12u);
    EXPECT_FLOAT_EQ(two->sampleAt(9), -1000 / 32768.f) << "each block starts from its own sample";
    // Nibble 8: minus step/8 of step 19 at index 10.
    EXPECT_FLOAT_EQ(two->sampleAt(10), -1002 / 32768.f);
}

TEST(AdpcmTest, ImpossibleStreamsAreRefusedWithTheReason) {
    Bytes badIndex = oneBlock;
    badIndex[2] = 89;
    struct Case {
        const char* what;
        Image image;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"stereo", {.channels = 2, .data = oneBlock}, "only mono ADPCM"},
        {"step index past the table", {.data = badIndex}, "step index 89"},
        {"blocks too small", {.blockAlign = 4, .samplesPerBlock = 1, .data = oneBlock}, "too small"},
        {"more samples than a block holds", {.samplesPerBlock = 20, .data = oneBlock}, "cannot hold"},
        {"a last block cut inside its header", {.data = Bytes{0xe8, 0x03, 0, 0, 0xf7, 0, 0, 0, 1, 2}}, "cut short"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(decodeWav(wav(c.image), "bad", error), nullptr) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

// The long loops are read when first played and held in memory only while in use: the last two
// asked for, and any a voice still plays. A broken one is an error when it is asked for.
TEST(AdpcmTest, LongLoopsAreReadWhenPlayedAndLetGoWhenNotInUse) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("furrow-loops-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shipped = fs::path(FURROW_ASSETS) / "sounds";
    for (const char* name : {"music_corn", "music_wheat", "ambience_wheat", "button"})
        fs::copy_file(shipped / (std::string(name) + ".wav"), dir / (std::string(name) + ".wav"));
    {
        std::ofstream broken(dir / "music_broken.wav", std::ios::binary);
        Bytes cut = wav({.data = oneBlock});
        cut[22] = 2;  // stereo ADPCM
        broken.write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    }
    AudioLibrary library;
    EXPECT_TRUE(library.loadFolder(dir).empty());
    EXPECT_EQ(library.names(),
              (std::vector<std::string>{"ambience_wheat", "button", "music_broken", "music_corn", "music_wheat"}));
    EXPECT_EQ(library.deferredInMemory(), 0u) << "nothing long in memory before it is played";
    EXPECT_EQ(library.find("music_broken"), nullptr) << "refused (and logged) when asked for";
    EXPECT_EQ(library.find("music_broken"), nullptr) << "and again, without reading it again";

    auto playing = library.find("music_corn");  // as a voice holds what it plays
    ASSERT_NE(playing, nullptr);
    EXPECT_NEAR(playing->length(), 68.57, 0.01);
    EXPECT_EQ(library.find("music_corn"), playing) << "one copy";
    ASSERT_NE(library.find("ambience_wheat"), nullptr);
    ASSERT_NE(library.find("music_wheat"), nullptr);
    EXPECT_EQ(library.deferredInMemory(), 3u) << "the two asked for last, and the one still playing";
    playing.reset();
    EXPECT_EQ(library.deferredInMemory(), 2u) << "let go once nothing plays it";
    const auto again = library.find("music_corn");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->frameCount(), 1512000u) << "read again, the same";
    fs::remove_all(dir);
}

}  // namespace
