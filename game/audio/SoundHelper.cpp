/*
 * On the first frame, reads two stored integers and disables the audio sources each one covers.
 * The two passes are independent and alike: optionally gather the sources, disable them, then
 * optionally set the global volume to 0. Nothing here enables a source again.
 */
#include "game/audio/SoundHelper.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/state/GameManager.h"

namespace furrow {

namespace {
int storedInt(const World& world, const char* key) {
    // The preferences attached to GameManager win over the world's service; with neither, the
    // value is 0 and nothing is silenced.
    const Preferences* prefs = GameManager::attachedPreferences();
    if (!prefs) prefs = world.service<Preferences>();
    return prefs ? prefs->getInt(key, 0) : 0;
}
}  // namespace

void SoundHelper::silenceListener() {
    if (!EffectOnAudioListner) return;
    if (AudioSystem* audio = world().service<AudioSystem>()) audio->setGlobalVolume(0);
}

void SoundHelper::onFirstFrame() {
    if (storedInt(world(), "Sounds") > 0) {
        if (FindAutoaudio) {
            // Gathering replaces the references set in the scene. Since it takes each source
            // found, music sources are disabled by this pass too.
            audioSources.clear();
            for (AudioSource* s : world().findAll<AudioSource>()) audioSources.emplace_back(s);
        }
        // A reference whose source no longer exists is skipped.
        for (const Ref<AudioSource>& s : audioSources)
            if (AudioSource* source = s.get()) source->setEnabled(false);
        silenceListener();
    }
    if (storedInt(world(), "Music") > 0) {
        if (FindWithTag) {
            MusicaudioSource.clear();
            // A tagged object without an AudioSource adds nothing to the list.
            for (SceneObject* o : world().findAllWithTag(MusicTag))
                if (AudioSource* s = o->get<AudioSource>()) MusicaudioSource.emplace_back(s);
        }
        for (const Ref<AudioSource>& s : MusicaudioSource)
            if (AudioSource* source = s.get()) source->setEnabled(false);
        silenceListener();
    }
}

void SoundHelper::reflect(TypeRegistry& r) {
    using S = SoundHelper;
    r.component<S>("SoundHelper")
        .field("FindWithTag", &S::FindWithTag)
        .field("MusicTag", &S::MusicTag)
        .field("MusicaudioSource", &S::MusicaudioSource)
        .field("FindAutoaudio", &S::FindAutoaudio)
        .field("audioSources", &S::audioSources)
        .field("EffectOnAudioListner", &S::EffectOnAudioListner);
}

}  // namespace furrow
