/*
 * Adds the audio components to the type registry through each one's own reflect().
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace furrow {

void registerAudioTypes(TypeRegistry& registry) {
    AudioSource::reflect(registry);
    AudioListener::reflect(registry);
}

}  // namespace furrow
