/*
 * Forwards the volume to the world's AudioSystem and stores nothing itself. Without that service a
 * read gives 1 and a write only logs a warning, so the value written can't be read back later.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

float AudioListener::volume() const {
    const AudioSystem* s = world().service<AudioSystem>();
    return s ? s->globalVolume() : 1.f;
}

void AudioListener::setVolume(float v) {
    if (AudioSystem* s = world().service<AudioSystem>()) s->setGlobalVolume(v);
    else log::warn("AudioListener on '{}': this world has no AudioSystem; the volume is not kept", object().path());
}

void AudioListener::reflect(TypeRegistry& r) {
    r.component<AudioListener>("AudioListener").property("volume", &AudioListener::volume, &AudioListener::setVolume);
}

}  // namespace furrow
