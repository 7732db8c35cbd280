#pragma once
// A runtime as the executable builds it (audio, application, analytics, scene loader, game state),
// in a data directory and an assets folder of its own: the level scene as scene 1 ("gameplay") of
// the build list, a small "menu" as scene 0, and the shipped sound clips. Types the runtime does
// not register yet are added, and each level gets an ad manager, whose counters tell the ad calls.
#include "app/Runtime.h"
#include "engine/app/LinkOpener.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/farming/FarmingTypes.h"
#include "game/farming/ToolsController.h"
#include "game/level/GamePlayHandler.h"
#include "game/level/HudTypes.h"
#include "game/level/LevelFlowTypes.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace furrow::flowtest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

class FlowTest : public ::testing::Test {
protected:
    FlowTest()
        : root(fs::temp_directory_path() / ("furrow-flow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        fs::remove_all(root);
        const fs::path assets = root / "assets";
        fs::create_directories(assets / "scenes");
        fs::create_directory_symlink(fs::path(FURROW_ASSETS) / "sounds", assets / "sounds");
        std::ofstream(assets / "scenes" / "build.json") << R"({"scenes": ["menu", "gameplay"]})";
        std::ofstream(assets / "scenes" / "menu.json") << R"({"objects": [{"id": "menu", "name": "MainMenu"}]})";
        fs::copy_file(fs::path(FURROW_TEST_DATA) / "level" / "flow_level.json", assets / "scenes" / "gameplay.json");

        RuntimeSettings settings;
        settings.dataDirectory = root / "data";
        settings.assetsDirectory = assets;
        settings.writeLogFile = false;
        // A mixing device, so that lastPeak() tells what was audible.
        settings.audioBackend = [] { return std::make_unique<HeadlessAudioBackend>(HeadlessAudioBackend::Output::Mix); };
        runtime.emplace(settings);
        TypeRegistry& r = runtime->registry();
        if (!r.find("ToolsController")) registerFarmingTypes(r);
        if (!r.find("ObjectiveHandler")) registerHudTypes(r);
        if (!r.find("GamePlayHandler")) registerLevelFlowTypes(r);
        audio().clips().add(std::make_shared<AudioClip>("tone", 1, 8000, std::vector<float>(16000, 0.5f)));
        GameManager::resetForTests();
    }
    ~FlowTest() override {
        runtime.reset();
        GameManager::resetForTests();
        fs::remove_all(root);
    }

    World& world() { return runtime->world(); }
    GameManager& gm() { return GameManager::Instance(); }
    AudioSystem& audio() { return *world().service<AudioSystem>(); }
    float globalVolume() { return audio().globalVolume(); }
    // The loudest sample the headless device mixed in the last frame.
    float lastPeak() { return dynamic_cast<HeadlessAudioBackend&>(audio().backend()).lastPeak(); }

    // Loads the level scene as the gameplay scene of the build list, with an ad manager in it.
    void loadLevel(int level = 1) {
        gm().currentLevelNumber = level;
        std::string error;
        ASSERT_TRUE(runtime->scenes().loadNow("gameplay", &error)) << error;
        AdmobVantorAds_Multiple::instance = nullptr;
        ads = &world().createObject("Ads").add<AdmobVantorAds_Multiple>();
    }
    void loadText(const std::string& json) {
        std::string error;
        ASSERT_TRUE(runtime->scenes().loadFromText(json, "test.json", &error)) << error;
    }

    void frames(int count, float seconds = 1.f / 60.f) {
        for (int i = 0; i < count; ++i) world().runFrame(seconds);
    }
    // Runs frames of `step` real seconds for `seconds` (rounded to whole frames).
    void advance(double seconds, float step = 1.f / 60.f) { frames(static_cast<int>(seconds / step + 0.5), step); }
    // Runs frames until `done` holds; false when it did not within `maxSeconds`.
    bool runUntil(const std::function<bool()>& done, double maxSeconds, float step = 1.f / 60.f) {
        for (int i = 0; i * step < maxSeconds; ++i) {
            if (done()) return true;
            world().runFrame(step);
        }
        return done();
    }

    // For what waits on the loader's background thread: frames of 1/60 s, each followed by a
    // millisecond of wall time, until `done` holds; false after `wallSeconds` of wall time.
    bool runUntilLoaded(const std::function<bool()>& done, double wallSeconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world().runFrame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    SceneObject* at(std::string_view path) { return world().findByPath(path); }
    bool active(std::string_view path) {
        SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    std::string text(std::string_view path) {
        SceneObject* o = at(path);
        Text* t = o ? o->get<Text>() : nullptr;
        return t ? t->text : "<no text at " + std::string(path) + ">";
    }
    GamePlayHandler& handler() {
        GamePlayHandler* h = world().findFirst<GamePlayHandler>();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    ToolsController& sequencer() {
        ToolsController* t = ToolsController::instance.get();
        EXPECT_NE(t, nullptr);
        return *t;
    }
    // Every progress step of the level's tasks: the sequencer then reports the level won.
    void completeTasks() {
        for (int i = 0; i < 3; ++i) sequencer().UpdateLife();
    }
    int interstitials() const { return ads ? ads->interstitialRequests() : 0; }
    std::string analyticsLog() { return readFile(root / "data" / "analytics.jsonl"); }
    // How many analytics lines record `event` for the progression `name`.
    int events(const std::string& event, const std::string& name) {
        const std::string text = analyticsLog();
        const std::string wanted = "\"event\":\"" + event + "\",\"name\":\"" + name + "\"";
        int n = 0;
        for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) ++n;
        return n;
    }
    std::vector<std::string>& linksOpened() { return world().service<RecordingLinkOpener>()->opened; }

    static inline std::atomic<int> counter{0};
    fs::path root;
    std::optional<Runtime> runtime;
    AdmobVantorAds_Multiple* ads = nullptr;
};

}  // namespace furrow::flowtest
