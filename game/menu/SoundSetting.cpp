/*
 * Applies the stored music and sound switches to the scene's tagged audio sources and keeps the
 * buttons' pictures in step. Enabling the panel and clicking a switch share one path: find the
 * sources once, enable or disable them, then set the art; a click also stores the new state. Music
 * is switched source by source, while sound also moves the global volume, which music sources are
 * told to ignore. The slider panel below meets this one only in GameManager's stored values.
 */
#include "game/menu/SoundSetting.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundManager.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

namespace furrow {

namespace {

// Appends to the list without clearing it. An object with several sources contributes each of
// them.
void collectTagged(World& world, const char* tag, std::vector<Ref<AudioSource>>& into) {
    for (SceneObject* o : world.findAllWithTag(tag))
        for (AudioSource* source : o->getAll<AudioSource>()) into.emplace_back(source);
}

}  // namespace

void SoundSetting::onEnabled() {
    GameManager& gm = GameManager::Instance();
    // Set without notifying: a slider wired to SetSensitivity would otherwise store the value
    // again and play the button sound whenever the panel opens.
    if (Slider* s = sensiTivity.get()) s->setValueWithoutNotify(gm.GetSensitivity());
    if (gm.IsMusicOn()) MusicOn();
    else MusicOff();
    showArt(musicButton, gm.IsMusicOn());
    if (gm.IsSoundOn()) SoundOn();
    else SoundOff();
    showArt(soundButton, gm.IsSoundOn());
}

// Index 0 is the on picture, 1 the off picture. A missing image or a list too short for the index
// leaves the picture as it is: with one sprite, the off state changes nothing.
void SoundSetting::showArt(const Ref<Button>& button, bool on) {
    const std::size_t art = on ? 0 : 1;
    if (Image* image = imageOf(button); image && art < onOffSprites.size()) image->picture = onOffSprites[art];
}

void SoundSetting::setGlobalVolume(float volume) {
    if (AudioSystem* audio = world().service<AudioSystem>()) audio->setGlobalVolume(volume);
}

void SoundSetting::FindMusicSources() {
    // A list that already has entries is used as it stands. The flag covers the other case, a
    // search that found nothing, so that a scene without music is not searched on every switch.
    // Sources tagged after the search do not join the list.
    if (!musicAudioSource.empty() || musicSearched_) return;
    musicSearched_ = true;
    collectTagged(world(), "Music", musicAudioSource);
    log::info("Music Length{}", musicAudioSource.size());
}

void SoundSetting::FindSoundSources() {
    if (!soundSAudioSource.empty() || soundSearched_) return;
    soundSearched_ = true;
    collectTagged(world(), "Sound", soundSAudioSource);
    log::info("Sounds Length{}", soundSAudioSource.size());
}

void SoundSetting::MusicOn() {
    FindMusicSources();
    for (const Ref<AudioSource>& s : musicAudioSource)
        if (AudioSource* source = s.get()) {
            source->setEnabled(true);
            // Keeps music audible when sound is off: SoundOff sets the global volume to 0, and
            // without this flag that would silence the music too.
            source->ignoreGlobalVolume = true;
        }
}

void SoundSetting::MusicOff() {
    FindMusicSources();
    // Each reference is resolved again on use, as a source may be gone since the search.
    for (const Ref<AudioSource>& s : musicAudioSource)
        if (AudioSource* source = s.get()) source->setEnabled(false);
}

void SoundSetting::SoundOn() {
    FindSoundSources();
    for (const Ref<AudioSource>& s : soundSAudioSource)
        if (AudioSource* source = s.get()) source->setEnabled(true);
    // Undoes the 0 that SoundOff leaves; enabling the sources alone would not bring the sound
    // back.
    setGlobalVolume(1);
}

void SoundSetting::SoundOff() {
    FindSoundSources();
    for (const Ref<AudioSource>& s : soundSAudioSource)
        if (AudioSource* source = s.get()) source->setEnabled(false);
    // The global volume also reaches sources that are not in the list, except those that ignore
    // it.
    setGlobalVolume(0);
}

void SoundSetting::Click_MusicOnOff() {
    GameManager& gm = GameManager::Instance();
    // The new state is the opposite of the stored one, not of what the button shows, so the stored
    // flag decides even if the art could not be set.
    const bool on = !gm.IsMusicOn();
    if (on) MusicOn();
    else MusicOff();
    showArt(musicButton, on);
    {
        GameManager::OneSave save;  // a switch outlives a crash; volumes wait for the next save
        // Set inside the block, while `save` is alive; the block ends before the button sound is
        // requested.
        gm.SetMusicOnOff(on ? 1 : 0);
    }
    menuSounds(world()).PlayButtonSound(false);
}

void SoundSetting::Click_SoundOnOff() {
    GameManager& gm = GameManager::Instance();
    const bool on = !gm.IsSoundOn();
    // Applied before the button sound at the end, which is therefore requested under the new
    // state: after switching off, the global volume is already 0.
    if (on) SoundOn();
    else SoundOff();
    showArt(soundButton, on);
    {
        GameManager::OneSave save;
        gm.SetSoundOnOff(on ? 1 : 0);
    }
    menuSounds(world()).PlayButtonSound(false);
}

// Stores the slider's value without a OneSave, unlike the switches. The button sound is requested
// even if the slider is missing.
void SoundSetting::SetSensitivity() {
    if (Slider* s = sensiTivity.get()) GameManager::Instance().SetSensitivity(s->value());
    menuSounds(world()).PlayButtonSound(false);
}

// Uses the same on/off pictures as the two switches, but the field refers to the image itself, so
// no lookup through a button is needed. It changes the picture only and stores nothing.
void SoundSetting::SetAutoFireUi(bool autofire) {
    const std::size_t art = autofire ? 0 : 1;
    if (Image* image = autoFireButton.get(); image && art < onOffSprites.size()) image->picture = onOffSprites[art];
}

void SoundSetting::reflect(TypeRegistry& r) {
    using S = SoundSetting;
    // Names are given as strings, so renaming a C++ member leaves its registered name unchanged
    // until the string is edited too. The two search flags are not registered.
    r.component<S>("SoundSetting")
        .field("sensiTivity", &S::sensiTivity)
        .field("soundButton", &S::soundButton)
        .field("musicButton", &S::musicButton)
        .field("onOffSprites", &S::onOffSprites)
        .field("soundSAudioSource", &S::soundSAudioSource)
        .field("musicAudioSource", &S::musicAudioSource)
        .field("autoFireButton", &S::autoFireButton)
        .operation("Click_MusicOnOff", &S::Click_MusicOnOff)
        .operation("Click_SoundOnOff", &S::Click_SoundOnOff)
        .operation("SetSensitivity", &S::SetSensitivity)
        .operation("MusicOn", &S::MusicOn)
        .operation("MusicOff", &S::MusicOff)
        .operation("SoundOn", &S::SoundOn)
        .operation("SoundOff", &S::SoundOff)
        .operation("FindMusicSources", &S::FindMusicSources)
        .operation("FindSoundSources", &S::FindSoundSources)
        .operation("SetAutoFireUi", &S::SetAutoFireUi)
        .operation("SetAutoFire", &S::SetAutoFire);
}

// ---- SettingManager ----

void SettingManager::onEnabled() {
    GameManager& gm = GameManager::Instance();
    // Setting a slider raises its value-changed event, which stores the same value again.
    if (Slider* s = soundSlider.get()) s->setValue(gm.GetSoundVolume());
    if (Slider* s = MusicSlider.get()) s->setValue(gm.GetMusicVolume());
    if (Slider* s = sensivitySlider.get()) s->setValue(gm.GetSensitivity());
}

// Reads the slider passed in, not the soundSlider field. The value is stored before ReAssignVolume
// runs, so a read of the volume from there gets the new one; with no slider, the volumes are still
// reassigned.
void SettingManager::SetSoundVolume(const Ref<Slider>& slider) {
    if (Slider* s = slider.get()) GameManager::Instance().SetSoundVolume(s->value());
    menuSounds(world()).ReAssignVolume();
}

void SettingManager::SetMusicVolume(const Ref<Slider>& slider) {
    if (Slider* s = slider.get()) GameManager::Instance().SetMusicVolume(s->value());
    menuSounds(world()).ReAssignVolume();
}

// Plays no button sound, so the event raised by onEnabled stays silent here.
void SettingManager::SetSensitivity(const Ref<Slider>& slider) {
    if (Slider* s = slider.get()) GameManager::Instance().SetSensitivity(s->value());
}

void SettingManager::reflect(TypeRegistry& r) {
    using S = SettingManager;
    r.component<S>("SettingManager")
        .field("soundSlider", &S::soundSlider)
        .field("MusicSlider", &S::MusicSlider)
        .field("sensivitySlider", &S::sensivitySlider)
        .operation("SetSoundVolume", &S::SetSoundVolume)
        .operation("SetMusicVolume", &S::SetMusicVolume)
        .operation("SetSensitivity", &S::SetSensitivity);
}

}  // namespace furrow
