/*
 * Carries the game manager's stored switches over to the audio system's global volume and to the
 * sources on tagged objects. The switches are read afresh on each call, so a change takes effect
 * only at the next one.
 */
#include "game/audio/StoredSoundSettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/state/GameManager.h"

namespace furrow {

float storedListenerVolume() { return GameManager::Instance().IsSoundOn() ? 1.f : 0.f; }

void applyStoredListenerVolume(World& world) {
    // A world without an audio system is left as it is.
    if (AudioSystem* audio = world.service<AudioSystem>()) audio->setGlobalVolume(storedListenerVolume());
}

void applyStoredSoundSettings(World& world) {
    GameManager& gm = GameManager::Instance();
    const bool music = gm.IsMusicOn();
    const bool sound = gm.IsSoundOn();
    for (SceneObject* o : world.findAllWithTag("Music"))
        for (AudioSource* source : o->getAll<AudioSource>()) {
            source->setEnabled(music);
            // Set only while music is on, and not cleared here when it goes off, since the source
            // is then disabled anyway.
            if (music) source->ignoreGlobalVolume = true;
        }
    for (SceneObject* o : world.findAllWithTag("Sound"))
        for (AudioSource* source : o->getAll<AudioSource>()) source->setEnabled(sound);
    applyStoredListenerVolume(world);
}

}  // namespace furrow
