// IMA ADPCM WAV files, the form of the long loops: decoded sample by sample as the format says,
// trimmed to the fact chunk's count, and refused with a reason when they cannot be right.
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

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
    const auto& s = clip->samples();
    EXPECT_FLOAT_EQ(s[0], 1000 / 32768.f);
    EXPECT_FLOAT_EQ(s[1], 1011 / 32768.f);
    EXPECT_FLOAT_EQ(s[2], 981 / 32768.f);
    // Index 16 (step 34) after the second nibble, then 0-nibbles: +4 each, the index falling.
    EXPECT_FLOAT_EQ(s[3], 985 / 32768.f);

    const auto trimmed = decodeWav(wav({.factSamples = 6, .data = oneBlock}), "loop", error);
    ASSERT_NE(trimmed, nullptr) << error;
    EXPECT_EQ(trimmed->frameCount(), 6u) << "the fact chunk's count: the padding nibble is no sample";

    Bytes twoBlocks = oneBlock;
    twoBlocks.insert(twoBlocks.end(), {0x18, 0xfc, 10, 0, 0x08});  // a short last block: -1000, index 10
    const auto two = decodeWav(wav({.data = twoBlocks}), "loop", error);
    ASSERT_NE(two, nullptr) << error;
    ASSERT_EQ(two->frameCount(), 12u);
    EXPECT_FLOAT_EQ(two->samples()[9], -1000 / 32768.f) << "each block starts from its own sample";
    // Nibble 8: minus step/8 of step 19 at index 10.
    EXPECT_FLOAT_EQ(two->samples()[10], -1002 / 32768.f);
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

}  // namespace
