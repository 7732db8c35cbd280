#pragma once
// A world for the HUD, typing and timed-behaviour tests: the engine types, the game state and
// the HUD types registered as the game registers them, an audio system with a counting clip, and
// stand-ins registered as "SoundManager" and "GamePlayHandler" that note what is asked of them
// by name.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/behaviours/BehaviourSupport.h"
#include "game/behaviours/BehaviourTypes.h"
#include "game/level/HudTypes.h"
#include "game/state/GameManager.h"
#include "game/state/GameStateTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace furrow::hudtest {

// Registered as "SoundManager": notes each call as "Name(args)".
class FakeSoundManager : public Component {
public:
    std::vector<std::string> calls;

    void PlayCustomeSoundClip(std::string clip, bool ignore) { note("PlayCustomeSoundClip", clip + "," + b(ignore)); }
    void PlayAlertSound(bool ignore) { note("PlayAlertSound", b(ignore)); }
    void EnableDisableMusicEffect(bool start, bool ignore) { note("EnableDisableMusicEffect", b(start) + "," + b(ignore)); }

    long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
    long countPrefix(const std::string& prefix) const {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }

private:
    static std::string b(bool v) { return v ? "true" : "false"; }
    void note(const char* name, const std::string& args) { calls.push_back(std::string(name) + "(" + args + ")"); }
};

// Registered as "GamePlayHandler": only the objective panel it holds.
class FakeGamePlayHandler : public Component {
public:
    Ref<SceneObject> stooryTeller;
};

inline constexpr const char* musicOff = "EnableDisableMusicEffect(false,false)";
inline constexpr const char* musicOn = "EnableDisableMusicEffect(true,false)";
inline constexpr const char* alertSound = "PlayAlertSound(false)";

class HudTest : public ::testing::Test {
protected:
    static constexpr float frame = 1.f / 60.f;

    HudTest() {
        registerCoreTypes(registry);
        registerPhysicsTypes(registry);
        registerUiTypes(registry);
        registerRenderTypes(registry);
        registerAudioTypes(registry);
        registerGameStateTypes(registry);
        registry.component<FakeSoundManager>("SoundManager")
            .operation("PlayCustomeSoundClip", &FakeSoundManager::PlayCustomeSoundClip)
            .operation("PlayAlertSound", &FakeSoundManager::PlayAlertSound)
            .operation("EnableDisableMusicEffect", &FakeSoundManager::EnableDisableMusicEffect);
        registry.component<FakeGamePlayHandler>("GamePlayHandler")
            .field("stooryTeller", &FakeGamePlayHandler::stooryTeller);
        registerBehaviourTypes(registry);
        registerHudTypes(registry);
        audio.clips().add(std::make_shared<AudioClip>("count", 1, 100, std::vector<float>(1000, 0.1f)));
        audio.install(world);
        GameManager::attachWorld(&world);
        GameManager::resetForTests();
        world.random().reseed(7);
        sounds = &world.createObject("Sounds").add<FakeSoundManager>();
    }
    ~HudTest() override {
        GameManager::attachWorld(nullptr);
        GameManager::resetForTests();
        world.clear();
        audio.uninstall();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) world.runFrame(frame);
    }
    // Whole frames of 1/60 s.
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    void pause() { world.time().setScale(0); }
    // Empties the world between the cases of a table, keeping the sound manager stand-in.
    void clearScene() {
        world.clear();
        world.time().setScale(1);
        sounds = &world.createObject("Sounds").add<FakeSoundManager>();
    }

    // An object, inactive when asked, under `parent` or at the root.
    SceneObject& object(const char* name, SceneObject* parent = nullptr, bool active = true) {
        SceneObject& o = world.createObject(name, parent);
        if (!active) o.setActive(false);
        return o;
    }

    TypeRegistry registry;
    World world{registry};
    AudioSystem audio;
    FakeSoundManager* sounds = nullptr;
};

}  // namespace furrow::hudtest
