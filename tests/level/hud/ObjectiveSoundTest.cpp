// The objective panel and its typing with the game's own sound manager: the calls made by name
// must match its operations, so the typing clips really play and the music really goes silent
// and comes back.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/SoundManager.h"
#include "game/level/AutoTyping.h"
#include "game/behaviours/BehaviourTypes.h"
#include "game/level/HudTypes.h"
#include "game/level/ObjectiveHandler.h"
#include "game/state/GameStateTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace furrow {
namespace {

// Builds a world with a live AudioSystem and SoundManager beside a hand-wired objective panel,
// then follows one message from typing to hiding. TypText must switch the music source off and
// play a typing clip on the effect source, HideObjectivePanel must play the alert there while the
// music stays off, and SoundsOn must switch the music back on. The log is shared state: it is
// emptied before the first call and searched for failures at the end. Type registration comes
// before the world, and the clips before the sources that play them.
TEST(ObjectiveSoundTest, TypingAndMusicGoThroughTheRealSoundManager) {
    TypeRegistry registry;
    registerCoreTypes(registry);
    registerPhysicsTypes(registry);
    registerUiTypes(registry);
    registerRenderTypes(registry);
    registerAudioTypes(registry);
    registerGameStateTypes(registry);
    SoundManager::reflect(registry);
    registerBehaviourTypes(registry);
    registerHudTypes(registry);
    World world(registry);
    AudioSystem audio;
    // Ten samples at 100 a second make 0.1 s, so a clip is over well within the frames run below.
    for (const char* clip : {"typing", "alert", "music"})
        audio.clips().add(std::make_shared<AudioClip>(clip, 1, 100, std::vector<float>(10, 0.1f)));  // 0.1 s
    audio.install(world);

    SceneObject& manager = world.createObject("Sounds", nullptr);
    // Inactive while it is put together, so that activation finds both sources and the alert list
    // already set.
    manager.setActive(false);
    AudioSource& effects = manager.add<AudioSource>();
    SceneObject& musicObject = world.createObject("Music", &manager);
    AudioSource& music = musicObject.add<AudioSource>();
    music.clip = "music";
    music.loop = true;
    music.playOnCreate = true;
    SoundManager& sounds = manager.add<SoundManager>();
    sounds.audioSource = &effects;
    sounds.audioSourceBG = &music;
    sounds.alertSounds = {"alert"};
    manager.setActive(true);

    SceneObject& panel = world.createObject("StooryTeller");
    panel.setActive(false);
    Text& text = world.createObject("Message", &panel).add<Text>();
    AutoTyping& typing = text.object().add<AutoTyping>();
    typing.typingSound = {"typing"};
    ObjectiveHandler& objective = panel.add<ObjectiveHandler>();
    objective.objectTiveText = &text;
    objective.typingText = &typing;
    world.runFrame(1.f / 60);
    ASSERT_TRUE(music.isPlaying());

    log::clear();
    objective.TypText(std::string("Go"));
    EXPECT_FALSE(music.enabled()) << "the music is silenced";
    world.runFrame(1.f / 60);
    EXPECT_TRUE(effects.isPlaying()) << "the first typing clip plays on the effect source";
    // Half a second, enough to type two letters and for the clip to end. The source must be silent
    // here, or the alert check below could pass on a leftover typing clip.
    for (int i = 0; i < 30; ++i) world.runFrame(1.f / 60);
    EXPECT_EQ(text.text, "Go");
    ASSERT_FALSE(effects.isPlaying());

    objective.HideObjectivePanel();
    EXPECT_TRUE(effects.isPlaying()) << "the alert";
    EXPECT_FALSE(music.enabled());
    objective.SoundsOn();
    EXPECT_TRUE(music.enabled());

    const auto lines = log::lines();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("failed") != std::string::npos; }))
        << "every call by name found its operation";
    // The world is emptied while the audio system is still installed. Left to the end of the
    // scope, audio would be destroyed first, being declared after world.
    world.clear();
    audio.uninstall();
}

}  // namespace
}  // namespace furrow
