#pragma once
// A runtime as the executable builds it, on a pretend phone that meets the ad requirement and has
// a local network, with the ad networks' stand-ins set to repeatable draws (fill rates per test,
// loads that take half a second). Every toast is recorded. The managers are loaded from scene
// text; `frames(seconds)` runs headless frames of 1/60 s.
#include "app/Runtime.h"
#include "engine/app/Application.h"
#include "engine/app/PlatformBridge.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/services/AdmobAdsMultiple.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "game/services/ToastHelper.h"
#include "game/state/GameManager.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/VantorNetwork.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace furrow::adstest {

namespace fs = std::filesystem;

struct RecordingBridge : PlatformBridge {
    struct Toast {
        std::string text;
        bool isLong;
    };
    std::vector<Toast> toasts;
    std::vector<int> vibrations;
    using PlatformBridge::showToast;
    void showToast(const std::string& text, ToastLength length) override {
        toasts.push_back({text, length == ToastLength::Long});
    }
    void vibrate(int ms) override { vibrations.push_back(ms); }
    int count(std::string_view text) const {
        return static_cast<int>(std::count_if(toasts.begin(), toasts.end(), [&](const Toast& t) { return t.text == text; }));
    }
    bool has(std::string_view part) const {
        return std::any_of(toasts.begin(), toasts.end(), [&](const Toast& t) { return t.text.find(part) != std::string::npos; });
    }
};

// A passing phone: API level 29, 3 GB.
inline Application::DeviceOverride goodPhone() { return {"Android OS 10 / API-29 (QKQ1.190910.002)", 3072, std::nullopt}; }

inline int logCount(std::string_view part) {
    auto lines = log::lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

class AdsTest : public ::testing::Test {
protected:
    AdsTest() : root(fs::temp_directory_path() / ("furrow-ads-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "scenes");
        fs::create_directories(root / "assets" / "sounds");
        std::ofstream(root / "assets" / "scenes" / "build.json") << R"({"scenes": ["first", "menu"]})";
        std::ofstream(root / "assets" / "scenes" / "first.json") << R"({"objects": [{"id": "a", "name": "First"}]})";
        std::ofstream(root / "assets" / "scenes" / "menu.json") << R"({"objects": [{"id": "m", "name": "Menu"}]})";
        restart();
    }
    // A fresh program (new networks, same data directory), as at the next launch.
    void restart(const sdk::ads::AdSettings& ads = adSettings(1, 1)) {
        runtime.reset();
        RuntimeSettings settings;
        settings.dataDirectory = root / "data";
        settings.assetsDirectory = root / "assets";
        settings.writeLogFile = false;
        settings.network = Reachability::ViaLocalAreaNetwork;
        settings.ads = ads;
        runtime.emplace(settings);
        app().setDeviceOverride(goodPhone());
        ToastHelper::attach(&bridge);
        bridge.toasts.clear();
        GameManager::resetForTests();
        AdmobVantorAds_Multiple::instance = nullptr;
        AdmobAdsMultiple::instance = nullptr;
        log::clear();
    }
    ~AdsTest() override {
        runtime.reset();
        ToastHelper::attach(nullptr);
        GameManager::resetForTests();
        fs::remove_all(root);
    }

    static sdk::ads::AdSettings adSettings(float primaryFill, float vantorFill) {
        sdk::ads::AdSettings s;
        s.primary.fillRate = primaryFill;
        s.vantor.fillRate = vantorFill;
        s.primary.minLatency = s.primary.maxLatency = 0.5f;
        s.vantor.minLatency = s.vantor.maxLatency = 0.5f;
        s.primary.testIds.clear();
        s.vantor.testIds.clear();
        return s;
    }
    void setFill(float primary, float vantor) { ads().setSettings(adSettings(primary, vantor)); }

    World& world() { return runtime->world(); }
    Application& app() { return *world().service<Application>(); }
    sdk::ads::AdNetworks& ads() { return *world().service<sdk::ads::AdNetworks>(); }

    void frames(double seconds) {
        for (int i = 0, n = static_cast<int>(std::ceil(seconds * 60 - 1e-6)); i < n; ++i) runtime->runFrame();
    }
    void load(const std::string& json) {
        std::string error;
        ASSERT_TRUE(runtime->scenes().loadFromText(json, "ads_test.json", &error)) << error;
    }
    // A scene with one mediation manager: `fields` are its scene fields (JSON members).
    void loadManager(const std::string& fields) {
        load(R"({"objects": [{"id": "ads", "name": "Ads", "components": [{"type": "AdmobVantorAds_Multiple", "fields": {)" +
             fields + "}}]}]}");
    }
    AdmobVantorAds_Multiple* manager() { return world().findAll<AdmobVantorAds_Multiple>(true).empty() ? nullptr : world().findAll<AdmobVantorAds_Multiple>(true)[0]; }

    fs::path root;
    RecordingBridge bridge;
    std::optional<Runtime> runtime;
    static inline int counter = 0;
};

// Scene fields of a manager with the second network's ids and the given primary unit lists.
inline std::string vantorIds(bool testMode = false) {
    return std::string(R"("vantorAds": {"vantorGameId": "4400012", "vantorInterstitial_Id_Android": "Inter_Android",)"
                       R"( "vantorRewarded_Id_Android": "Reward_Android", "useVantorAdsTestMode": )") +
           (testMode ? "true" : "false") + "}";
}

}  // namespace furrow::adstest
