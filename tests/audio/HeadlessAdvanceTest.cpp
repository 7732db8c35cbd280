// A headless device that only moves the voices on leaves everything a game sees as mixing does.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace furrow;

namespace {

// Checks that a headless device gives a game the same picture whether it renders the sound or only
// advances the voices. One test plays a fixed script in two separate worlds, one per output mode,
// and compares their text logs. The other drives two bare mixers side by side, mixing one and
// advancing the other, and compares cursors after each block. Rig bundles what the script needs;
// types are registered and clips added before the system is installed and sources are made.
struct Rig {
    explicit Rig(HeadlessAudioBackend::Output output)
        : world(registry), audio(std::make_unique<HeadlessAudioBackend>(output)) {
        registerCoreTypes(registry);
        registerAudioTypes(registry);
        auto clip = [](const char* name, double seconds) {
            return std::make_shared<AudioClip>(name, 1, 22050,
                                               std::vector<float>(static_cast<std::size_t>(seconds * 22050), 0.5f));
        };
        audio.clips().add(clip("long", 0.7));
        audio.clips().add(clip("short", 0.12));
        audio.install(world);
    }
    AudioSource& source(const char* clip, bool loop, float pitch) {
        auto& s = world.createObject(clip).add<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.pitch = pitch;
        return s;
    }
    TypeRegistry registry;
    World world;
    AudioSystem audio;
};

// Plays the same script on a rig and writes down, frame by frame, what its sources and mixer show.
std::string play(HeadlessAudioBackend::Output output) {
    Rig rig(output);
    AudioSource& looping = rig.source("long", true, 1.3f);
    AudioSource& once = rig.source("short", false, 0.8f);
    AudioSource& paused = rig.source("long", false, 1.f);
    looping.play();
    once.play();
    paused.play();
    std::ostringstream log;
    for (int frame = 0; frame < 150; ++frame) {
        if (frame == 10) paused.pause();
        if (frame == 40) paused.unpause();
        // By now the main clip is long over: 0.12 s at pitch 0.8 takes 0.15 s, or 9 frames. The
        // one-shot therefore sounds alone on this source.
        if (frame == 50) once.playOneShot("short", 0.5f);
        // 0.05 s before the end of the 0.7 s clip; at pitch 1.3 the loop wraps within three
        // frames, so the seek and the wrap are tested close together.
        if (frame == 70) looping.setTime(0.65f);
        if (frame == 90) rig.audio.setSuspended(true);
        if (frame == 100) rig.audio.setSuspended(false);
        if (frame == 120) once.play();
        rig.world.runFrame(1.f / 60);
        // The stream prints times with its default six significant digits, so the logs agree to
        // that precision and not bit for bit.
        for (AudioSource* s : {&looping, &once, &paused})
            log << s->isPlaying() << s->isPaused() << ' ' << s->time() << ' ';
        log << rig.audio.mixer().voiceCount() << '\n';
    }
    return log.str();
}

TEST(HeadlessAdvanceTest, SourcesAndVoicesShowTheSameAsWhenMixed) {
    const std::string mixed = play(HeadlessAudioBackend::Output::Mix);
    EXPECT_EQ(play(HeadlessAudioBackend::Output::Advance), mixed);
}

TEST(HeadlessAdvanceTest, TheMixerCursorMovesAsTheMixMovesIt) {
    struct Case {
        const char* name;
        VoiceSettings settings;
        double start;
        int frames;
    };
    VoiceSettings looping;
    looping.loop = true;
    VoiceSettings fast;
    fast.pitch = 2.5f;
    VoiceSettings held;
    held.paused = true;
    const Case cases[] = {
        {"plain", {}, 0.0, 3000},  {"past its end", {}, 0.0, 30000}, {"loop wraps", looping, 0.09, 4000},
        {"fast", fast, 0.02, 1500}, {"paused", held, 0.03, 2000},
    };
    // 4410 samples at 44100 Hz are 0.1 s, the same figure the loop below uses as length; the two
    // have to change together.
    auto clip = std::make_shared<AudioClip>("c", 1, 44100, std::vector<float>(4410, 0.25f));
    for (const Case& c : cases) {
        Mixer mixed, advanced;
        const VoiceId a = mixed.start(clip, c.settings, c.start);
        const VoiceId b = advanced.start(clip, c.settings, c.start);
        std::vector<float> out(static_cast<std::size_t>(c.frames) * 2);
        // Three blocks carry a voice beyond its first stop or wrap: "plain" is at 3000 of 4410
        // frames after one block and over in the second, while "loop wraps" starts at frame 3969
        // and wraps in the first.
        for (int block = 0; block < 3; ++block) {
            mixed.mix(out.data(), c.frames, 2, 44100);
            advanced.advance(c.frames, 44100);
            // Ended voices stand wherever they stopped; both are silent from then on.
            const double length = 0.1;
            const double ca = mixed.cursor(a), cb = advanced.cursor(b);
            if (ca >= length || cb >= length) EXPECT_TRUE(ca >= length && cb >= length) << c.name;
            else EXPECT_NEAR(cb, ca, 1e-6) << c.name << " block " << block;
        }
    }
}

}  // namespace
