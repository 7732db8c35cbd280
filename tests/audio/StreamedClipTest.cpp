// A compressed loop is decoded block by block while it is mixed: what comes out is what the same
// clip decoded whole gives, across loop ends, after seeks, and with several voices on one clip.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/ImaAdpcm.h"
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace furrow;

namespace {

constexpr std::uint32_t blockAlign = 64;  // 121 samples a block
constexpr int clipRate = 22050;

// Forty blocks of noise nibbles and a short last one, with valid headers.
std::vector<std::uint8_t> adpcmStream() {
    std::mt19937 random(7);
    std::vector<std::uint8_t> bytes(40 * blockAlign + 20);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    for (std::size_t at = 0; at < bytes.size(); at += blockAlign) {
        bytes[at + 2] = static_cast<std::uint8_t>(random() % 89);
        bytes[at + 3] = 0;
    }
    return bytes;
}

struct Pair {
    std::shared_ptr<const AudioClip> whole, streamed;
};

Pair clips() {
    const std::vector<std::uint8_t> bytes = adpcmStream();
    std::vector<std::int16_t> samples;
    std::string error;
    EXPECT_TRUE(decodeImaAdpcmMono(bytes, blockAlign, 0, samples, error)) << error;
    samples.resize(samples.size() - 3);  // as a fact chunk trims the padding
    const std::size_t frames = samples.size();
    return {std::make_shared<AudioClip>("loop", 1, clipRate, std::move(samples)),
            std::make_shared<AudioClip>("loop", clipRate, frames, AdpcmBlocks{bytes, blockAlign, (blockAlign - 4) * 2 + 1})};
}

TEST(StreamedClipTest, MixesToTheSamplesOfTheWholeDecodedClip) {
    const Pair pair = clips();
    ASSERT_TRUE(pair.streamed->isStreamed());
    ASSERT_EQ(pair.streamed->frameCount(), pair.whole->frameCount());
    EXPECT_EQ(pair.streamed->decoded(), pair.whole->decoded());
    EXPECT_LT(pair.streamed->memoryBytes() * 3, pair.whole->memoryBytes()) << "kept compressed";

    struct Case {
        const char* what;
        VoiceSettings settings;
        double start;
        double seekTo;  // after half the frames
    };
    const std::vector<Case> cases = {
        {"a loop at its own speed, past its end", {.volume = 0.6f, .loop = true}, 0.2, 0.0},
        {"a fast loop, seeking inside a block", {.volume = 0.5f, .pitch = 2.9f, .loop = true}, 0.0, 0.1234},
        {"a slow one-off that ends", {.volume = 0.7f, .pitch = 0.77f}, 0.15, 0.19},
    };
    for (const Case& c : cases) {
        Mixer whole, streamed;
        // Two voices on the clip at different places, so each keeps its own decoded block.
        const VoiceId w1 = whole.start(pair.whole, c.settings, c.start);
        whole.start(pair.whole, c.settings, 0.01);
        const VoiceId s1 = streamed.start(pair.streamed, c.settings, c.start);
        streamed.start(pair.streamed, c.settings, 0.01);
        std::vector<float> a(2 * 509), b(2 * 509);
        for (int chunk = 0; chunk < 24; ++chunk) {
            if (chunk == 12) {
                whole.seek(w1, c.seekTo);
                streamed.seek(s1, c.seekTo);
            }
            whole.mix(a.data(), 509, 2, 44100);
            streamed.mix(b.data(), 509, 2, 44100);
            ASSERT_EQ(a, b) << c.what << ", chunk " << chunk;
            EXPECT_DOUBLE_EQ(whole.cursor(w1), streamed.cursor(s1)) << c.what;
        }
    }
}

}  // namespace

// A device that renders nothing gets the loops' lengths and no samples; a voice on such a clip
// moves, loops and reads the same time as one on the real clip, and is silent.
TEST(StreamedClipTest, ARunWithoutSoundKeepsOnlyTheLength) {
    AudioLibrary real, lengths;
    lengths.setLengthsOnly(true);
    const std::filesystem::path sounds = std::filesystem::path(FURROW_ASSETS) / "sounds";
    ASSERT_TRUE(real.loadFolder(sounds).empty());
    ASSERT_TRUE(lengths.loadFolder(sounds).empty());
    const auto full = real.find("ambience");
    const auto bare = lengths.find("ambience");
    ASSERT_NE(full, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(full->hasSamples());
    EXPECT_FALSE(bare->hasSamples());
    EXPECT_EQ(bare->memoryBytes(), 0u);
    EXPECT_EQ(bare->frameCount(), full->frameCount());
    EXPECT_TRUE(lengths.find("button")->hasSamples()) << "short clips load as they are";

    Mixer a, b;
    const VoiceSettings loop{.loop = true};
    const VoiceId va = a.start(full, loop, full->length() - 0.05), vb = b.start(bare, loop, full->length() - 0.05);
    std::vector<float> out(2 * 4410);
    for (int i = 0; i < 3; ++i) {
        a.mix(out.data(), 4410, 2, 44100);
        b.mix(out.data(), 4410, 2, 44100);
        EXPECT_DOUBLE_EQ(a.cursor(va), b.cursor(vb));
    }
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.f);
}
