/*
 * Sets ignoreGlobalVolume on its object's audio source at each enabling; disabling does not clear
 * it, and without a source nothing happens.
 */
#include "game/audio/IgnoreAudioLister.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void IgnoreAudioLister::onEnabled() {
    if (AudioSource* source = get<AudioSource>()) source->ignoreGlobalVolume = true;
}

void IgnoreAudioLister::reflect(TypeRegistry& r) {
    r.component<IgnoreAudioLister>("IgnoreAudioLister").field("ignoreListnerPause", &IgnoreAudioLister::ignoreListnerPause);
}

}  // namespace furrow
