// The ad networks' stand-ins: seeded draws, events later on the main thread, full-screen ads
// that take the focus (game time stands, nothing is heard) until they close.
#include "tests/services/AdsFixture.h"

#include "engine/app/ScreenOverlay.h"
#include "engine/audio/AudioSystem.h"

namespace furrow::adstest {
namespace {

using namespace sdk::ads;

class AdNetworksTest : public AdsTest {};

// Loads `n` interstitials of distinct units; `pattern` shows which filled ('x') or failed ('.').
void startLoads(AdNetworks& ads, int n, std::string& pattern, std::vector<std::shared_ptr<InterstitialAd>>& keep) {
    // The handlers keep a reference to pattern and write into it frames later, so the caller's
    // string must outlive the loads and keep its length. A '?' marks a load that has not answered
    // yet.
    pattern.assign(static_cast<std::size_t>(n), '?');
    for (int i = 0; i < n; ++i) {
        auto ad = InterstitialAd::create(ads, "unit-" + std::to_string(i));
        ad->OnAdLoaded.subscribe([&pattern, i] { pattern[static_cast<std::size_t>(i)] = 'x'; });
        ad->OnAdFailedToLoad.subscribe([&pattern, i](const AdError&) { pattern[static_cast<std::size_t>(i)] = '.'; });
        ad->LoadAd({});
        // The caller's vector shares ownership, so an ad is still alive after this loop pass,
        // while its answer is pending.
        keep.push_back(ad);
    }
}

TEST_F(AdNetworksTest, LoadsAnswerLaterInAFrameAndTheSameSeedGivesTheSameAds) {
    auto settings = adSettings(0.5f, 0.5f);
    settings.seed = 7;
    ads().setSettings(settings);
    ads().primary().initialize({});
    frames(0.5);
    ASSERT_TRUE(ads().primary().initialized());

    std::vector<std::shared_ptr<InterstitialAd>> keep;
    std::string first;
    startLoads(ads(), 12, first, keep);
    EXPECT_EQ(first, std::string(12, '?'));  // nothing answers inside the call
    frames(0.4);
    EXPECT_EQ(first, std::string(12, '?'));  // nor before the latency
    frames(0.2);
    // Copied before the second run. All 12 loads must have answered, and with both outcomes: a row
    // of nothing but 'x' would match another such row whatever the seed was.
    const std::string a = first;
    EXPECT_EQ(a.find('?'), std::string::npos);
    EXPECT_NE(a.find('x'), std::string::npos);
    EXPECT_NE(a.find('.'), std::string::npos);

    // The detour through seed 8 makes the return to 7 a real change of seed.
    settings.seed = 8;
    ads().setSettings(settings);
    settings.seed = 7;
    ads().setSettings(settings);  // back to the start of seed 7's draws
    // The first twelve ads live on in keep with handlers bound to first, so the second run gets a
    // vector and a string of its own.
    std::vector<std::shared_ptr<InterstitialAd>> again;
    std::string second;
    startLoads(ads(), 12, second, again);
    frames(0.6);
    EXPECT_EQ(second, a);
}

TEST_F(AdNetworksTest, LoadFailuresSayWhy) {
    // Each row breaks one condition and leaves the others good. The blank id, for example, has a
    // fill of 1 and a reachable network, so only the id can explain its failure.
    struct Case {
        const char* what;
        const char* unit;
        float fill;
        Reachability network;
        const char* message;
    } cases[] = {
        {"no fill", "unit", 0, Reachability::ViaLocalAreaNetwork, "No fill"},
        {"blank id", "  ", 1, Reachability::ViaLocalAreaNetwork, "Invalid request: the ad unit id is empty"},
        {"no network", "unit", 1, Reachability::NotReachable, "Network error"},
    };
    // Initialized once, before the loop makes the network unreachable, so the rows test loads and
    // not the set-up.
    ads().primary().initialize({});
    frames(0.5);
    for (const Case& c : cases) {
        setFill(c.fill, 1);
        app().setReachabilityOverride(c.network);
        auto ad = InterstitialAd::create(ads(), c.unit);
        // Empty until the handler runs, so a load that never answers fails the comparison too. The
        // handler captures it by reference, which is why the frames have to run before this loop
        // pass ends.
        std::string failed;
        ad->OnAdFailedToLoad.subscribe([&](const AdError& e) { failed = e.Message; });
        ad->LoadAd({});
        frames(0.6);
        EXPECT_EQ(failed, c.message) << c.what;
        EXPECT_FALSE(ad->IsLoaded()) << c.what;
    }
}

TEST_F(AdNetworksTest, AnInterstitialCoversTheScreenPausedAndSilentUntilItCloses) {
    auto& audio = *world().service<AudioSystem>();
    ads().primary().initialize({});
    frames(0.5);
    auto ad = InterstitialAd::create(ads(), "unit");
    // One list for both events, so the checks cover their order and any repeats, not just their
    // arrival.
    std::vector<std::string> events;
    ad->OnAdOpening.subscribe([&] { events.push_back("opening"); });
    ad->OnAdClosed.subscribe([&] { events.push_back("closed"); });
    ad->LoadAd({});
    frames(0.6);
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    EXPECT_TRUE(ads().covered());
    EXPECT_FALSE(ad->IsLoaded());  // shown once per load
    EXPECT_FALSE(ads().closeCover());  // the close button needs its few seconds
    // Read once the cover is up. The comparison after a second of frames asks for an equal value,
    // so game time has to stand still, not merely slow down.
    const double gameBefore = world().time().gameTime();
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    EXPECT_DOUBLE_EQ(world().time().gameTime(), gameBefore);
    EXPECT_TRUE(audio.suspended());
    EXPECT_FLOAT_EQ(world().time().scale(), 1.f);  // the game's own scale is left alone

    // With the second already run, this goes one second past showSeconds.
    frames(ads().settings().showSeconds);  // headless: it closes by itself after its time
    EXPECT_FALSE(ads().covered());
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(audio.suspended());
    frames(0.5);
    EXPECT_GT(world().time().gameTime(), gameBefore);
}

TEST_F(AdNetworksTest, TheCloseButtonWorksAfterItsSecondsAndARewardNeedsTheWholeVideo) {
    auto settings = adSettings(1, 1);
    // Only closeCover ends an ad now, so the test decides how long each video is watched.
    settings.closeByThemselves = false;
    ads().setSettings(settings);
    ads().primary().initialize({});
    frames(0.5);
    auto video = RewardBasedVideoAd::Instance(ads());
    EXPECT_EQ(video, RewardBasedVideoAd::Instance(ads()));  // one shared object
    // Subscribed once, outside the loop, because the same object serves both passes; subscribing
    // inside it would count later events twice.
    int rewards = 0, closes = 0;
    video->OnAdRewarded.subscribe([&](const Reward&) { ++rewards; });
    video->OnAdClosed.subscribe([&] { ++closes; });
    // The first pass closes half a second after the button starts to work, the second half a
    // second after the full time. This needs closeButtonSeconds + 0.5 to stay below showSeconds,
    // or both passes would earn the reward.
    for (double watch : {settings.closeButtonSeconds + 0.5, settings.showSeconds + 0.5}) {
        video->LoadAd({}, "rewarded-unit");
        frames(0.6);
        video->Show();
        frames(watch);
        EXPECT_TRUE(ads().covered());  // nobody pressed close
        EXPECT_TRUE(ads().closeCover());
        frames(0.1);
    }
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(rewards, 1);  // only the video watched to its end
}

}  // namespace
}  // namespace furrow::adstest

namespace furrow::adstest {
namespace {

using namespace sdk::ads;

// The overlay's strips are kept from frame to frame: one that now shows another banner must
// click that one.
TEST_F(AdNetworksTest, AStripKeptFromFrameToFrameClicksTheBannerItShowsNow) {
    ads().setSettings(adSettings(1, 1));
    ads().primary().initialize({});
    frames(0.5);
    // Opposite edges, so that a strip's box tells which banner it belongs to.
    auto top = BannerView::create(ads(), "top", AdSize::Banner(), AdPosition::Top);
    auto bottom = BannerView::create(ads(), "bottom", AdSize::Banner(), AdPosition::Bottom);
    int topOpened = 0, bottomOpened = 0;
    top->OnAdOpening.subscribe([&] { ++topOpened; });
    bottom->OnAdOpening.subscribe([&] { ++bottomOpened; });
    top->LoadAd({});
    bottom->LoadAd({});
    frames(0.6);
    const ScreenOverlay& overlay = *world().service<ScreenOverlay>();
    ASSERT_EQ(overlay.strips.size(), 2u);
    // One strip remains, at index 0, whichever banner that place served before.
    top->Hide();
    frames(0.02);
    ASSERT_EQ(overlay.strips.size(), 1u);
    const glm::vec2 screen(1280, 720);
    const auto box = ScreenOverlay::stripBox(overlay.strips[0], screen);
    EXPECT_FLOAT_EQ(box.min.y + box.size.y, 720) << "the bottom banner's strip";
    EXPECT_TRUE(overlay.press(box.min + box.size * 0.5f, screen));
    frames(0.1);
    // Both counters are checked: the press must reach the bottom banner and must not reach the
    // hidden one.
    EXPECT_EQ(topOpened, 0);
    EXPECT_EQ(bottomOpened, 1);
}

TEST_F(AdNetworksTest, TheScreenOverlayShowsVisibleBannersAndTheCoverAndTakesTheirPresses) {
    auto settings = adSettings(1, 1);
    settings.closeByThemselves = false;
    ads().setSettings(settings);
    ads().primary().initialize({});
    frames(0.5);
    auto banner = BannerView::create(ads(), "banner", AdSize::Banner(), AdPosition::Bottom);
    int opened = 0;
    banner->OnAdOpening.subscribe([&] { ++opened; });
    banner->LoadAd({});
    frames(0.6);
    const ScreenOverlay& overlay = *world().service<ScreenOverlay>();
    ASSERT_EQ(overlay.strips.size(), 1u);
    const glm::vec2 screen(1280, 720);
    const auto box = ScreenOverlay::stripBox(overlay.strips[0], screen);
    EXPECT_FLOAT_EQ(box.min.y + box.size.y, 720);  // pinned to the bottom, centred
    // Equal margins on both sides: a strip 320 wide would have to start at 480, as 480 * 2 + 320 =
    // 1280.
    EXPECT_FLOAT_EQ(box.min.x * 2 + box.size.x, 1280);
    EXPECT_FALSE(overlay.press({10, 10}, screen));  // elsewhere: the game's
    EXPECT_TRUE(overlay.press(box.min + box.size * 0.5f, screen));
    frames(0.1);
    EXPECT_EQ(opened, 1);
    banner->Hide();
    frames(0.02);
    EXPECT_TRUE(overlay.strips.empty());

    auto ad = InterstitialAd::create(ads(), "inter");
    ad->LoadAd({});
    frames(0.6);
    ad->Show();
    frames(0.02);
    // The panel is dereferenced below, so the test stops here if there is none.
    ASSERT_TRUE(overlay.panel);
    EXPECT_FALSE(overlay.panel->closeUsable);
    EXPECT_EQ(overlay.panel->closeLabel, "Close in 3");
    const auto close = ScreenOverlay::closeButtonBox(screen);
    // The same point was left to the game while only the banner was showing.
    EXPECT_TRUE(overlay.press({10, 10}, screen));  // a cover takes every press
    frames(settings.closeButtonSeconds);
    EXPECT_TRUE(overlay.panel->closeUsable);
    // The press closes the cover within the call, as no frame runs before the next check.
    EXPECT_TRUE(overlay.press(close.min + close.size * 0.5f, screen));
    EXPECT_FALSE(ads().covered());
}

}  // namespace
}  // namespace furrow::adstest
