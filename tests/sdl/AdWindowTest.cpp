// Ads in a real window: an interstitial asked for as a level starts covers the screen with its
// close button, the game stands paused and silent behind it, and the player's press on the close
// button (usable after a few seconds) brings the level back. Needs a display (xvfb-run); set
// $FURROW_TEST_SHOTS to keep the pictures.
#ifdef FURROW_HAVE_SDL_BACKEND
#include "app/Runtime.h"
#include "backends/sdl/DesktopFrontEnd.h"
#include "backends/sdl/PngFile.h"
#include "engine/app/Application.h"
#include "engine/app/ScreenOverlay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/SceneLoader.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "game/state/GameManager.h"
#include "sdk/ads/AdNetworks.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace furrow {
namespace {

namespace fs = std::filesystem;

class SdlWindowAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sdl::SdlWindow::displayAvailable()) GTEST_SKIP() << "no display: run under xvfb-run -a";
        root = fs::temp_directory_path() / ("furrow-adwindow-" + std::to_string(::getpid()));
        RuntimeSettings s;
        s.dataDirectory = root / "data";
        s.assetsDirectory = FURROW_ASSETS;
        s.writeLogFile = false;
        s.network = Reachability::ViaLocalAreaNetwork;
        s.ads.closeByThemselves = false;  // a player closes it
        runtime.emplace(s);
        runtime->world().service<Application>()->setDeviceOverride({"Android OS 10 / API-29", 3072, std::nullopt});
        GameManager::resetForTests();
        AdmobVantorAds_Multiple::instance = nullptr;
        sdl::FrontEndSettings settings;
        settings.window.width = 960;
        settings.window.height = 540;
        settings.window.vsync = false;
        settings.paceWithoutVsync = false;
        settings.pictureFolders = {fs::path(FURROW_ASSETS) / "pictures"};
        std::string error;
        front = sdl::DesktopFrontEnd::create(runtime->world(), settings, error);
        ASSERT_TRUE(front) << error;
    }
    void TearDown() override {
        if (runtime) runtime->world().clear();
        front.reset();
        runtime.reset();
        GameManager::resetForTests();
        fs::remove_all(root);
    }
    World& world() { return runtime->world(); }
    void frames(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            front->pumpEvents();
            runtime->runFrame();
        }
    }
    sdl::Pixels shoot(const char* name) {
        front->render();
        sdl::Pixels p = front->window().readBackBuffer();
        front->present();
        if (const char* dir = std::getenv("FURROW_TEST_SHOTS"); dir && *dir)
            sdl::savePng(fs::path(dir) / (std::string(name) + ".png"), p);
        return p;
    }
    static glm::ivec3 at(const sdl::Pixels& p, float fx, float fy) {
        const std::uint8_t* px = p.at(static_cast<int>(fx * (p.width - 1)), static_cast<int>(fy * (p.height - 1)));
        return {px[0], px[1], px[2]};
    }
    void pressAt(glm::vec2 pixel) {
        const glm::vec2 point = pixel / front->window().pixelsPerPoint();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(point.x);
            e.button.y = static_cast<Sint32>(point.y);
            SDL_PushEvent(&e);
        }
        front->pumpEvents();
    }

    fs::path root;
    std::optional<Runtime> runtime;
    std::unique_ptr<sdl::DesktopFrontEnd> front;
};

TEST_F(SdlWindowAdsTest, AnInterstitialAtLevelStartCoversThePausedSilentGameUntilClosed) {
    // The manager of the first scene, kept across loads, has loaded its ads by the time the
    // player starts a level.
    std::string error;
    ASSERT_TRUE(runtime->scenes().loadFromText(
        R"({"objects": [{"id": "ads", "name": "AdsManager", "components": [{"type": "AdmobVantorAds_Multiple", "fields": {
            "dontDestroyOnload": true, "vantorAds": {"vantorGameId": "4400012", "vantorInterstitial_Id_Android": "Interstitial_Vantor"},
            "admobAds": {"interStitialAds": {"initDelay": 0.5, "interstitialIds": [{"interstialId": "furrow-test-interstitial", "adPriceType": "AllPrices"}]}}}}]}]})",
        "first.json", &error)) << error;
    frames(4);
    AdmobVantorAds_Multiple* ads = AdmobVantorAds_Multiple::instance.get();
    ASSERT_TRUE(ads && ads->isAdmobInterstitialAvailable());

    ASSERT_TRUE(runtime->scenes().loadNow("gameplay", &error)) << error;
    ads->CallAdmob_Vantor_Interstitial();  // as the play button does
    frames(0.2);
    auto& networks = *world().service<sdk::ads::AdNetworks>();
    ASSERT_TRUE(networks.covered());
    EXPECT_TRUE(world().time().suspended());
    EXPECT_TRUE(world().service<AudioSystem>()->suspended());
    const double gameTime = world().time().gameTime();

    const sdl::Pixels covered = shoot("interstitial");
    const glm::vec2 screen(covered.width, covered.height);
    EXPECT_NEAR(at(covered, 0.05f, 0.9f).b, 41, 6);   // the ad's backdrop, not the farm
    EXPECT_GT(at(covered, 0.5f, 0.62f).r, 200);       // its card
    const auto closeBox = ScreenOverlay::closeButtonBox(screen);
    const glm::vec2 close = closeBox.min + closeBox.size * 0.5f;
    pressAt(close);  // too early: the button is not usable yet
    frames(0.1);
    EXPECT_TRUE(networks.covered());

    frames(3.2);
    EXPECT_TRUE(networks.closeButtonUsable());
    EXPECT_DOUBLE_EQ(world().time().gameTime(), gameTime);  // paused all along
    shoot("interstitial-closable");
    pressAt(close);
    EXPECT_FALSE(networks.covered());
    frames(0.5);
    EXPECT_FALSE(world().time().suspended());
    EXPECT_FALSE(world().service<AudioSystem>()->suspended());
    EXPECT_GT(world().time().gameTime(), gameTime);
    const sdl::Pixels after = shoot("level");
    EXPECT_NE(at(after, 0.05f, 0.9f), at(covered, 0.05f, 0.9f));
}

}  // namespace
}  // namespace furrow
#endif
