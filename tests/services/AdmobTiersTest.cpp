// The primary network's tiers in the mediation manager: set-up passes, check-and-show in list
// order, banners, the shared rewarded video, and the unit handlers' flags.
#include "tests/services/AdsFixture.h"

namespace furrow::adstest {
namespace {

using namespace sdk::ads;

// Loads the mediation manager from JSON tier lists and checks which unit it picks, what it shows
// and which flags it leaves behind. Frames have to run after loading so that the set-up pass can
// create the ad objects, and again after each call so that the network can answer. Results are
// read from three sides: the units' handler flags, the network's cover and views, and the toasts
// caught by the bridge. The last test calls the handlers directly, without a manager.
class TiersTest : public AdsTest {
protected:
    void loadTiers(const std::string& admobAds, bool testMode = true) {
        // The argument is pasted in as raw JSON, so it must be a complete value. Test mode is on
        // by default because many checks below read the toasts.
        loadManager(vantorIds() + R"(, "useToastTestMode": )" + (testMode ? "true" : "false") +
                    R"(, "admobAds": )" + admobAds);
    }
};

// List order is the order of preference, so index 0 is the bottom banner. The spelling "Hight"
// comes back in the expected toasts and must match there.
const std::string twoBanners =
    R"({"bannerAds": {"initDelay": 0.1, "bannerIds": [)"
    R"({"bannerId": "banner-high", "adPriceType": "Hight", "adPosition": "Bottom"},)"
    R"({"bannerId": "banner-medium", "adPriceType": "Medium", "adPosition": "Top"}]}})";

TEST_F(TiersTest, TheFirstReadyInterstitialIsShownAndSetUpAgainAfterItCloses) {
    // The first two units never fill (blank ids); the third does.
    loadTiers(R"({"interStitialAds": {"initDelay": 0.2, "interstitialIds": [)"
              R"({"interstialId": "", "adPriceType": "Hight"}, {"interstialId": " ", "adPriceType": "Medium"},)"
              R"({"interstialId": "inter-all", "adPriceType": "AllPrices"}]}})");
    frames(4);
    AdmobVantorAds_Multiple& m = *manager();
    auto& units = m.admobAds.interStitialAds.interstitialIds;
    EXPECT_FALSE(units[0].interstialCallBacksHandler.isInterstitialLoaded);
    EXPECT_FALSE(units[1].interstialCallBacksHandler.isInterstitialLoaded);
    ASSERT_TRUE(units[2].interstialCallBacksHandler.isInterstitialLoaded);
    // A copy of the pointer, so the old object stays alive and a new one cannot turn up at the
    // same address and look equal.
    const auto shownObject = units[2].interstitial;

    // Cleared so that the toasts found below come from this call and not from the set-up.
    bridge.toasts.clear();
    // The walk goes down the list: units 0 and 1 are not loaded and are passed over, then unit 2
    // is shown under its price type.
    m.CallAdmobInterstitial();
    frames(0.05);
    ASSERT_TRUE(ads().covered());
    EXPECT_EQ(ads().cover()->unitId, "inter-all");  // trimmed ids reach the network
    EXPECT_TRUE(bridge.has("2interStitialAds displaying as :AllPrices"));
    EXPECT_TRUE(bridge.has("0interStitialAds ad checking next :"));
    EXPECT_TRUE(m.admobAds.isInterstitiaStillInitilizing);  // a set-up pass was asked for

    // showSeconds lets the ad close by itself; the two further seconds leave room for the set-up
    // pass and the new load.
    frames(ads().settings().showSeconds + 2);
    EXPECT_FALSE(ads().covered());
    EXPECT_NE(units[2].interstitial, shownObject);  // a fresh object for the shown unit
    EXPECT_TRUE(units[2].interstialCallBacksHandler.isInterstitialLoaded);
    EXPECT_TRUE(m.isAdmobInterstitialAvailable());
}

TEST_F(TiersTest, AnEmptyListShowsNothingAndAsksForAPass) {
    loadTiers(R"({"interStitialAds": {"initDelay": 0.1, "interstitialIds": []}})");
    frames(3);
    AdmobVantorAds_Multiple& m = *manager();
    EXPECT_FALSE(m.isAdmobInterstitialAvailable());
    EXPECT_FALSE(m.isAdmobRewardedVideoAvailable());
    // There are no units to walk through, yet the interstitial call still raises the initializing
    // flag. The pass it asks for has to lower the flag again even though it finds nothing to set
    // up.
    m.CallAdmobInterstitial();
    m.CallAdmobRewardedVideo();
    m.CallAdmobBanner();
    EXPECT_TRUE(m.admobAds.isInterstitiaStillInitilizing);
    frames(1);
    EXPECT_FALSE(ads().covered());
    EXPECT_FALSE(m.admobAds.isInterstitiaStillInitilizing);
}

TEST_F(TiersTest, ABannerCallKeepsTheFirstUnitThatLoads) {
    loadTiers(twoBanners);
    AdmobVantorAds_Multiple& m = *manager();
    m.CallAdmobBanner();  // before the set-up made any view (the menu calls at 2 s): passed over
    frames(0.1);
    frames(3);
    auto& units = m.admobAds.bannerAds.bannerIds;
    ASSERT_TRUE(units[0].bannerView && units[1].bannerView);
    EXPECT_FALSE(units[0].bannerView->visible());  // a view is hidden until it loads
    EXPECT_EQ(units[0].bannerView->position(), AdPosition::Bottom);

    bridge.toasts.clear();
    m.CallAdmobBanner();
    frames(1.2);
    EXPECT_TRUE(units[0].bannerView->visible());
    EXPECT_EQ(units[1].bannerView->loadRequests(), 0);  // only the first was asked
    EXPECT_FALSE(units[0].bannerCallBacksHandler.isBannerLoaded);  // cleared on the kept banner
    // Only the loaded flag is reset when the banner is kept. The opened flag stays up for as long
    // as the banner is on screen.
    EXPECT_TRUE(units[0].bannerCallBacksHandler.isBannerOpened);
    EXPECT_TRUE(bridge.has("0Banner Called as True at :Hight"));
    EXPECT_TRUE(bridge.has("Banner load Call True checking at 0 resulted as :True"));
    EXPECT_EQ(m.keptBanner(), 0);
}

TEST_F(TiersTest, HidingHidesEveryOpenBannerInOrderAndDestroyingForgetsTheFirst) {
    loadTiers(twoBanners);
    frames(3);
    AdmobVantorAds_Multiple& m = *manager();
    auto& units = m.admobAds.bannerAds.bannerIds;
    m.CallAdmobBanner();
    // Loaded directly, past the manager, because CallAdmobBanner stops at the first unit that
    // loads and would never open two.
    units[1].bannerView->LoadAd(*units[1].request);  // the next unit loads as well: two banners open
    frames(0.6);
    ASSERT_TRUE(units[0].bannerView->visible() && units[1].bannerView->visible());

    bridge.toasts.clear();
    m.HideBannerAdAdmob();
    EXPECT_FALSE(units[0].bannerView->visible());
    EXPECT_FALSE(units[1].bannerView->visible());
    // The size is asserted before the toasts are indexed; their order has to follow the list.
    ASSERT_EQ(bridge.toasts.size(), 2u);
    EXPECT_EQ(bridge.toasts[0].text, "Banner ad detroying at :0 / Hight");
    EXPECT_EQ(bridge.toasts[1].text, "Banner ad detroying at :1 / Medium");

    for (auto& unit : units) unit.bannerView->LoadAd(*unit.request);
    frames(0.6);  // both loaded after the hide: they stay hidden
    EXPECT_FALSE(units[0].bannerView->visible() || units[1].bannerView->visible());
    // Raised by hand so that both units count as open. Destroying then has a choice and must take
    // only the first, leaving unit 1 its view.
    for (auto& unit : units) unit.bannerCallBacksHandler.isBannerOpened = true;
    // This copy keeps the view alive after the unit has dropped it, so that destroyed() can still
    // be asked.
    const auto first = units[0].bannerView;
    m.DestroyBannerAdAdmob();
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(units[0].bannerView, nullptr);  // forgotten: a set-up pass makes a new one
    EXPECT_NE(units[1].bannerView, nullptr);
    // The pass fills the empty place with a new view, which the last check tells apart from the
    // destroyed one.
    m.RequestingBanner();
    frames(0.5);
    ASSERT_NE(units[0].bannerView, nullptr);
    EXPECT_NE(units[0].bannerView, first);
}

TEST_F(TiersTest, ABannerThatLoadsAfterTheHideStaysHidden) {
    loadTiers(twoBanners);
    frames(3);
    AdmobVantorAds_Multiple& m = *manager();
    m.CallAdmobBanner();
    // No frame runs between the two calls, so the load is still pending when the hide comes. The
    // hide has to hold for the late arrival as well.
    m.HideBannerAdAdmob();  // the level starts before the banner arrives
    frames(2);
    for (const auto& unit : m.admobAds.bannerAds.bannerIds) EXPECT_FALSE(unit.bannerView->visible());
}

TEST_F(TiersTest, EachRewardedHandlerHearsTheSharedObjectOnce) {
    // Each handler has a toast switch of its own, and the counts below depend on both being on.
    loadTiers(R"({"rewardedVideoAds": {"initDelay": 0.1, "rewardedIds": [)"
              R"({"rewardedId": "rw-high", "adPriceType": "Hight", "rewardedCallBacksHandler": {"useToastTestMode": true}},)"
              R"({"rewardedId": "rw-all", "adPriceType": "AllPrices", "rewardedCallBacksHandler": {"useToastTestMode": true}}]}})");
    frames(3);
    AdmobVantorAds_Multiple& m = *manager();
    auto& units = m.admobAds.rewardedVideoAds.rewardedIds;
    // Lowered by hand so that the second pass finds both units unloaded.
    for (auto& u : units) u.rewardedCallBacksHandler.isRewardedAdLoaded = false;
    m.RequestingAdmobRewarded();  // a second set-up of both units
    frames(1);
    auto shared = RewardBasedVideoAd::Instance(ads());
    EXPECT_EQ(units[0].rewardBasedVideo, shared);
    EXPECT_EQ(units[1].rewardBasedVideo, shared);
    // One subscription for each of the two units, even after two passes; if passes added up there
    // would be four. The reward has a single subscriber, so one video cannot pay twice.
    EXPECT_EQ(shared->OnAdLoaded.subscriberCount(), 2u);
    EXPECT_EQ(shared->OnAdRewarded.subscriberCount(), 1u);

    bridge.toasts.clear();
    shared->LoadAd({}, "rw-high");  // already loaded: the loaded event comes once more
    frames(0.1);
    EXPECT_EQ(bridge.count("True :HandleRewardBasedVideoLoaded event received"), 2);  // once per handler

    m.CallAdmob_Vantor_RewardeVideo();
    frames(0.1);
    ASSERT_TRUE(ads().covered());
    EXPECT_TRUE(ads().cover()->rewarded);
    // The extra tenth of a second takes the video past its end, which the reward needs. One toast
    // is expected although two units share the object.
    frames(ads().settings().showSeconds + 0.1);
    EXPECT_EQ(bridge.count("Reward added successfully of Revide player  "), 1);
}

TEST(AdHandlersTest, FlagsFollowTheirEvents) {
    BannerCallBacksHandler banner;
    banner.HandleOnAdLoaded();
    EXPECT_TRUE(banner.isBannerLoaded && banner.isBannerOpened);
    // Closing lowers only the opened flag; the loaded flag is left as it was.
    banner.HandleOnAdClosed();
    EXPECT_TRUE(banner.isBannerLoaded);
    EXPECT_FALSE(banner.isBannerOpened);

    // Two handlers, to show that the flags belong to each object: a failure in one must leave the
    // other loaded.
    InterstialCallBacksHandler a, b;
    a.HandleOnInterstitialLoaded();
    b.HandleOnInterstitialLoaded();
    a.HandleOnInterstitialFailedToLoad("No fill");
    EXPECT_FALSE(a.isInterstitialLoaded);
    EXPECT_TRUE(b.isInterstitialLoaded);
}

}  // namespace
}  // namespace furrow::adstest
