// The sound manager: effect volumes against the stored volumes, the global-volume exception of
// the ignoreListner argument, music silencing, the instance accessor, and its companions.
#include "tests/level/flow/FlowFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/LateBinding.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "game/audio/ChangeBgSounds.h"
#include "game/audio/SoundManager.h"
#include "sdk/vehicle/EngineSound.h"

namespace furrow::flowtest {
namespace {

// A manager whose effect lists all hold the two-second "tone" clip (constant 0.5), with music,
// ambience and one further music source that loop.
constexpr const char* soundScene = R"({ "objects": [
  { "id": "sounds", "name": "Sounds",
    "components": [ { "type": "SoundManager", "fields": {
      "buttonClickSounds": ["tone"], "popUpSounds": ["tone"], "alertSounds": ["tone"], "taskDoneSounds": ["tone"],
      "pickUpSounds": ["tone"], "hitSounds": ["tone"], "hitSoundsFemale": ["tone"], "dieSounds": ["tone"],
      "audioSourceBG": {"ref": "music"}, "audioSourceBgAmbience": {"ref": "ambience"},
      "otherMusicEffectaudioSource": [{"ref": "hum"}] } },
      { "type": "AudioSource" } ],
    "children": [
      { "id": "music", "name": "Music", "components": [ { "type": "AudioSource", "fields": { "clip": "music", "loop": true, "playOnCreate": true } } ] },
      { "id": "ambience", "name": "Ambience", "components": [ { "type": "AudioSource", "fields": { "clip": "ambience", "loop": true, "playOnCreate": true } } ] },
      { "id": "hum", "name": "Hum", "components": [ { "type": "AudioSource", "fields": { "clip": "engine_idle", "loop": true, "playOnCreate": true } } ] }
    ] }
]})";

// Tests load a scene first and then reach its components through the accessors below, which look
// them up anew on every call. A reference kept from before another loadText() goes stale, because
// the old components are destroyed with their scene.
class SoundManagerTest : public FlowTest {
protected:
    void load() {
        loadText(soundScene);
        frames(1);  // the manager's first frame takes its own source and applies the stored volumes
    }
    // Effects at the levels of their clips: the stored sound volume at full.
    void loadAtFullVolume() {
        // Stored before load(), because the manager applies the stored volumes in the frame that
        // load() runs. Set afterwards, the value would need a ReAssignVolume() call to reach the
        // source.
        gm().SetSoundVolume(1);
        load();
    }
    // instance() makes a manager when the scene has none, so a call in such a scene changes the
    // world as well as reading it.
    SoundManager& sm() { return SoundManager::instance(world()); }
    // Neither lookup is checked for null: the path must name an existing object that carries an
    // AudioSource.
    AudioSource& source(std::string_view path) { return *at(path)->get<AudioSource>(); }
    AudioSource& effects() { return source("Sounds"); }
};

// Sound and music get different values, 0.3 and 0.6, so that a source given the wrong one of the
// two fails the test.
TEST_F(SoundManagerTest, StoredVolumesApplyBeforeTheFirstFrameAndScaleEveryEffect) {
    gm().SetSoundVolume(0.3f);
    gm().SetMusicVolume(0.6f);
    load();
    EXPECT_EQ(sm().audioSource.get(), &effects()) << "the source on the manager's own object";
    EXPECT_FLOAT_EQ(effects().volume, 0.3f);
    for (const char* music : {"Sounds/Music", "Sounds/Ambience", "Sounds/Hum"}) EXPECT_FLOAT_EQ(source(music).volume, 0.6f);

    // The first effect of a level plays at the player's volume, not at full volume.
    sm().MusicEffectvlume(0);
    sm().PlayButtonSound(false);
    EXPECT_FLOAT_EQ(effects().volume, 0.3f) << "an effect plays at the stored sound volume";
    frames(1);
    // The music was set to 0 before the effect, which leaves the effect alone in the peak: the
    // clip's constant 0.5 times 0.3 gives 0.15.
    EXPECT_NEAR(lastPeak(), 0.5f * 0.3f, 0.01f) << "what is heard";
    // The last argument scales the stored volume and does not replace it: 0.4 * 0.3 = 0.12 on the
    // source. ReAssignVolume() then brings the source back to the plain 0.3.
    sm().PlayCustomeSoundClip("tone", false, 0.4f);
    EXPECT_FLOAT_EQ(effects().volume, 0.4f * 0.3f);
    auto& engine = world().createObject("Car").add<sdk::EngineSound>();
    sm().ReAssignVolume();  // what a settings slider does
    EXPECT_FLOAT_EQ(effects().volume, 0.3f);
    EXPECT_FLOAT_EQ(engine.volumeScale, 0.3f) << "a vehicle's engine is at the player's sound volume too";
    // One parked on an inactive object while the volume changes takes the new volume when it goes live.
    SceneObject& parked = world().createObject("Parked car");
    auto& parkedEngine = parked.add<sdk::EngineSound>();
    parked.setActive(false);
    // Changed while the parked object is inactive. The value was 0.3 when its engine was added, so
    // finding 0.7 after setActive(true) proves that the engine took the new one.
    gm().SetSoundVolume(0.7f);
    sm().ReAssignVolume();
    EXPECT_FLOAT_EQ(engine.volumeScale, 0.7f);
    parked.setActive(true);
    EXPECT_FLOAT_EQ(parkedEngine.volumeScale, 0.7f) << "read when it went live";
    // Back to 0.3 for the closing check, which sets the music to 0.15 and expects the effects
    // source to stay where it was.
    gm().SetSoundVolume(0.3f);
    sm().ReAssignVolume();

    sm().MusicEffectvlume(0.15f);
    for (const char* music : {"Sounds/Music", "Sounds/Ambience", "Sounds/Hum"}) EXPECT_FLOAT_EQ(source(music).volume, 0.15f);
    EXPECT_FLOAT_EQ(effects().volume, 0.3f);
}

struct EffectCase {
    const char* name;
    // The bool is the ignoreListner argument. Methods that need more, such as a task index or a
    // clip name, get it fixed inside the lambda, so the test body can call every case alike.
    std::function<void(SoundManager&, bool)> play;
    bool followsArgument;  // false: always follows the global volume
};

class EffectFlagTest : public SoundManagerTest, public ::testing::WithParamInterface<EffectCase> {};

// With the game muted (global volume 0, as in the pause), an effect played with true is heard.
TEST_P(EffectFlagTest, TrueKeepsTheEffectAudibleThroughTheMute) {
    const EffectCase& c = GetParam();
    loadAtFullVolume();
    // Muted only after loading, so the stored sound volume stays at full and the global volume
    // alone decides whether the effect is heard.
    sm().ListnerVolume(0);
    for (bool ignore : {true, false}) {
        // All effects share this source and the tone lasts two seconds, so without the stop the
        // first pass would still be sounding in the second and the peak would not belong to one
        // call.
        effects().stop();
        c.play(sm(), ignore);
        frames(1);
        // PlayHitSound(true) has followsArgument false, so it must stay silent under the mute just
        // like PlayHitSound(false). PlayPopUpSound(true) gives true and must be heard.
        const bool heard = ignore && c.followsArgument;
        EXPECT_EQ(effects().ignoreGlobalVolume, heard) << c.name << "(" << ignore << ")";
        // An audible tone at full volume reaches about 0.5 and a muted one stays near 0, so 0.4
        // separates the two.
        EXPECT_EQ(lastPeak() > 0.4f, heard) << c.name << "(" << ignore << "): peak " << lastPeak();
    }
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits and underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectFlagTest,
    ::testing::Values(EffectCase{"PlayButtonSound", [](SoundManager& s, bool i) { s.PlayButtonSound(i); }, true},
                      EffectCase{"PlayPopUpSound", [](SoundManager& s, bool i) { s.PlayPopUpSound(i); }, true},
                      EffectCase{"PlayAlertSound", [](SoundManager& s, bool i) { s.PlayAlertSound(i); }, true},
                      EffectCase{"PlayPickUpSound", [](SoundManager& s, bool i) { s.PlayPickUpSound(i); }, true},
                      EffectCase{"PlayTaskDoneSound", [](SoundManager& s, bool i) { s.PlayTaskDoneSound(0, i); }, true},
                      EffectCase{"PlayCustomeSoundClip",
                                 [](SoundManager& s, bool i) { s.PlayCustomeSoundClip("tone", i); }, true},
                      EffectCase{"PlayHitSound", [](SoundManager& s, bool i) { s.PlayHitSound(i); }, false},
                      EffectCase{"PlayHitSoundsFemale", [](SoundManager& s, bool i) { s.PlayHitSoundsFemale(i); }, false},
                      EffectCase{"PlayDieSound", [](SoundManager& s, bool i) { s.PlayDieSound(i); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, TheFlagBelongsToTheSourceSoAClipStillSoundingFollowsTheLastCall) {
    loadAtFullVolume();
    sm().ListnerVolume(0);
    sm().PlayPopUpSound(true);
    frames(1);
    EXPECT_GT(lastPeak(), 0.4f);
    // The pop-up tone still has most of its two seconds to run. Passing false here clears the flag
    // on the shared source, which mutes the earlier clip along with the new one.
    sm().PlayCustomeSoundClip("tone", false, 1);
    frames(1);
    EXPECT_TRUE(effects().isPlaying());
    EXPECT_FLOAT_EQ(lastPeak(), 0) << "both clips now follow the muted global volume";
    sm().ListnerVolume(1);
    frames(1);
    // A single tone gives 0.5, so a peak above 0.9 shows that the mute only silenced the clips and
    // did not end them.
    EXPECT_GT(lastPeak(), 0.9f) << "two overlapping clips";
}

TEST_F(SoundManagerTest, ATaskDoneAnnouncedTwiceInOneFrameIsHeardOnce) {
    loadAtFullVolume();
    // Music off, so that the peaks below count effect clips only.
    sm().MusicEffectvlume(0);
    sm().PlayTaskDoneSound(0, false);  // the zone
    sm().PlayTaskDoneSound(0, false);  // the sequencer, for the task the zone completed
    // Advancing a frame is what lets the next call count. The second call above fell in the same
    // frame as the first and added nothing.
    frames(1);
    EXPECT_NEAR(lastPeak(), 0.5f, 0.01f) << "one clip, not two on top of each other";
    sm().PlayTaskDoneSound(0, false);
    frames(1);
    // The expected peak is 0.95 and not the plain sum 0.5 + 0.5 = 1.
    EXPECT_NEAR(lastPeak(), 0.95f, 0.01f) << "the next task's sound, in a later frame, plays over it";
}

TEST_F(SoundManagerTest, MusicSilencingAndTheBackgroundTrack) {
    load();
    AudioSource& music = source("Sounds/Music");
    // The first argument switches the sources on or off, and the second sets whether the
    // background and ambience sources ignore the global volume.
    sm().EnableDisableMusicEffect(false, false);
    for (const char* path : {"Sounds/Music", "Sounds/Ambience", "Sounds/Hum"}) {
        EXPECT_FALSE(source(path).enabled()) << path;
        EXPECT_FALSE(source(path).isPlaying()) << path;
    }
    sm().ChangeBgSoundClip("ambience");
    EXPECT_EQ(music.clip, "music") << "a silenced background source keeps its clip";

    sm().EnableDisableMusicEffect(true, true);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.ignoreGlobalVolume);
    EXPECT_TRUE(source("Sounds/Ambience").ignoreGlobalVolume);
    EXPECT_TRUE(source("Sounds/Hum").enabled());
    EXPECT_FALSE(source("Sounds/Hum").ignoreGlobalVolume) << "further sources are only switched on and off";
    // Takes back the flag that the call above set on the music source, while leaving it switched
    // on for the clip change that follows.
    sm().OverRideBgSound(true, false);
    EXPECT_FALSE(music.ignoreGlobalVolume);

    // The same call had no effect while the source was silenced. Now that it is enabled, the clip
    // changes and the music goes on playing.
    sm().ChangeBgSoundClip("tone");
    EXPECT_EQ(music.clip, "tone");
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SoundManagerTest, InstanceFindsTheScenesManagerOrMakesASilentOne) {
    load();
    // A Ref reads as empty once its object is destroyed, which makes the check after the next load
    // possible; a raw pointer would dangle there.
    Ref<SoundManager> first = &sm();
    EXPECT_EQ(first.get(), at("Sounds")->get<SoundManager>());

    loadText(R"({"objects": [{"id": "empty", "name": "Empty"}]})");
    // The new scene holds no manager, so this call creates one in the active scene. It has no
    // audioSource, and each call below has to cope with that null.
    SoundManager& silent = sm();
    EXPECT_FALSE(first) << "the first went with its scene";
    EXPECT_EQ(silent.object().scene(), &world().activeScene());
    EXPECT_FALSE(silent.audioSource);
    silent.PlayButtonSound(true);  // nothing to play on, nothing happens
    silent.PlayTaskDoneSound(3, false);
    silent.EnableDisableMusicEffect(true, true);
    silent.ReAssignVolume();
    frames(1);
    EXPECT_FLOAT_EQ(lastPeak(), 0);
    EXPECT_EQ(&sm(), &silent) << "cached";

    loadText(soundScene);
    // A manager made on demand must not hide the one a later scene brings, so the cached instance
    // has to be dropped when its scene goes.
    EXPECT_EQ(&sm(), at("Sounds")->get<SoundManager>()) << "the silent one went with its scene";
}

// ---- companions ----

TEST_F(SoundManagerTest, ChangeBgSoundsStepsWithWrapAroundAndAdvancesOnceAfterTheTrack) {
    // Registered before the scene loads, because the chooser takes track 0 as soon as it is
    // enabled. 4000 samples at 8000 a second make the half second.
    audio().clips().add(std::make_shared<AudioClip>("short", 1, 8000, std::vector<float>(4000, 0.1f)));  // 0.5 s
    // The last ']' of soundScene closes its "objects" list. Replacing it with a comma, the new
    // objects and a fresh ']' appends them to the list, so the scene text must keep that bracket
    // as its last one.
    loadText(std::string(soundScene).replace(std::string(soundScene).rfind(']'), 1, R"(,
      { "id": "chooser", "name": "Chooser", "components": [ { "type": "ChangeBgSounds",
        "fields": { "bgSoundsClips": ["short", "tone", "music"], "repeat": true, "customeRepeatDelay": 0 } } ] } ])"));
    auto& chooser = *at("Chooser")->get<ChangeBgSounds>();
    AudioSource& music = source("Sounds/Music");
    EXPECT_EQ(music.clip, "short") << "track 0 when enabled";

    advance(0.4);
    EXPECT_EQ(chooser.trackCounter, 0);
    // 0.4 + 0.2 = 0.6 s in all, just past the end of the 0.5 s track.
    advance(0.2);
    EXPECT_EQ(chooser.trackCounter, 1) << "after the 0.5 s track";
    EXPECT_TRUE(chooser.selfChanging);
    // The second track lasts two seconds, so three more seconds run past its end and would show a
    // further automatic step.
    advance(3);
    EXPECT_EQ(chooser.trackCounter, 1) << "one automatic step per enabling";

    // True steps forward and false steps back through three tracks: 1 to 2, then 2 to 0, and with
    // false 0 to 2.
    chooser.ChangeSounds(true);
    EXPECT_EQ(music.clip, "music");
    chooser.ChangeSounds(true);
    EXPECT_EQ(chooser.trackCounter, 0) << "past the last comes the first";
    chooser.ChangeSounds(false);
    EXPECT_EQ(chooser.trackCounter, 2) << "before the first comes the last";
    EXPECT_EQ(music.clip, "music");
}

TEST_F(SoundManagerTest, PlayAuidoDelayRepeatsOnRealTimeWhilePaused) {
    audio().clips().add(std::make_shared<AudioClip>("blip", 1, 8000, std::vector<float>(800, 0.5f)));  // 0.1 s
    loadText(std::string(soundScene).replace(std::string(soundScene).rfind(']'), 1, R"(,
      { "id": "beeper", "name": "Beeper", "components": [ { "type": "AudioSource", "fields": { "clip": "blip" } },
        { "type": "PlayAuidoDelay", "fields": { "delay": 5 } } ] } ])"));
    // Game time stands still from here on, so a delay counted in it would never run out. The
    // starts are therefore stamped with realTime().
    world().time().setScale(0);
    AudioSource& beeper = source("Beeper");
    std::vector<double> starts;
    bool was = false;
    // 720 frames are 12 s at 60 a second. Starts 5 s apart fit three times, and a fourth would
    // come 15 s after the first.
    for (int i = 0; i < 60 * 12; ++i) {
        frames(1);
        // Counts only the change from silent to playing, since the 0.1 s blip is seen playing in
        // several frames in a row.
        if (beeper.isPlaying() && !was) starts.push_back(world().time().realTime());
        was = beeper.isPlaying();
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[1] - starts[0], 5, 0.02);
    EXPECT_NEAR(starts[2] - starts[1], 5, 0.02);
}

TEST_F(SoundManagerTest, ButtonPressSoundPlaysTheClickOrThePopUp) {
    loadText(std::string(soundScene).replace(std::string(soundScene).rfind(']'), 1, R"(,
      { "id": "click", "name": "Click", "components": [ { "type": "Button" }, { "type": "PlayButtonPressSound", "fields": { "buttonSound": true } } ] },
      { "id": "pop", "name": "Pop", "components": [ { "type": "Button" }, { "type": "PlayButtonPressSound" } ] } ])"));
    // This scene does not go through load(), so the frame in which the manager takes its own
    // source has to be run here.
    frames(1);
    sm().popUpSounds.clear();  // now only the click sound can play
    // Pop leaves buttonSound unset, so it asks for a pop-up sound, and that list is now empty. If
    // it played the click instead, the source would be playing.
    at("Pop")->get<Button>()->click();
    EXPECT_FALSE(effects().isPlaying());
    at("Click")->get<Button>()->click();
    EXPECT_TRUE(effects().isPlaying());

    // A panel shown again and again keeps one click sound, not one for each showing.
    Component* sound = componentByClass(*at("Click"), "PlayButtonPressSound");
    for (int i = 0; i < 3; ++i) {
        sound->setEnabled(false);
        sound->setEnabled(true);
        frames(1);
    }
    // A listener added at each enabling and not taken off again would make four here: the first
    // showing and three more.
    EXPECT_EQ(at("Click")->get<Button>()->onClick.listenerCount(), 1u);
}

TEST_F(SoundManagerTest, IgnoreAudioListerAndSoundClipChangeSetUpTheirSource) {
    loadText(std::string(soundScene).replace(std::string(soundScene).rfind(']'), 1, R"(,
      { "id": "loud", "name": "Loud", "components": [ { "type": "AudioSource" }, { "type": "IgnoreAudioLister" } ] },
      { "id": "chosen", "name": "Chosen", "components": [ { "type": "AudioSource" },
        { "type": "SoundClipChange", "fields": { "audioClips": ["alert", "tone"], "clipToPlay": 1, "play": true,
          "offOtherSounds": true, "destroyAfterCall": true } } ] } ])"));
    // No frame has run yet, so these checks also show that both components do their work while the
    // scene loads. Only the removal of SoundClipChange waits for a frame.
    EXPECT_TRUE(source("Loud").ignoreGlobalVolume);
    EXPECT_EQ(source("Chosen").clip, "tone");
    EXPECT_TRUE(source("Chosen").isPlaying());
    EXPECT_FALSE(source("Sounds/Music").enabled()) << "offOtherSounds silences the music";
    frames(1);
    EXPECT_EQ(componentByClass(*at("Chosen"), "SoundClipChange"), nullptr) << "removed after its one use";
}

// The two stored flags, followed by the state expected of each source and of the global volume.
struct HelperCase {
    int sounds, music;
    bool effectsEnabled, musicEnabled;
    float globalVolume;
};

class SoundHelperTest : public SoundManagerTest, public ::testing::WithParamInterface<HelperCase> {};

TEST_P(SoundHelperTest, StoredFlagsAboveZeroSilenceAtStart) {
    const HelperCase c = GetParam();
    Preferences& prefs = *GameManager::attachedPreferences();
    // The flags must be stored before the scene loads, because the helper reads them when it
    // starts.
    prefs.setInt("Sounds", c.sounds);
    prefs.setInt("Music", c.music);
    // The helper reaches the two sources by different ways: Fx through its audioSources list and
    // Tune through the tag "Music".
    loadText(R"({ "objects": [
      { "id": "fx", "name": "Fx", "components": [ { "type": "AudioSource" } ] },
      { "id": "tune", "name": "Tune", "tag": "Music", "components": [ { "type": "AudioSource" } ] },
      { "id": "helper", "name": "Helper", "components": [ { "type": "SoundHelper",
        "fields": { "FindWithTag": true, "FindAutoaudio": false, "audioSources": [{"ref": "fx"}], "EffectOnAudioListner": true } } ] } ]})");
    frames(1);
    EXPECT_EQ(source("Fx").enabled(), c.effectsEnabled);
    EXPECT_EQ(source("Tune").enabled(), c.musicEnabled);
    EXPECT_FLOAT_EQ(globalVolume(), c.globalVolume);
}

// All four combinations. Each flag disables its own source only, yet either one alone brings the
// global volume to 0.
INSTANTIATE_TEST_SUITE_P(Flags, SoundHelperTest,
                         ::testing::Values(HelperCase{0, 0, true, true, 1}, HelperCase{1, 0, false, true, 0},
                                           HelperCase{0, 1, true, false, 0}, HelperCase{1, 1, false, false, 0}));

}  // namespace
}  // namespace furrow::flowtest
