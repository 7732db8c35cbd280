// Native ads in their panel, and the single-network manager.
#include "tests/services/AdsFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdmobNativeAds.h"

namespace furrow::adstest {
namespace {

using namespace sdk::ads;

// The component sits on LevelComplete and the panel is its child, so hiding the panel does not
// switch off the code that must show it again. The five assets have an id but no name, and the
// helpers below find them by that word in the path, so the ids and the paths must change together.
const char* nativeScene = R"({"objects": [
  {"id": "complete", "name": "LevelComplete", "components": [
    {"type": "AdmobNativeAds", "fields": {"idNative": "native-unit", "adNativePanel": {"ref": "panel"},
      "adIcon": {"ref": "icon"}, "adChoices": {"ref": "choices"}, "adHeadline": {"ref": "headline"},
      "adCallToAction": {"ref": "cta"}, "adAdvertiser": {"ref": "advertiser"}}}],
   "children": [
    {"id": "panel", "name": "NativePanel", "children": [
      {"id": "icon", "components": [{"type": "Image"}]}, {"id": "choices", "components": [{"type": "Image"}]},
      {"id": "headline", "components": [{"type": "Text"}]}, {"id": "cta", "components": [{"type": "Text"}]},
      {"id": "advertiser", "components": [{"type": "Text"}]}]}]}]})";

// The helpers look their objects up on each call, because a new scene replaces them and a kept
// reference would dangle. They need nativeScene to be loaded: native() throws on an empty list,
// and the others read through the result unchecked.
class NativeAdsTest : public AdsTest {
protected:
    AdmobNativeAds& native() { return *world().findAll<AdmobNativeAds>(true).at(0); }
    SceneObject& panel() { return *world().findByPath("LevelComplete/NativePanel"); }
    std::string text(const char* path) { return world().findByPath(std::string("LevelComplete/NativePanel/") + path)->get<Text>()->text; }
    std::string picture(const char* path) { return world().findByPath(std::string("LevelComplete/NativePanel/") + path)->get<Image>()->picture; }
};

// An empty argument stands for an asset the network did not deliver. The call to action is the
// same for each ad made here, so it cannot tell two of them apart.
std::shared_ptr<UnifiedNativeAd> nativeAd(std::string headline, std::string advertiser, std::string icon) {
    auto ad = std::make_shared<UnifiedNativeAd>();
    ad->headline = std::move(headline);
    ad->advertiser = std::move(advertiser);
    ad->icon = std::move(icon);
    ad->callToAction = "Install";
    return ad;
}

TEST_F(NativeAdsTest, TheAdFillsItsPanelInTheFrameAfterItArrives) {
    load(nativeScene);
    EXPECT_FALSE(panel().activeSelf());  // hidden until an ad is shown
    EXPECT_EQ(ads().primary().initializeCalls(), 0);
    frames(0.05);
    EXPECT_EQ(ads().primary().initializeCalls(), 1);  // no manager has started the network: it does
    // One second covers the half-second load and the frame after it, in which the panel is filled.
    frames(1);
    ASSERT_EQ(native().adsReceived(), 1);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_FALSE(text("headline").empty());
    // The five are the icon, the choices picture, the headline, the call to action and the
    // advertiser.
    EXPECT_EQ(native().adNative->registeredObjects().size(), 5u);

    // Two ads before the next frame: the second is shown.
    native().HandleOnUnifiedNativeAdLoaded(nativeAd("First", "One", "ad_icon_seeds"));
    native().HandleOnUnifiedNativeAdLoaded(nativeAd("Second", "", ""));
    EXPECT_NE(text("headline"), "Second");  // not written from the event
    // 0.02 seconds is 1.2 frames, which frames() rounds up to two, so at least one whole update
    // follows the events.
    frames(0.02);
    EXPECT_EQ(text("headline"), "Second");
    EXPECT_EQ(text("advertiser"), "");  // a missing asset reads as empty
    EXPECT_EQ(picture("icon"), "");

    native().DestroyNativeAd();  // while shown: the placeholders
    EXPECT_EQ(text("headline"), "Headline");
    EXPECT_EQ(text("advertiser"), "Advertiser here");
    EXPECT_EQ(text("cta"), "Click Event");
    // The pictures have no placeholder and go back to empty, while the texts get their fixed
    // words.
    EXPECT_EQ(picture("choices"), "");
    EXPECT_TRUE(panel().activeSelf());
}

TEST_F(NativeAdsTest, NoRequirementNoNativeAdAndAStartedNetworkIsNotStartedAgain) {
    // Only the memory is too small here. The override has to come before the scene, so that the
    // component meets it from its first check.
    app().setDeviceOverride({"Android OS 10 / API-29", 1024, std::nullopt});
    load(nativeScene);
    frames(2);
    EXPECT_FALSE(native().enabled());
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(ads().primary().initializeCalls(), 0);

    restart();
    // The manager has to outlive the next load, hence dontDestroyOnload, and "Created" makes it
    // start the primary network before the native ad component exists.
    loadManager(vantorIds() + R"(, "admobInitOn": "Created", "dontDestroyOnload": true)");
    ASSERT_EQ(ads().primary().initializeCalls(), 1);
    load(nativeScene);
    frames(1.5);
    EXPECT_EQ(ads().primary().initializeCalls(), 1);
    // The received ad matters as much as the unchanged counter: the component must go on to use
    // the running network, not just skip its own start.
    EXPECT_EQ(native().adsReceived(), 1);
}

class SingleNetworkTest : public AdsTest {
protected:
    AdmobAdsMultiple& single() { return *world().findAll<AdmobAdsMultiple>(true).at(0); }
    void loadSingle(const std::string& fields) {
        load(R"({"objects": [{"id": "ads", "name": "Ads", "components": [{"type": "AdmobAdsMultiple", "fields": {)" + fields + "}}]}]}");
    }
};

// The delays differ, 0.3 for interstitials and 0.6 for the banner, and the waits in the tests
// below are worked out from them.
const std::string threeInterstitials =
    R"("admobAds": {"interStitialAds": {"initDelay": 0.3, "interstitialIds": [)"
    R"({"interstialId": "i1", "adPriceType": "Hight"}, {"interstialId": "i2", "adPriceType": "Medium"}, {"interstialId": "i3", "adPriceType": "AllPrices"}]},)"
    R"( "bannerAds": {"initDelay": 0.6, "bannerIds": [{"bannerId": "b1", "adPriceType": "Hight"}]}})";

TEST_F(SingleNetworkTest, CreatedInitialisesOnlyAtTheFirstCall) {
    loadSingle(R"("admobInitizeAt": "Created", )" + threeInterstitials);
    // Two seconds take the manager well past its creation and first frame, so a start at either
    // moment would show in the counter.
    frames(2);
    EXPECT_EQ(ads().primary().initializeCalls(), 0);
    EXPECT_FALSE(single().admobAds.isAdmobInitialized);
    single().CallAdmobInterstitial();
    EXPECT_TRUE(single().admobAds.isAdmobInitialized);
    EXPECT_EQ(ads().primary().initializeCalls(), 1);
    frames(4);
    // One interstitial pass at start-up: each unit was asked to load once.
    for (const auto& unit : single().admobAds.interStitialAds.interstitialIds)
        EXPECT_EQ(unit.interstitial->loadRequests(), 1) << unit.interstialId;
}

TEST_F(SingleNetworkTest, WithNothingLoadedTheInterstitialCheckWaitsAtEachUnitAndShowsNothing) {
    restart(adSettings(0, 0));
    loadSingle(threeInterstitials);
    frames(4);
    log::clear();
    single().CallAdmobInterstitial();
    // The check waits 0.3 seconds at each of the three units, 0.9 in all, and 0.2 seconds are
    // added as a margin.
    frames(0.3 * 3 + 0.2);
    EXPECT_FALSE(ads().covered());
    // One line for each unit and a single closing result show that the pass goes through the list
    // once and then ends.
    EXPECT_EQ(logCount("interStitialAds ad checking next :"), 3);
    EXPECT_EQ(logCount("interStitialAds loaded =:False"), 1);
}

TEST_F(SingleNetworkTest, TheKeptBannerCanBeHidden) {
    loadSingle(threeInterstitials);
    frames(4);
    log::clear();
    single().LoadBannerAdAdmob();
    // The wait is just longer than the banner's delay of 0.6 seconds.
    frames(0.7);
    const auto& unit = single().admobAds.bannerAds.bannerIds[0];
    ASSERT_TRUE(unit.bannerView->visible());
    EXPECT_EQ(logCount("0Banner loaded as :Hight"), 1);
    EXPECT_EQ(logCount("Banner loaded =:True"), 1);
    single().HideBannerAdAdmob();
    // No frame runs after the hide call, so the view must disappear at once.
    EXPECT_FALSE(unit.bannerView->visible());
}

TEST_F(SingleNetworkTest, WithoutNetworkBothStartMomentsSayIt) {
    app().setReachabilityOverride(Reachability::NotReachable);
    loadSingle(threeInterstitials);
    frames(1);
    // One message comes from each start moment, and neither of them starts the network.
    EXPECT_EQ(bridge.count("Internet not Available. Please Connect to Internet"), 2);
    EXPECT_EQ(ads().primary().initializeCalls(), 0);
    app().setReachabilityOverride(Reachability::ViaLocalAreaNetwork);
    single().LoadBannerAdAdmob();  // a call with the network back starts it
    // The refusal at start-up is not final for this manager, unlike the mediation manager: it
    // looks at the network again on the call and starts before a frame has run.
    EXPECT_EQ(ads().primary().initializeCalls(), 1);
}

}  // namespace
}  // namespace furrow::adstest
