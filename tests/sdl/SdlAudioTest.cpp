// The desktop sound device, and the silent fallback when a machine has none.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "backends/sdl/SdlAudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace furrow;
using namespace furrow::sdl;

namespace {

// Opens the sound device with a voice already started in the mixer, and accepts either outcome: a
// real device at the backend's rate, or headless mixing that leaves a log line and still moves the
// voice on. Standard error is caught in a temporary file just while open runs, to see what the
// sound library prints. A close and a second open end the test.
TEST(SdlAudio, OpensTheDeviceOrFallsBackToSilentMixingWithALogLine) {
    Mixer mixer;
    auto tone = std::make_shared<AudioClip>("tone", 1, 44100, std::vector<float>(44100, 0.5f));
    mixer.start(tone, {});
    log::clear();
    SdlAudioBackend backend;
    // What the sound libraries write straight to stderr while the device is looked for.
    std::fflush(stderr);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    // Libraries write to descriptor 2 itself, so that is what gets swapped; the copy is the way
    // back.
    const int savedStderr = dup(2);
    dup2(fileno(captured), 2);
    // The result is only kept here: an assert that returned before descriptor 2 is restored would
    // send later output into the temporary file.
    const bool opened = backend.open(mixer);
    // Text still buffered must go out before the swap back, or it would miss the capture.
    std::fflush(stderr);
    dup2(savedStderr, 2);
    close(savedStderr);
    std::string noise(4096, '\0');
    std::rewind(captured);
    noise.resize(std::fread(noise.data(), 1, noise.size(), captured));
    std::fclose(captured);
    ASSERT_TRUE(opened) << "a missing device is not a failure: the game runs silently";
    EXPECT_EQ(noise.find("ALSA lib"), std::string::npos) << "the sound library's own lines stay out of the console:\n"
                                                          << noise;
    if (backend.hasDevice()) {
        EXPECT_EQ(backend.name(), "sdl");
        EXPECT_EQ(backend.deviceRate(), SdlAudioBackend::sampleRate);
    } else {
        EXPECT_EQ(backend.name(), "headless");
        const auto lines = log::lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("no audio device") != std::string::npos; }));
        // The tone has 44100 samples at 44100 a second, so 0.1 s of mixing stays well short of its
        // end.
        backend.frame(0.1);  // mixes the frame's worth on the game thread instead
        EXPECT_GT(mixer.cursor(1), 0) << "the voice moved on";
    }
    backend.close();
    EXPECT_TRUE(backend.open(mixer)) << "opens again after a close";
}

}  // namespace
#endif
