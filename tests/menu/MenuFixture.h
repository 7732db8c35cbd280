#pragma once
// A runtime as the executable builds it, in a data directory of its own, with a build list of
// three small scenes (first, menu, gameplay), the ad manager without networks (it counts the
// interstitials asked of it), and the wall clock frozen at a fixed moment. Menu objects are built in
// code, a few at a time, so each test shows the fixture its fault needs. restart() ends the
// process's runtime without saving (as a kill would) and starts a new one on the same data.
#include "app/Runtime.h"
#include "engine/app/LinkOpener.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/LateBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/app/Application.h"
#include "game/menu/MenuSupport.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace furrow::menutest {

namespace fs = std::filesystem;

inline WallClock::TimePoint at(const char* text) { return *WallClock::parse(text); }

class MenuTest : public ::testing::Test {
public:  // the kill tests act on the fixture from a table
    MenuTest()
        : root(fs::temp_directory_path() / ("furrow-menu-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        fs::remove_all(root);
        const fs::path scenes = root / "assets" / "scenes";
        fs::create_directories(scenes);
        fs::create_directory_symlink(fs::path(FURROW_ASSETS) / "sounds", root / "assets" / "sounds");
        std::ofstream(scenes / "build.json") << R"({"scenes": ["first", "menu", "gameplay"]})";
        for (const char* name : {"first", "menu", "gameplay"})
            std::ofstream(scenes / (std::string(name) + ".json")) << R"({"objects": [{"id": "o", "name": ")" << name << R"("}]})";
        start();
    }
    ~MenuTest() override {
        runtime.reset();
        GameManager::resetForTests();
        fs::remove_all(root);
    }

    void start() {
        RuntimeSettings settings;
        settings.dataDirectory = root / "data";
        settings.assetsDirectory = root / "assets";
        settings.writeLogFile = false;
        runtime.emplace(settings);
        // The real ad manager, without networks: it counts what the menu asks of it.
        ads = &world().createObject("Ads").add<AdmobVantorAds_Multiple>();
        audio().clips().add(std::make_shared<AudioClip>("tone", 1, 8000, std::vector<float>(800, 0.5f)));
        GameManager::resetForTests();
        world().wallClock().freezeAt(clockStart);
    }
    // A new process on the same data: what was not saved is lost, as after a kill.
    void restart(bool quitFirst = false) {
        const WallClock::TimePoint now = world().wallClock().now();
        if (quitFirst) runtime->quit();
        runtime.reset();
        clockStart = now;
        start();
    }

    World& world() { return runtime->world(); }
    Preferences& prefs() { return runtime->preferences(); }
    GameManager& gm() { return GameManager::Instance(); }
    AudioSystem& audio() { return *world().service<AudioSystem>(); }
    WallClock& clock() { return world().wallClock(); }
    std::vector<std::string>& linksOpened() { return world().service<RecordingLinkOpener>()->opened; }
    int interstitials() const { return ads ? ads->interstitialRequests() : 0; }

    SceneObject& make(const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        SceneObject& o = world().createObject(name, parent);
        o.setActive(active);
        return o;
    }
    Text& text(const std::string& name, SceneObject* parent = nullptr) { return make(name, parent).add<Text>(); }
    Button& button(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = make(name, parent);
        o.add<Image>();
        return o.add<Button>();
    }
    void frames(int count, float seconds = 1.f / 60.f) {
        for (int i = 0; i < count; ++i) world().runFrame(seconds);
    }
    void advance(double seconds, float step = 1.f / 60.f) { frames(static_cast<int>(seconds / step + 0.5), step); }
    // A fresh read of the file, as the next process would see it.
    Preferences onDisk() { return Preferences(prefs().file()); }

    static inline std::atomic<int> counter{0};
    fs::path root;
    WallClock::TimePoint clockStart = at("2026-03-29 00:30:00");
    std::optional<Runtime> runtime;
    AdmobVantorAds_Multiple* ads = nullptr;
};

}  // namespace furrow::menutest
