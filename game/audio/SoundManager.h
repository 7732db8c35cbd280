#pragma once
// The one place through which a scene plays its short effects (clicks, pop-ups, alerts, task
// done, pick-ups, hits) and controls its music: a background source, an ambience source and any
// further music-like sources. Each scene carries its own manager; callers reach it through
// SoundManager::instance(world).
//
// The `ignoreListner` argument of the effect operations keeps a sound audible while the global
// volume is 0 (pause, sound off). Our audio system never pauses the listener, so the one source
// flag ignoreGlobalVolume does the work of both listener flags. The flag belongs to the source,
// not to one clip: it stays as the last call left it.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace furrow {

class AudioSource;
class TypeRegistry;
class World;

class SoundManager : public Component {
public:
    // The cached manager of the current scene; reads as none once its object is destroyed.
    static Ref<SoundManager> _instance;
    // The cached manager, else the first one in the loaded scenes, else a new silent one on a
    // hidden object of the active scene (it goes with that scene).
    static SoundManager& instance(World& world);

    // ---- scene-set clip lists (clip names of the clip library) ----
    std::vector<std::string> buttonClickSounds;
    std::vector<std::string> popUpSounds;
    std::vector<std::string> alertSounds;
    std::vector<std::string> taskDoneSounds;
    std::vector<std::string> pickUpSounds;
    std::vector<std::string> hitSounds;
    std::vector<std::string> hitSoundsFemale;
    std::vector<std::string> dieSounds;
    // The result panels' jingles (empty in a scene: nothing plays).
    std::vector<std::string> levelCompleteSounds;
    std::vector<std::string> levelFailSounds;

    // ---- scene-set sources ----
    Ref<AudioSource> audioSource;  // every effect plays on it
    Ref<AudioSource> audioSourceBG;
    Ref<AudioSource> audioSourceBgAmbience;
    std::vector<Ref<AudioSource>> otherMusicEffectaudioSource;

    // ---- effects ----
    void PlayCustomeSoundClip(AudioSource* audio, const std::string& soundClip, bool ignoreListner, float volume);
    void PlayCustomeSoundClip(const std::string& soundClip, bool ignoreListner, float volume);
    void PlayCustomeSoundClip(const std::string& soundClip, bool ignoreListner);
    void PlayCustomeSoundClip(const std::string& soundClip);
    void PlayButtonSound(bool ignoreListner);
    void PlayPopUpSound(bool ignoreListner);
    void PlayAlertSound(bool ignoreListner);
    void PlayPickUpSound(bool ignoreListner);
    void PlayTaskDoneSound(int soundIndex, bool ignoreListner);
    // The collision and death sounds always follow the global volume, whatever the argument.
    void PlayHitSound(bool ignoreListner);
    void PlayHitSoundsFemale(bool ignoreListner);
    void PlayDieSound(bool ignoreListner);
    // A level won or lost: one random clip of its list.
    void PlayLevelCompleteSound(bool ignoreListner);
    void PlayLevelFailSound(bool ignoreListner);

    // Told every clip an effect operation plays (tests and the script console listen here).
    std::function<void(const std::string& clip)> onEffectPlayed;

    // ---- music and volume ----
    void ChangeBgSoundClip(const std::string& clip);
    void OverRideBgSound(bool enable, bool ignoreListner);
    void OverrideirAmbienceBgSound(bool enable, bool ignoreListner);
    void EnableDisableMusicEffect(bool start, bool ignoreListner);
    void MusicEffectvlume(float volume);
    void ReAssignVolume();
    void ListnerVolume(float volume);
    void AudioSOurceVolume(AudioSource* a, float volume);

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    // A clip picked uniformly from `clips` (the same one may come twice in a row); empty when the
    // list is empty, which plays nothing.
    std::string pickRandom(const std::vector<std::string>& clips) const;
    void playRandom(const std::vector<std::string>& clips, bool ignoreListner);

    std::int64_t lastTaskDoneFrame_ = -1;
    int lastTaskDoneIndex_ = -1;
};

}  // namespace furrow
