// Settings: the switches stored and applied to the sound at once, sliders applied at once, and
// a muted game that stays muted after a restart, whether a settings panel opens or not.
#include "tests/menu/MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/audio/SoundManager.h"
#include "game/menu/SoundSetting.h"

namespace furrow::menutest {
namespace {

// scene() builds the sound objects and panel() a settings panel over them. After restart() the
// three source pointers belong to the old runtime, so scene() must run again before they are used.
class SettingsTest : public MenuTest {
public:
    // A scene as every scene starts: a sound manager, a music source tagged "Music", an effect
    // source tagged "Sound".
    void scene() {
        // Inactive until the sources and their tags are in place, so that the sound manager finds
        // them when it goes live.
        SceneObject& sounds = make("Sounds", nullptr, false);
        effects = &sounds.add<AudioSource>();
        sounds.add<SoundManager>().audioSource = effects;
        SceneObject& musicObject = make("Music", &sounds);
        musicObject.setTag("Music");
        music = &musicObject.add<AudioSource>();
        SceneObject& ambience = make("Ambience", &sounds);
        ambience.setTag("Sound");
        ambienceSource = &ambience.add<AudioSource>();
        sounds.setActive(true);
        frames(1);
    }
    SoundSetting& panel() {
        SceneObject& o = make("Settings", nullptr, false);
        SoundSetting& s = o.add<SoundSetting>();
        s.soundButton = &button("SoundButton", &o);
        s.musicButton = &button("MusicButton", &o);
        // The order matters: the first picture stands for on, the second for off.
        s.onOffSprites = {"on", "off"};
        s.sensiTivity = &make("Sensitivity", &o).add<Slider>();
        o.setActive(true);
        return s;
    }
    float volume() { return audio().globalVolume(); }

    AudioSource* effects = nullptr;
    AudioSource* music = nullptr;
    AudioSource* ambienceSource = nullptr;
};

TEST_F(SettingsTest, AFreshInstallShowsEverythingOnAndTheDefaultValues) {
    scene();
    SoundSetting& s = panel();
    EXPECT_EQ(imageOf(s.soundButton)->picture, "on");
    EXPECT_EQ(imageOf(s.musicButton)->picture, "on");
    EXPECT_FLOAT_EQ(s.sensiTivity->value(), 0.05f);
    EXPECT_FLOAT_EQ(volume(), 1);
}

// The sound switch sets the global volume to 0 and disables the source tagged "Sound". Music
// ignores the global volume, so only its own switch silences it. onDisk() reads the file again,
// which proves that the click was saved and not just kept in memory. A second click on each switch
// must bring everything back.
TEST_F(SettingsTest, SwitchesApplyAtOnceAndAreStored) {
    scene();
    SoundSetting& s = panel();
    s.Click_SoundOnOff();
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FALSE(ambienceSource->enabled());
    EXPECT_TRUE(music->enabled() && music->ignoreGlobalVolume) << "music stays audible with sound off";
    EXPECT_EQ(imageOf(s.soundButton)->picture, "off");
    EXPECT_EQ(onDisk().getInt("Sound", 1), 0) << "a switch is saved at once";
    s.Click_MusicOnOff();
    EXPECT_FALSE(music->enabled());
    EXPECT_EQ(onDisk().getInt("Music", 1), 0);
    s.Click_SoundOnOff();
    s.Click_MusicOnOff();
    EXPECT_FLOAT_EQ(volume(), 1);
    EXPECT_TRUE(music->enabled());
    EXPECT_TRUE(ambienceSource->enabled());
}

// restart() does not save, so only what the clicks themselves wrote survives. With no settings
// panel afterwards, the objects built by scene() have to apply the stored switches on their own.
TEST_F(SettingsTest, AMutedGameStaysMutedAfterARestartWithoutOpeningTheSettings) {
    scene();
    panel().Click_SoundOnOff();
    panel().Click_MusicOnOff();
    restart();
    scene();  // no settings panel in this scene
    EXPECT_FLOAT_EQ(volume(), 0);
    EXPECT_FALSE(music->enabled());
    EXPECT_FALSE(ambienceSource->enabled());
}

// The first checks see the defaults, as nothing is stored yet. Nothing here connects the sliders
// to the component, so after each setValue the matching setter is called by hand. The values 0.2,
// 0.9 and 0.3 all differ, so a setting stored in another's place would be noticed.
TEST_F(SettingsTest, SlidersStoreAndApplyTheVolumesAtOnce) {
    scene();
    SceneObject& o = make("Sliders", nullptr, false);
    SettingManager& m = o.add<SettingManager>();
    m.soundSlider = &make("Sound", &o).add<Slider>();
    m.MusicSlider = &make("MusicVolume", &o).add<Slider>();
    m.sensivitySlider = &make("Sensitivity", &o).add<Slider>();
    o.setActive(true);
    EXPECT_FLOAT_EQ(m.soundSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(m.sensivitySlider->value(), 0.05f);
    m.MusicSlider->setValue(0.2f);
    m.SetMusicVolume(m.MusicSlider);
    EXPECT_FLOAT_EQ(gm().GetMusicVolume(), 0.2f);
    m.soundSlider->setValue(0.9f);
    m.SetSoundVolume(m.soundSlider);
    EXPECT_FLOAT_EQ(gm().GetSoundVolume(), 0.9f);
    m.sensivitySlider->setValue(0.3f);
    m.SetSensitivity(m.sensivitySlider);
    EXPECT_FLOAT_EQ(gm().GetSensitivity(), 0.3f);
}

}  // namespace
}  // namespace furrow::menutest
