/*
 * Passes one registry to the reflect function of each sound component in turn. The list is kept by
 * hand, so a new component of this kind needs its own call here before the registry knows it.
 */
#include "game/audio/SoundTypes.h"

#include "game/audio/ChangeBgSounds.h"
#include "game/audio/IgnoreAudioLister.h"
#include "game/audio/ModeSounds.h"
#include "game/audio/PlayAuidoDelay.h"
#include "game/audio/PlayButtonPressSound.h"
#include "game/audio/SoundClipChange.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundHelper.h"
#include "game/audio/SoundManager.h"

namespace furrow {

void registerSoundTypes(TypeRegistry& r) {
    SoundData::reflect(r);
    SoundManager::reflect(r);
    ChangeBgSounds::reflect(r);
    PlayAuidoDelay::reflect(r);
    PlayButtonPressSound::reflect(r);
    IgnoreAudioLister::reflect(r);
    SoundClipChange::reflect(r);
    SoundHelper::reflect(r);
    ModeSounds::reflect(r);
}

}  // namespace furrow
