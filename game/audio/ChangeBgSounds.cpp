/*
 * Steps through a list of clip names and hands the chosen one to the scene's SoundManager.
 * Enabling plays the track at trackCounter and, with repeat set, starts a routine that waits and
 * then calls ChangeSounds as a user's step to the right would. trackCounter and selfChanging are
 * shared by both paths.
 */
#include "game/audio/ChangeBgSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/SoundManager.h"

namespace furrow {

void ChangeBgSounds::onEnabled() {
    const int count = static_cast<int>(bgSoundsClips.size());
    // A trackCounter outside the list leaves the music as it is.
    if (trackCounter >= 0 && trackCounter < count)
        SoundManager::instance(world()).ChangeBgSoundClip(bgSoundsClips[static_cast<std::size_t>(trackCounter)]);
    if (repeat) startRoutine(autoAdvance());
}

void ChangeBgSounds::ChangeSounds(bool right) {
    SoundManager& sounds = SoundManager::instance(world());
    if (!selfChanging) sounds.PlayButtonSound(false);
    const int count = static_cast<int>(bgSoundsClips.size());
    if (count == 0) return;
    // With 3 clips, a step right from 2 gives 3 and wraps to 0; a step left from 0 gives -1 and
    // wraps to 2.
    trackCounter += right ? 1 : -1;
    if (trackCounter >= count) trackCounter = 0;
    if (trackCounter < 0) trackCounter = count - 1;
    sounds.ChangeBgSoundClip(bgSoundsClips[static_cast<std::size_t>(trackCounter)]);
}

float ChangeBgSounds::currentTrackLength() const {
    const int count = static_cast<int>(bgSoundsClips.size());
    AudioSystem* audio = world().service<AudioSystem>();
    if (!audio || trackCounter < 0 || trackCounter >= count) return 0;
    auto clip = audio->clips().find(bgSoundsClips[static_cast<std::size_t>(trackCounter)]);
    return clip ? static_cast<float>(clip->length()) : 0.f;
}

// One automatic step per enabling.
Routine ChangeBgSounds::autoAdvance() {
    selfChanging = false;
    // onEnabled has already put its track on, so a length taken here is that track's; an unknown
    // clip gives 0.
    co_await wait::seconds(customeRepeatDelay > 0 ? customeRepeatDelay : currentTrackLength());
    selfChanging = true;
    ChangeSounds(true);
}

void ChangeBgSounds::reflect(TypeRegistry& r) {
    using C = ChangeBgSounds;
    r.component<C>("ChangeBgSounds")
        .field("bgSoundsClips", &C::bgSoundsClips)
        .field("repeat", &C::repeat)
        .field("customeRepeatDelay", &C::customeRepeatDelay)
        .field("trackCounter", &C::trackCounter)
        .field("selfChanging", &C::selfChanging)
        .operation("ChangeSounds", &C::ChangeSounds);
}

}  // namespace furrow
