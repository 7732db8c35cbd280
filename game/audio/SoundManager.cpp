/*
 * Plays the game's effects and controls its music through a few shared audio sources. Effect calls
 * pick a clip, mostly at random from a list, and end in the four-argument PlayCustomeSoundClip,
 * which applies the stored volume and reports the clip to onEffectPlayed. Music calls act on the
 * background, ambience and extra sources directly. Callers reach the manager through instance,
 * which keeps it in _instance; onCreated and onDestroyed keep that reference in step with the
 * component's life.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/StoredSoundSettings.h"
#include "game/state/GameManager.h"
#include "sdk/vehicle/EngineSound.h"

namespace furrow {

// One cache for the whole process; it may be empty or outdated between scenes, so callers go
// through instance.
Ref<SoundManager> SoundManager::_instance;

namespace {

void enableSource(const Ref<AudioSource>& source, bool enable) {
    // Empty references are skipped here and in setVolume, so a manager without sources can take
    // the music and volume calls.
    if (AudioSource* s = source.get()) s->setEnabled(enable);
}

void setVolume(const Ref<AudioSource>& source, float volume) {
    if (AudioSource* s = source.get()) s->volume = volume;
}

// Enables or disables a music source; when it is then playing-capable, its listener flag follows.
void overrideSource(const Ref<AudioSource>& source, bool enable, bool ignoreListner) {
    AudioSource* s = source.get();
    if (!s) return;
    s->setEnabled(enable);
    // isLive is asked after setEnabled, so it reflects the new state. A source being disabled, or
    // one on an inactive object, keeps its old flag.
    if (s->isLive()) s->ignoreGlobalVolume = ignoreListner;
}

}  // namespace

SoundManager& SoundManager::instance(World& world) {
    // A manager counts as gone once it or its object is destroyed, even if the Ref still resolves.
    if (SoundManager* cached = _instance.get(); cached && !cached->isDestroyed() && !cached->object().isDestroyed())
        return *cached;
    if (SoundManager* found = world.findFirst<SoundManager>()) {
        _instance = found;
        return *found;
    }
    // A scene without a manager gets a silent one: no sources, no clips, so every call does
    // nothing. It lives in the active scene, so the next scene finds its own manager.
    SceneObject& holder = world.createObject("SoundManager (silent)");
    SoundManager& made = holder.add<SoundManager>();
    // Assigned outright, because onCreated leaves a reference that still resolves in place, and
    // that could be the destroyed manager just rejected.
    _instance = &made;
    return made;
}

void SoundManager::onCreated() {
    // The first manager keeps the place; a second one does not displace it.
    if (!_instance) _instance = this;
}

void SoundManager::onFirstFrame() {
    // Must come before ReAssignVolume, which would otherwise find no effect source to set.
    if (!audioSource) audioSource = get<AudioSource>();
    applyStoredSoundSettings(world());
    ReAssignVolume();
}

void SoundManager::onDestroyed() {
    // Only the cached manager clears the cache; the end of a second one leaves the first in use.
    if (_instance.get() == this) _instance = nullptr;
}

// ---- effects ----

void SoundManager::PlayCustomeSoundClip(AudioSource* audio, const std::string& soundClip, bool ignoreListner,
                                        float volume) {
    if (!audio) return;
    // The player's stored sound volume scales every effect, whatever the call asks for.
    audio->volume = volume * GameManager::Instance().GetSoundVolume();
    audio->ignoreGlobalVolume = ignoreListner;
    // A source that is not live still receives its volume and flag, but plays nothing and is not
    // reported to onEffectPlayed.
    if (!audio->isLive()) return;
    audio->playOneShot(soundClip);
    if (onEffectPlayed) onEffectPlayed(soundClip);
}

// This overload and the two shorter ones play on the manager's own effect source; what the caller
// leaves out becomes volume 1 and no ignoring of the global volume.
void SoundManager::PlayCustomeSoundClip(const std::string& soundClip, bool ignoreListner, float volume) {
    PlayCustomeSoundClip(audioSource.get(), soundClip, ignoreListner, volume);
}

void SoundManager::PlayCustomeSoundClip(const std::string& soundClip, bool ignoreListner) {
    PlayCustomeSoundClip(audioSource.get(), soundClip, ignoreListner, 1);
}

void SoundManager::PlayCustomeSoundClip(const std::string& soundClip) {
    PlayCustomeSoundClip(audioSource.get(), soundClip, false, 1);
}

std::string SoundManager::pickRandom(const std::vector<std::string>& clips) const {
    if (clips.empty()) return {};
    return clips[world().random().index(clips.size())];
}

void SoundManager::playRandom(const std::vector<std::string>& clips, bool ignoreListner) {
    // Returning here, and not with an empty name from pickRandom, leaves the source's volume and
    // flag untouched and keeps onEffectPlayed from being called without a clip.
    if (clips.empty()) return;
    PlayCustomeSoundClip(audioSource.get(), pickRandom(clips), ignoreListner, 1);
}

void SoundManager::PlayButtonSound(bool ignoreListner) { playRandom(buttonClickSounds, ignoreListner); }
void SoundManager::PlayPopUpSound(bool ignoreListner) { playRandom(popUpSounds, ignoreListner); }
void SoundManager::PlayAlertSound(bool ignoreListner) { playRandom(alertSounds, ignoreListner); }
void SoundManager::PlayPickUpSound(bool ignoreListner) { playRandom(pickUpSounds, ignoreListner); }

void SoundManager::PlayTaskDoneSound(int soundIndex, bool ignoreListner) {
    if (soundIndex < 0 || soundIndex >= static_cast<int>(taskDoneSounds.size())) {
        if (!taskDoneSounds.empty())
            log::warn("SoundManager.PlayTaskDoneSound: no task-done sound {} (the list has {})", soundIndex,
                      taskDoneSounds.size());
        return;
    }
    // A task completed by a zone is announced by the zone and by the sequencer in the same frame:
    // one clip, not two on top of each other.
    const std::int64_t frame = time().frameCount();
    // Both values must match: another index in the same frame still plays, and so does the same
    // index one frame later.
    if (frame == lastTaskDoneFrame_ && soundIndex == lastTaskDoneIndex_) return;
    lastTaskDoneFrame_ = frame;
    lastTaskDoneIndex_ = soundIndex;
    PlayCustomeSoundClip(audioSource.get(), taskDoneSounds[static_cast<std::size_t>(soundIndex)], ignoreListner, 1);
}

// The argument has no effect here or in the next two methods: hits and deaths are played with the
// flag false, so they follow the global volume.
void SoundManager::PlayHitSound(bool) { playRandom(hitSounds, false); }
void SoundManager::PlayHitSoundsFemale(bool) { playRandom(hitSoundsFemale, false); }
void SoundManager::PlayDieSound(bool) { playRandom(dieSounds, false); }
void SoundManager::PlayLevelCompleteSound(bool ignoreListner) { playRandom(levelCompleteSounds, ignoreListner); }
void SoundManager::PlayLevelFailSound(bool ignoreListner) { playRandom(levelFailSounds, ignoreListner); }

// ---- music and volume ----

void SoundManager::ChangeBgSoundClip(const std::string& clip) {
    AudioSource* bg = audioSourceBG.get();
    // On a source that is not live the name is not stored either, so enabling it later brings back
    // the old clip.
    if (!bg || !bg->isLive()) return;
    bg->clip = clip;
    // Restarts the source even when the clip is the one it already had.
    bg->play();
}

void SoundManager::OverRideBgSound(bool enable, bool ignoreListner) { overrideSource(audioSourceBG, enable, ignoreListner); }

void SoundManager::OverrideirAmbienceBgSound(bool enable, bool ignoreListner) {
    overrideSource(audioSourceBgAmbience, enable, ignoreListner);
}

void SoundManager::EnableDisableMusicEffect(bool start, bool ignoreListner) {
    OverrideirAmbienceBgSound(start, ignoreListner);
    OverRideBgSound(start, ignoreListner);
    // The extra sources are only switched on or off; ignoreListner reaches just the ambience and
    // background sources.
    for (const Ref<AudioSource>& s : otherMusicEffectaudioSource) enableSource(s, start);
}

void SoundManager::MusicEffectvlume(float volume) {
    // Sets the given volume as it is, without scaling it by the stored one; ReAssignVolume passes
    // the stored music volume in.
    setVolume(audioSourceBG, volume);
    setVolume(audioSourceBgAmbience, volume);
    for (const Ref<AudioSource>& s : otherMusicEffectaudioSource) setVolume(s, volume);
}

// Copies the stored volumes onto the sources, so it has to be called again after a setting changes
// for music and running engines to follow. Effects read the stored sound volume at each play
// anyway.
void SoundManager::ReAssignVolume() {
    GameManager& gm = GameManager::Instance();
    MusicEffectvlume(gm.GetMusicVolume());
    setVolume(audioSource, gm.GetSoundVolume());
    // The vehicles' engines are sounds of the game too: they follow the stored sound volume. The
    // live ones are set here; one that goes live later reads it then (EngineSound::playerVolume).
    const float volume = gm.GetSoundVolume();
    world().forEachLive<sdk::EngineSound>([&](sdk::EngineSound* engine) { engine->volumeScale = volume; });
}

void SoundManager::ListnerVolume(float volume) {
    // Acts on the whole audio system, not on this manager's sources; those with ignoreGlobalVolume
    // set are exempt.
    if (AudioSystem* audio = world().service<AudioSystem>()) audio->setGlobalVolume(volume);
}

void SoundManager::AudioSOurceVolume(AudioSource* a, float volume) {
    if (a) a->volume = volume;
}

void SoundManager::reflect(TypeRegistry& r) {
    // An engine sound that goes live takes the player's sound volume then (ReAssignVolume sets only the live ones).
    sdk::EngineSound::playerVolume = [] { return GameManager::Instance().GetSoundVolume(); };
    using S = SoundManager;
    // PlayCustomeSoundClip is overloaded, so a plain member pointer would be ambiguous; each
    // version is registered through a lambda with its argument types spelled out. All four share
    // one operation name and differ only in their arguments.
    r.component<S>("SoundManager")
        .field("buttonClickSounds", &S::buttonClickSounds)
        .field("popUpSounds", &S::popUpSounds)
        .field("alertSounds", &S::alertSounds)
        .field("taskDoneSounds", &S::taskDoneSounds)
        .field("pickUpSounds", &S::pickUpSounds)
        .field("hitSounds", &S::hitSounds)
        .field("hitSoundsFemale", &S::hitSoundsFemale)
        .field("dieSounds", &S::dieSounds)
        .field("levelCompleteSounds", &S::levelCompleteSounds)
        .field("levelFailSounds", &S::levelFailSounds)
        .field("audioSource", &S::audioSource)
        .field("audioSourceBG", &S::audioSourceBG)
        .field("audioSourceBgAmbience", &S::audioSourceBgAmbience)
        .field("otherMusicEffectaudioSource", &S::otherMusicEffectaudioSource)
        .operationWith<void, AudioSource*, std::string, bool, float>(
            "PlayCustomeSoundClip",
            [](S& s, AudioSource* a, const std::string& c, bool i, float v) { s.PlayCustomeSoundClip(a, c, i, v); })
        .operationWith<void, std::string, bool, float>(
            "PlayCustomeSoundClip",
            [](S& s, const std::string& c, bool i, float v) { s.PlayCustomeSoundClip(c, i, v); })
        .operationWith<void, std::string, bool>(
            "PlayCustomeSoundClip", [](S& s, const std::string& c, bool i) { s.PlayCustomeSoundClip(c, i); })
        .operationWith<void, std::string>("PlayCustomeSoundClip",
                                          [](S& s, const std::string& c) { s.PlayCustomeSoundClip(c); })
        .operation("PlayButtonSound", &S::PlayButtonSound)
        .operation("PlayPopUpSound", &S::PlayPopUpSound)
        .operation("PlayAlertSound", &S::PlayAlertSound)
        .operation("PlayPickUpSound", &S::PlayPickUpSound)
        .operation("PlayTaskDoneSound", &S::PlayTaskDoneSound)
        .operation("PlayHitSound", &S::PlayHitSound)
        .operation("PlayHitSoundsFemale", &S::PlayHitSoundsFemale)
        .operation("PlayDieSound", &S::PlayDieSound)
        .operation("PlayLevelCompleteSound", &S::PlayLevelCompleteSound)
        .operation("PlayLevelFailSound", &S::PlayLevelFailSound)
        .operation("ChangeBgSoundClip", &S::ChangeBgSoundClip)
        .operation("OverRideBgSound", &S::OverRideBgSound)
        .operation("OverrideirAmbienceBgSound", &S::OverrideirAmbienceBgSound)
        .operation("EnableDisableMusicEffect", &S::EnableDisableMusicEffect)
        .operation("MusicEffectvlume", &S::MusicEffectvlume)
        .operation("ReAssignVolume", &S::ReAssignVolume)
        .operation("ListnerVolume", &S::ListnerVolume)
        .operation("AudioSOurceVolume", &S::AudioSOurceVolume);
}

}  // namespace furrow
