#pragma once
// Sound through the machine's audio device: 44.1 kHz stereo float, SDL's audio thread pulling
// Mixer::mix for every block. Without a device (a server, a container, a CI machine) it says so
// once in the log and mixes headless instead, so the game runs the same, silently.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/HeadlessAudioBackend.h"

#include <SDL.h>

#include <string>

namespace furrow::sdl {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;

    SdlAudioBackend() = default;
    ~SdlAudioBackend() override { close(); }

    bool open(Mixer& mixer) override;
    void close() override;
    void frame(double realSeconds) override;
    std::string name() const override { return device_ ? "sdl" : "headless"; }

    bool hasDevice() const { return device_ != 0; }
    // The device's rate and block size as opened (0 without a device).
    int deviceRate() const { return obtained_.freq; }

private:
    static void pull(void* self, Uint8* stream, int bytes);

    Mixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec obtained_{};
    bool initialised_ = false;
    HeadlessAudioBackend fallback_;
};

}  // namespace furrow::sdl
