// The ads in the shipped scenes: the native ad of the level-complete panel, the ad test scene.
#include "app/Runtime.h"
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/services/AdmobAdsMultiple.h"
#include "game/services/AdmobNativeAds.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// Runs the whole game runtime on the shipped scene files and checks that their ad objects are
// wired up and start at the right moment. The constructor builds a runtime with its own data
// directory, a primary fill rate of 1 and a fixed device, and each test then loads a scene and
// steps frames by hand. GameManager's state outlives a runtime, so it is reset on both sides of
// each test.
class AdScenesTest : public ::testing::Test {
protected:
    AdScenesTest() : root(fs::temp_directory_path() / ("furrow-adscenes-" + std::to_string(::getpid()))) {
        RuntimeSettings s;
        s.dataDirectory = root / "data";
        s.assetsDirectory = FURROW_ASSETS;
        s.writeLogFile = false;
        s.network = Reachability::ViaLocalAreaNetwork;
        s.ads.primary.fillRate = 1;
        // The world exists only from here on, so the device override has to follow.
        runtime.emplace(s);
        runtime->world().service<Application>()->setDeviceOverride({"Android OS 10 / API-29", 3072, std::nullopt});
        GameManager::resetForTests();
    }
    ~AdScenesTest() override {
        // The runtime goes first, so it is no longer running when its data directory is removed.
        runtime.reset();
        GameManager::resetForTests();
        fs::remove_all(root);
    }
    void frames(double seconds) {
        // The product is cut to whole frames: 2.5 gives 150, and anything below a sixtieth of a
        // second gives none.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) runtime->runFrame();
    }
    fs::path root;
    std::optional<Runtime> runtime;
};

TEST_F(AdScenesTest, TheNativeAdShowsOnlyOnceTheLevelCompletePanelOpens) {
    std::string error;
    ASSERT_TRUE(runtime->scenes().loadNow("gameplay", &error)) << error;
    World& world = runtime->world();
    frames(3);
    auto natives = world.findAll<AdmobNativeAds>(true);
    ASSERT_EQ(natives.size(), 1u);
    SceneObject* panel = natives[0]->adNativePanel.get();
    ASSERT_NE(panel, nullptr);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(panel->path().rfind("Panels/LevelComplete/", 0), 0u) << panel->path();
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(natives[0]->adsReceived(), 0);  // nothing asked for while the level plays

    // Only the ancestor is switched on; the ad's panel has to become active through the hierarchy.
    world.findByPath("Panels/LevelComplete")->setActive(true);
    frames(2.5);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(natives[0]->adHeadline->text.empty());
}

TEST_F(AdScenesTest, TheAdTestSceneLoadsWithItsManager) {
    std::string error;
    ASSERT_TRUE(runtime->scenes().loadNow((fs::path(FURROW_ASSETS) / "scenes" / "ads_test.json").string(), &error)) << error;
    frames(0.1);
    ASSERT_NE(AdmobAdsMultiple::instance.get(), nullptr);
    EXPECT_TRUE(AdmobAdsMultiple::instance->admobAds.isAdmobInitialized);
    EXPECT_EQ(AdmobAdsMultiple::instance->admobAds.interStitialAds.interstitialIds.size(), 3u);
}

}  // namespace
}  // namespace furrow
