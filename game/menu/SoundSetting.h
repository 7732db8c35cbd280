#pragma once
// The settings panel's switches: music and sound on and off (with on/off art on their buttons)
// and the steering sensitivity slider. Every choice is stored at once and applied to the scene's
// tagged sources ("Sound", "Music") and the global output volume. The stored switches are also
// applied at every scene start (StoredSoundSettings), whether this panel opens or not.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class AudioSource;
class Button;
class Image;
class Slider;
class TypeRegistry;

class SoundSetting : public Component {
public:
    Ref<Slider> sensiTivity;
    Ref<Button> soundButton;
    Ref<Button> musicButton;
    std::vector<std::string> onOffSprites;  // 0 on-art, 1 off-art
    std::vector<Ref<AudioSource>> soundSAudioSource;
    std::vector<Ref<AudioSource>> musicAudioSource;
    Ref<Image> autoFireButton;

    void Click_MusicOnOff();
    void Click_SoundOnOff();
    void SetSensitivity();
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void FindMusicSources();
    void FindSoundSources();
    void SetAutoFireUi(bool autofire);
    void SetAutoFire() {}

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    void showArt(const Ref<Button>& button, bool on);
    void setGlobalVolume(float volume);
    bool musicSearched_ = false;
    bool soundSearched_ = false;
};

// The settings panel's sliders: effect volume, music volume and sensitivity.
class SettingManager : public Component {
public:
    Ref<Slider> soundSlider;
    Ref<Slider> MusicSlider;
    Ref<Slider> sensivitySlider;

    void SetSoundVolume(const Ref<Slider>& slider);
    void SetMusicVolume(const Ref<Slider>& slider);
    void SetSensitivity(const Ref<Slider>& slider);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
