// Sources on the frame clock, the mixer's output, and the listener's volume.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace furrow;

namespace {

// These tests start and stop AudioSource components in a world stepped at a fixed frame length,
// then look at the sources, the mixer's voices and the samples that come out. Two things move
// sound along: runFrame, which also has the headless backend mix, and mixBlock, which pulls an
// extra block by hand. The fixture's registry, world and audio system are shared by its helpers,
// and types have to be registered before objects are made from them. The last test swaps in a
// backend with its own thread, so that mixing overlaps the game's calls.
constexpr float frame = 1.f / 60;

// Mono, with seconds * rate samples: 0.5 s at 44100 Hz is 22050. As each sample has the same
// value, a level can be checked without knowing where in the clip the voice stands.
std::shared_ptr<AudioClip> constantClip(std::string name, double seconds, float value, int rate = 44100) {
    return std::make_shared<AudioClip>(std::move(name), 1, rate,
                                       std::vector<float>(static_cast<std::size_t>(seconds * rate), value));
}

// Runs a function in its first frame update, to start sounds from inside a frame.
class Starter : public Component {
public:
    std::function<void()> action;

protected:
    void onFrame() override {
        // The exchange empties the member before the call runs, so the action happens once, and an
        // action that sets a new one leaves it for the next frame.
        if (action) std::exchange(action, nullptr)();
    }
};

class AudioSourceTest : public ::testing::Test {
protected:
    // The clips are added and the system is installed before a test makes its first source, so a
    // source can name "half" or "blip" straight away.
    AudioSourceTest() : world(registry) {
        registerCoreTypes(registry);
        registerAudioTypes(registry);
        registry.component<Starter>("Starter");
        audio.clips().add(constantClip("half", 0.5, 0.5f));
        audio.clips().add(constantClip("blip", 0.1, 0.5f));
        audio.install(world);
    }
    // Each call makes a new object, so two calls give two independent sources. Nothing sounds
    // until play(). The default clip lasts 0.5 s, which is 30 frames at pitch 1.
    AudioSource& source(const char* clip = "half") {
        auto& s = world.createObject("Speaker").add<AudioSource>();
        s.clip = clip;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.runFrame(frame);
    }
    // One block of stereo output; every sample of a constant clip is the same.
    std::vector<float> mixBlock(int frames = 64) {
        // The fill of -9 is far from every level expected here, so a sample the mixer failed to
        // write shows up in the checks.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, -9.f);
        // Mixing also moves the voices on: 64 frames at 44100 Hz are about 1.5 ms, little beside
        // the clip lengths used.
        audio.mixer().mix(out.data(), frames, 2, 44100);
        return out;
    }

    // Declaration order matters: the world is built from the registry, and destruction runs
    // backwards, so the audio system goes first, then the world, then the registry.
    TypeRegistry registry;
    World world;
    AudioSystem audio{std::make_unique<HeadlessAudioBackend>(HeadlessAudioBackend::Output::Mix)};
};

struct Timing {
    float pitch;
    // Clip length over pitch, in frames: 0.5 s at pitch 2 takes 0.25 s, which is 15 frames; at
    // pitch 0.5 it takes 60.
    int framesToEnd;
    bool startedInAFrame;
};

class AudioTimingTest : public AudioSourceTest, public ::testing::WithParamInterface<Timing> {};

TEST_P(AudioTimingTest, IsPlayingEndsWhenTheClipHasPlayedOnTheFrameClock) {
    const Timing t = GetParam();
    AudioSource& s = source();
    s.pitch = t.pitch;
    if (t.startedInAFrame) {
        // The Starter's action runs inside runFrame, so play() is called in the middle of a frame.
        // That frame must not count towards the clip, which is why the end still comes 30 frames
        // later.
        s.object().add<Starter>().action = [&] { s.play(); };
        frames(1);  // started during this frame: its time counts from the next one
    } else {
        s.play();
    }
    ASSERT_TRUE(s.isPlaying());
    // Stops one frame short of the end to pin the exact frame. At pitch 0.5 that is 59 frames,
    // with time() at 59 / 60 * 0.5, about 0.492 s of the clip.
    frames(t.framesToEnd - 1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), (t.framesToEnd - 1) * frame * t.pitch, 1e-5);
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    // The voice and the active source have to be released in the same frame in which isPlaying()
    // turns false, not some frames later.
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);
    EXPECT_EQ(audio.activeSourceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioTimingTest,
                         ::testing::Values(Timing{1, 30, false}, Timing{2, 15, false}, Timing{0.5f, 60, false},
                                           Timing{1, 30, true}));

TEST_F(AudioSourceTest, ALoopNeverEndsAndItsTimeWrapsRound) {
    AudioSource& s = source();
    s.loop = true;
    s.play();
    frames(200);  // 3.33 s of a 0.5 s clip
    EXPECT_TRUE(s.isPlaying());
    // 200 frames are 3.333 s: six whole passes take 3.0 s, which leaves the position at 0.333 s.
    EXPECT_NEAR(s.time(), std::fmod(200 * frame, 0.5f), 1e-4);
    s.loop = false;  // turned off, it finishes the pass it is in
    // From 0.333 s the pass has 0.167 s left, about 10 frames, so 30 frames go well beyond its
    // end.
    frames(30);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayingGoesOnWhileTheGameIsPaused) {
    // A time scale of 0 stops game time, yet the clip must still end on its 30th frame: sources
    // count unscaled frame time.
    world.time().setScale(0);
    AudioSource& s = source();
    s.play();
    frames(29);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(world.time().gameTime(), 0);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnpauseGoesOnFromIt) {
    AudioSource& s = source();
    s.play();
    frames(12);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // A full second of frames, twice the clip's length; if paused time counted, the sound would be
    // over instead of standing at 12 / 60 = 0.2 s.
    frames(60);
    EXPECT_NEAR(s.time(), 0.2f, 1e-5);
    EXPECT_EQ(mixBlock()[0], 0.f) << "a paused voice is silent";
    s.unpause();
    EXPECT_TRUE(s.isPlaying());
    // 12 + 17 = 29 frames played, one short of the end.
    frames(17);
    EXPECT_TRUE(s.isPlaying());
    frames(1);
    EXPECT_FALSE(s.isPlaying()) << "12 + 18 frames of playing make the 0.5 s";

    // Seeking through the console's time property.
    s.play();
    const ClassInfo* info = registry.find("AudioSource");
    // The registry's write takes the object as a Component pointer, hence the cast, and returns an
    // empty string when it succeeds.
    ASSERT_EQ(registry.findField(*info, "time")->write(static_cast<Component*>(&s), Value(0.45f), registry), "");
    EXPECT_NEAR(s.time(), 0.45f, 1e-6);
    // From 0.45 s, three frames add 0.05 s and reach the clip's end, so the seek moved the clock
    // that ends the sound and not just the number shown.
    frames(3);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnCreatePlaysEachTimeTheSourceBecomesLiveAndNotLiveStopsIt) {
    SceneObject& o = world.createObject("Popup");
    // Made inactive first, so that the clip and the flag are in place before the object becomes
    // live; that moment is when playOnCreate takes effect.
    o.setActive(false);
    auto& s = o.add<AudioSource>();
    s.clip = "half";
    s.playOnCreate = true;
    // A second source on the same object without the flag: becoming live must not start it.
    auto& quiet = o.add<AudioSource>();
    quiet.clip = "half";
    EXPECT_FALSE(s.isPlaying()) << "nothing plays on an inactive object";
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    frames(10);
    o.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // No frame runs between setActive(false) and this check, so the voice has to be given up at
    // once.
    EXPECT_EQ(audio.mixer().voiceCount(), 0u);
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.f) << "from the start again";
}

struct MixCase {
    const char* what;
    float volume;
    float global;
    bool ignoreGlobal;
    bool mute;
    int sources;
    // The clip's 0.5 times the volume held to 1, times the global volume unless ignored, summed
    // over the sources; mute gives 0. With global ignored: 0.5 * 0.8 = 0.4 although global is 0.
    float expected;
};

TEST_F(AudioSourceTest, MixedOutputFollowsVolumeGlobalVolumeIgnoreAndMute) {
    const MixCase cases[] = {
        {"full", 1, 1, false, false, 1, 0.5f},
        {"half volume", 0.5f, 1, false, false, 1, 0.25f},
        {"half global", 1, 0.5f, false, false, 1, 0.25f},
        {"both", 0.5f, 0.5f, false, false, 1, 0.125f},
        {"global off", 1, 0, false, false, 1, 0},
        {"global ignored", 0.8f, 0, true, false, 1, 0.4f},
        {"muted", 1, 1, false, true, 1, 0},
        {"muted ignoring global", 1, 1, true, true, 1, 0},
        {"volume past 1 is 1", 3, 1, false, false, 1, 0.5f},
        {"two add up", 0.5f, 1, false, false, 2, 0.5f},
    };
    for (const MixCase& c : cases) {
        std::vector<AudioSource*> sources;
        for (int i = 0; i < c.sources; ++i) {
            AudioSource& s = source();
            s.volume = c.volume;
            s.ignoreGlobalVolume = c.ignoreGlobal;
            s.mute = c.mute;
            s.play();
            sources.push_back(&s);
        }
        // Set after play() and with no frame before the mix, so a global volume must also reach
        // voices that are already started.
        audio.setGlobalVolume(c.global);
        for (float v : mixBlock()) ASSERT_NEAR(v, c.expected, 1e-6) << c.what;
        // The sources go and a frame runs before the next case; otherwise their voices would add
        // to its sum.
        for (AudioSource* s : sources) world.destroy(s->object());
        frames(1);
    }
    audio.setGlobalVolume(1);
    // Changing a playing source's volume reaches the mixer by the end of the frame.
    AudioSource& s = source();
    s.play();
    s.volume = 0.2f;
    // The volume was changed after play(), so it is the frame that carries it to the voice: 0.5 *
    // 0.2 = 0.1.
    frames(1);
    EXPECT_NEAR(mixBlock()[0], 0.1f, 1e-6);
}

TEST_F(AudioSourceTest, LoudSumsAreTurnedDownNotClippedAndTheLevelComesBack) {
    // Three full sounds at once sum to 1.5: the output holds at the ceiling, no sample at full scale.
    audio.clips().add(constantClip("long", 5, 0.5f));
    std::vector<AudioSource*> loud;
    for (int i = 0; i < 3; ++i) {
        loud.push_back(&source("long"));
        loud.back()->play();
    }
    // The ceiling must hold from the first sample of the block on; a limiter that took time to
    // react would let the start through too loud.
    for (float v : mixBlock(2048)) ASSERT_NEAR(v, Mixer::limiterCeiling, 1e-5);
    // One of them alone is left: back to its own level once the release has passed, untouched.
    loud[1]->stop();
    loud[2]->stop();
    frames(1);
    // Holding 1.5 at the ceiling needs a gain of ceiling / 1.5, so the one sound left starts from
    // about a third of the ceiling and climbs towards 0.5.
    const std::vector<float> first = mixBlock(64);
    EXPECT_LT(first[0], 0.5f) << "the gain comes back gradually";
    EXPECT_GT(first[0], 0.2f);
    // Six release times are mixed in one block so the gain has settled. The 5 s clip must outlast
    // all the mixing here, or the last check would meet silence.
    mixBlock(static_cast<int>(Mixer::limiterReleaseSeconds * 6 * 44100));
    for (float v : mixBlock()) ASSERT_NEAR(v, 0.5f, 1e-5);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheMainClipAtTheirOwnScale) {
    AudioSource& s = source();
    s.volume = 0.5f;
    s.playOneShot("blip", 0.5f);
    EXPECT_TRUE(s.isPlaying());
    // Sample 0.5, source volume 0.5 and one-shot scale 0.5 multiply to 0.125. The source counts as
    // playing although its main clip was never started.
    EXPECT_NEAR(mixBlock()[0], 0.125f, 1e-6);
    s.play();
    EXPECT_NEAR(mixBlock()[0], 0.375f, 1e-6) << "main (0.25) and one-shot (0.125) together";
    // Six frames are the blip's whole 0.1 s, so the one voice left is the main clip's.
    frames(6);
    EXPECT_EQ(audio.mixer().voiceCount(), 1u) << "the 0.1 s one-shot is over";
    EXPECT_TRUE(s.isPlaying());

    // Cleared so that a matching line can only come from the calls below. The stop() after it
    // matters too: with the main clip still sounding, isPlaying() would say nothing about the
    // failed one-shot.
    log::clear();
    s.stop();
    s.playOneShot("nothing_like_it");
    EXPECT_FALSE(s.isPlaying());
    bool logged = false;
    for (const auto& line : log::lines()) logged |= line.find("no clip named \"nothing_like_it\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(AudioSourceTest, TheMixerResamplesAndPitchesWithLinearInterpolation) {
    // A ramp at 22050 Hz: at 44100 Hz out, pitch 1 reads half a source frame per output frame.
    std::vector<float> ramp(1000);
    // Sample i holds i / 1000, so an output value tells which source position was read.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.f;
    audio.clips().add(std::make_shared<AudioClip>("ramp", 1, 22050, ramp));
    AudioSource& s = source("ramp");
    s.play();
    std::vector<float> mono(8);
    audio.mixer().mix(mono.data(), 8, 1, 44100);
    // The step is 22050 / 44100 = 0.5 source frames. Output 3 reads position 1.5, midway between
    // 0.001 and 0.002, and gives 0.0015.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(mono[k], k * 0.5f / 1000.f, 1e-6) << k;
    s.pitch = 2;
    // Playing again starts from the beginning and replaces the earlier voice; were both sounding,
    // the output would be their sum. At pitch 2 the step is one source frame, so output 3 is
    // 0.003.
    s.play();
    audio.mixer().mix(mono.data(), 8, 1, 44100);
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(mono[k], k / 1000.f, 1e-6) << k;

    // A stereo clip on a mono device is the average of its channels.
    audio.clips().add(std::make_shared<AudioClip>("wide", 2, 44100, std::vector<float>{0.2f, 0.6f, 0.2f, 0.6f}));
    // The ramp has to be silent, or it would add to the average of 0.2 and 0.6.
    s.stop();
    source("wide").play();
    audio.mixer().mix(mono.data(), 2, 1, 44100);
    EXPECT_NEAR(mono[0], 0.4f, 1e-6);
}

TEST_F(AudioSourceTest, TheHeadlessBackendMixesEachFrameAndTheCursorKeepsToTheFrameClock) {
    // The cast holds because the fixture builds its audio system with this backend.
    auto& backend = static_cast<HeadlessAudioBackend&>(audio.backend());
    AudioSource& s = source();
    s.loop = true;
    s.play();
    frames(1);
    // One frame at 44100 Hz is 44100 / 60 = 735 sample frames, and 60 of them make the full second
    // below.
    EXPECT_EQ(backend.framesMixed(), 735);
    EXPECT_NEAR(backend.lastPeak(), 0.5f, 1e-6);
    frames(59);
    EXPECT_EQ(backend.framesMixed(), 44100);

    // Without a device pulling, a cursor left behind is brought to the frame clock.
    Mixer& mixer = audio.mixer();
    // A voice started on the mixer directly belongs to no source, so only the calls below place
    // it.
    const VoiceId v = mixer.start(audio.clips().find("half"), {});
    mixer.sync(v, 0.05);
    EXPECT_EQ(mixer.cursor(v), 0) << "within the drift allowed";
    // 0.3 s is more than the drift allowed, so here the cursor jumps, while the 0.05 s above was
    // left alone.
    mixer.sync(v, 0.3);
    EXPECT_NEAR(mixer.cursor(v), 0.3, 1e-9);
    VoiceSettings looping;
    looping.loop = true;
    mixer.update(v, looping);
    mixer.seek(v, 0.48);
    // 0.52 s in a 0.5 s loop is position 0.02. Measured straight that is 0.46 s from the cursor at
    // 0.48, but round the loop it is 0.04 s, so the cursor stays.
    mixer.sync(v, 0.52);  // 0.02 s into the next pass: close, round the loop
    EXPECT_NEAR(mixer.cursor(v), 0.48, 1e-9);
}

TEST_F(AudioSourceTest, TheListenersVolumeIsTheGlobalVolumeAndTheConsoleNamesAreThere) {
    auto& listener = world.createObject("Camera").add<AudioListener>();
    const ClassInfo* info = registry.find("AudioListener");
    ASSERT_EQ(registry.findField(*info, "volume")->write(static_cast<Component*>(&listener), Value(0.3f), registry), "");
    EXPECT_FLOAT_EQ(audio.globalVolume(), 0.3f);
    listener.setVolume(7);
    EXPECT_FLOAT_EQ(listener.volume(), 1.f) << "clamped";

    const ClassInfo* sourceInfo = registry.find("AudioSource");
    for (const char* name : {"isPlaying", "volume", "mute", "loop", "clip", "pitch", "playOnCreate", "ignoreGlobalVolume"})
        EXPECT_NE(registry.findField(*sourceInfo, name), nullptr) << name;
    EXPECT_FALSE(registry.findField(*sourceInfo, "isPlaying")->writable());
    std::string error;
    AudioSource& s = source();
    const Value args[] = {Value("blip"), Value(0.5f)};
    // A call by name reports failure through error, which stays empty when the method was found
    // and its arguments fitted.
    registry.call(*sourceInfo, static_cast<Component*>(&s), "playOneShot", args, error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(s.isPlaying());
}

// A device as the window front end has one: its own thread pulls blocks between open and close.
class ThreadedBackend : public AudioBackend {
public:
    bool open(Mixer& mixer) override {
        // The thread keeps references to the mixer and to this backend, so both must live until
        // close() has joined it. It pulls blocks without waiting in between, which makes overlap
        // with the game's calls frequent.
        thread_ = std::thread([this, &mixer] {
            std::vector<float> block(256 * 2);
            while (!done_) {
                mixer.mix(block.data(), 256, 2, 48000);
                ++blocks;
            }
        });
        return true;
    }
    void close() override {
        // The flag has to be set before the join, or the loop would never end and the join would
        // wait forever. The joinable() test covers a close() without a running thread.
        done_ = true;
        if (thread_.joinable()) thread_.join();
    }
    std::string name() const override { return "test device"; }
    // Atomic because the device thread counts while the game loop reads it.
    std::atomic<int> blocks{0};

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST_F(AudioSourceTest, ADeviceThreadMixesWhileTheGameStartsAndStopsSounds) {
    World deviceWorld(registry);
    auto device = std::make_unique<ThreadedBackend>();
    // Taken before the pointer is moved into the audio system, which owns the backend from then
    // on.
    ThreadedBackend& backend = *device;
    AudioSystem deviceAudio(std::move(device));
    deviceAudio.clips().add(constantClip("half", 0.5, 0.5f));
    deviceAudio.clips().add(constantClip("blip", 0.1, 0.5f));
    deviceAudio.install(deviceWorld);

    std::vector<AudioSource*> sources;
    for (int i = 0; i < 8; ++i) {
        auto& s = deviceWorld.createObject("Speaker").add<AudioSource>();
        s.clip = i % 2 ? "half" : "blip";
        sources.push_back(&s);
    }
    // Runs at least 300 frames and until the device has mixed 50 blocks, so a slow thread start
    // can't let the test finish without any overlap.
    for (int f = 0; f < 300 || backend.blocks < 50; ++f) {
        // 7 and 8 share no factor, so eight frames in a row touch each source once: 0, 7, 6, 5 and
        // so on.
        AudioSource& s = *sources[static_cast<std::size_t>(f * 7 % 8)];
        // The first divisor that fits wins: frame 15 plays rather than stops, and frame 77 gives a
        // one-shot rather than a seek.
        if (f % 3 == 0) s.play();
        else if (f % 5 == 0) s.stop();
        else if (f % 7 == 0) s.playOneShot("blip", 0.5f);
        else if (f % 11 == 0) s.setTime(0.05f);
        deviceAudio.setGlobalVolume(static_cast<float>(f % 10) / 10.f);
        deviceWorld.runFrame(frame);
    }
    std::size_t playing = 0;
    for (AudioSource* s : sources) playing += s->isPlaying();
    // At most, not equal: a source with its main clip and a one-shot sounding counts once here but
    // has two voices.
    EXPECT_LE(playing, deviceAudio.mixer().voiceCount()) << "every playing source has its voice";
    deviceAudio.uninstall();
    EXPECT_EQ(deviceAudio.mixer().voiceCount(), 0u);
}

}  // namespace
