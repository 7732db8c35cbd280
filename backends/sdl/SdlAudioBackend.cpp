#include "backends/sdl/SdlAudioBackend.h"

#include "engine/audio/Mixer.h"
#include "engine/log/Log.h"

#ifndef __EMSCRIPTEN__  // the browser's sound goes through Web Audio, not ALSA
#include <alsa/asoundlib.h>
#endif

#include <cstdarg>
#include <cstdio>

namespace furrow::sdl {

#ifndef __EMSCRIPTEN__
namespace {

// The sound library writes every step of a failed device search to stderr; those lines go to the
// log at debug level instead, and the one line the player needs is ours ("no audio device").
void quietAlsaError(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    log::debug("audio: ALSA {}:{} ({}): {}{}{}", file ? file : "?", line, function ? function : "?", text,
               err != 0 ? ": " : "", err != 0 ? snd_strerror(err) : "");
}

}  // namespace
#endif

bool SdlAudioBackend::open(Mixer& mixer) {
    close();
#ifndef __EMSCRIPTEN__
    snd_lib_error_set_handler(&quietAlsaError);
#endif
    mixer_ = &mixer;
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else {
        initialised_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = sampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = channels;
        wanted.samples = 1024;
        wanted.callback = &SdlAudioBackend::pull;
        wanted.userdata = this;
        // SDL converts when the device wants another rate or format; we always mix what we asked.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_, 0);
        if (device_ == 0) reason = SDL_GetError();
    }
    if (device_ == 0) {
        log::info("audio: no audio device ({}); mixing without sound", reason.empty() ? "none found" : reason);
        if (initialised_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            initialised_ = false;
        }
        obtained_ = {};
        return fallback_.open(mixer);
    }
    log::info("audio: {} Hz, {} channels, blocks of {} frames on \"{}\"", obtained_.freq, int(obtained_.channels),
              obtained_.samples, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        device_ = 0;
    }
    if (initialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialised_ = false;
    }
    fallback_.close();
    mixer_ = nullptr;
}

void SdlAudioBackend::frame(double realSeconds) {
    if (!device_) fallback_.frame(realSeconds);
}

void SdlAudioBackend::pull(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * channels);
    backend->mixer_->mix(reinterpret_cast<float*>(stream), frames, channels, sampleRate);
}

}  // namespace furrow::sdl
