/*
 * Runs banners, interstitials and rewarded videos of the primary network from three ordered unit
 * lists held in admobAds. A start moment, or the first public call that finds the network not
 * initialized, leads to InitializeAdmob, which starts a chained set-up routine. Set-up passes give
 * the units their network objects; the check routines then walk a list in order and use the first
 * unit that is loaded. Passes and checks overlap in time and meet in the handlers' loaded flags,
 * while the still-initializing flags hold each kind to one pass at a time.
 */
#include "game/services/AdmobAdsMultiple.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/services/AdUtility.h"
#include "game/services/AdmobUnitSetUp.h"
#include "game/services/ToastHelper.h"

#include <fmt/format.h>

namespace furrow {

using namespace sdk::ads;

// Holds the first manager created; once that one is destroyed the handle reads null and the next
// manager created can register.
Ref<AdmobAdsMultiple> AdmobAdsMultiple::instance;

void AdmobAdsMultiple::test(const std::string& text, bool isLong) const {
    if (useToastTestMode) ToastHelper::ShowToast(text, isLong);
}

// Callers must test for null. Set-up passes ask again at each unit, so without networks the
// warning repeats for each unit not yet loaded.
AdNetworks* AdmobAdsMultiple::networks() const {
    AdNetworks* n = AdNetworks::of(world());
    if (!n) log::warn("AdmobAdsMultiple on \"{}\": no ad networks in this program; no ads", object().path());
    return n;
}

bool AdmobAdsMultiple::IsInternetAvailabel() const { return AdUtility::instance().IsInternetAvailable(world()); }

// ---- moments ----

void AdmobAdsMultiple::onCreated() {
    // The public calls skip InitializeAdmob when this is true, so a value that came with the
    // filled-in admobAds must not survive creation.
    admobAds.isAdmobInitialized = false;
    AdmobAdsMultiple* registered = instance.get();
    if (!registered || registered == this) {
        instance = this;
        if (dontDestroyOnload) {
            // The manager may sit on a child object, so the topmost parent is the one handed over
            // to be kept.
            SceneObject* root = &object();
            while (root->parent()) root = root->parent();
            world().keepAcrossLoads(*root);
        }
        return;
    }
    test("Instance Destoryed on Start");
    // Without dontDestroyOnload a second manager stays in its scene and keeps working, but
    // instance goes on naming the first.
    if (dontDestroyOnload) {
        world().destroy(object());
        setEnabled(false);  // the kept manager serves this scene
    }
}

// Both start moments come through here, and just the one chosen in admobInitizeAt initializes.
// Being offline at that moment is not final: the public calls initialize later when they find
// isAdmobInitialized still false.
void AdmobAdsMultiple::startMoment(InitializeAdSOn moment) {
    if (!IsInternetAvailabel()) {
        ToastHelper::ShowToast("Internet not Available. Please Connect to Internet", true);
        return;
    }
    if (admobInitizeAt != moment) return;
    InitializeAdmob();
    if (moment == InitializeAdSOn::FirstFrame)
        test(std::string("Admob Init Called at :") + initializeAdSOnName(moment));
}

void AdmobAdsMultiple::onEnabled() { startMoment(InitializeAdSOn::Enabled); }
void AdmobAdsMultiple::onFirstFrame() { startMoment(InitializeAdSOn::FirstFrame); }

// ---- start-up ----

void AdmobAdsMultiple::InitializeAdmob() {
    if (!IsInternetAvailabel()) return;
    AdNetworks* n = networks();
    if (!n) return;
    n->primary().initialize({});
    // Set only after both early returns, so an attempt made offline or without networks leaves it
    // false and a later public call tries again.
    admobAds.isAdmobInitialized = true;
    startRoutine(SubsCribeAllClassesDelay());
}

// Repeats the set-up without initializing the network again; units already loaded are passed over
// by the passes.
void AdmobAdsMultiple::SubsCribeAllClasses() {
    if (IsInternetAvailabel()) startRoutine(SubsCribeAllClassesDelay());
}

// One pass of each kind: a pass already running is waited for, not doubled, so no unit is set up
// (and asked to load) twice at once.
Routine AdmobAdsMultiple::SubsCribeAllClassesDelay() {
    co_await wait::realSeconds(1);
    // Awaiting the pass keeps interstitials from starting before the last banner is done. With a
    // banner initDelay of 0.5 and three banners not loaded, the interstitial pass begins after
    // about 1 + 0.5 + 3 * 0.5 = 3 seconds.
    if (!admobAds.isBannersStillInitilizing) co_await SubscribeBannerDelay();
    else co_await wait::until([this] { return !admobAds.isBannersStillInitilizing; });
    if (!admobAds.isInterstitiaStillInitilizing) co_await SubscribeAdmobInterstitialDelay();
    else co_await wait::until([this] { return !admobAds.isInterstitiaStillInitilizing; });
    // Started but not awaited: this routine ends a frame later while the rewarded pass may still
    // be running.
    RequestingAdmobRewarded();
    co_await wait::nextFrame();
}

// A request made while a pass of the same kind runs is dropped, not queued. The same holds for the
// two requests below.
void AdmobAdsMultiple::RequestingBanner() {
    if (!admobAds.isBannersStillInitilizing) startRoutine(SubscribeBannerDelay());
}
void AdmobAdsMultiple::RequestingAdmobInterstitial() {
    if (!admobAds.isInterstitiaStillInitilizing) startRoutine(SubscribeAdmobInterstitialDelay());
}
void AdmobAdsMultiple::RequestingAdmobRewarded() {
    if (!admobAds.isRewardedStillInitilizing) startRoutine(SubscribeAdmobRewardedDelay());
}

// ---- set-up passes ----

Routine AdmobAdsMultiple::SubscribeBannerDelay() {
    // Raised before the first wait, so that a request arriving during that wait already sees the
    // pass.
    admobAds.isBannersStillInitilizing = true;
    const float delay = admobAds.bannerAds.initDelay;
    co_await wait::realSeconds(delay);
    for (std::size_t i = 0; i < admobAds.bannerAds.bannerIds.size(); ++i) {
        // Taken anew on each turn and not used after the wait, so a list changed during the wait
        // leaves no dangling reference.
        Dec_AdmobBannerIds& unit = admobAds.bannerAds.bannerIds[i];
        if (unit.bannerView && unit.bannerCallBacksHandler.isBannerLoaded) {
            test(fmt::format("Banneris of price {} is already loaded ", adsPriceTypeName(unit.adPriceType)));
            continue;
        }
        // This replaces a view that is not loaded and does not load the new one; loading is left
        // to CheckingBannerLoaded.
        if (AdNetworks* n = networks()) adunits::setUpBanner(*this, *n, i);
        co_await wait::realSeconds(delay);
    }
    admobAds.isBannersStillInitilizing = false;
}

// Not a coroutine itself: it creates the shared pass and returns it. Both callables are taken by
// value and capture only this, so they live on inside the returned routine after this function has
// ended.
Routine AdmobAdsMultiple::SubscribeAdmobInterstitialDelay() {
    const auto networksNow = [this] { return networks(); };
    return adunits::setUpInterstitialsInTurn(*this, networksNow, [this](const Dec_AdmobInterstialIds& unit, std::size_t) {
        test(fmt::format("Banneris of price {} is already loaded ", adsPriceTypeName(unit.adPriceType)));
    });
}

Routine AdmobAdsMultiple::SubscribeAdmobRewardedDelay() {
    const auto networksNow = [this] { return networks(); };
    // rewardSubscribed_ goes by reference so that the mark outlasts the pass. With a local copy
    // each later pass would subscribe again, and one reward would be reported several times.
    return adunits::setUpRewardedInTurn(*this, rewardSubscribed_, networksNow, [this](const Dec_AdmobRewardedIds& unit, std::size_t) {
        test(fmt::format("Banneris of price {} is already loaded ", adsPriceTypeName(unit.adPriceType)));
    });
}

// ---- public calls ----

void AdmobAdsMultiple::LoadBannerAdAdmob() {
    if (!IsInternetAvailabel()) return;
    // InitializeAdmob only starts the set-up, whose first view is made after one second plus the
    // banner initDelay. The check started next therefore does not wait for it.
    if (!admobAds.isAdmobInitialized) InitializeAdmob();
    startRoutine(CheckingBannerLoaded());
}

void AdmobAdsMultiple::CallAdmobInterstitial() {
    if (!IsInternetAvailabel()) return;
    if (!admobAds.isAdmobInitialized) InitializeAdmob();
    test("Calling interstitial...");
    startRoutine(CheckingAdmobInterstitial());
}

void AdmobAdsMultiple::CallAdmobRewardedVideo() {
    if (!IsInternetAvailabel()) return;
    if (!admobAds.isAdmobInitialized) InitializeAdmob();
    startRoutine(CheckingAdmobRewarded());
}

// Reached from the shared rewarded object's reward event, which setUpRewarded subscribes once per
// manager; it shows a toast in test mode.
void AdmobAdsMultiple::HandleRewardBasedVideoRewarded(const std::string&, float) {
    test("Reward added successfully of Revide player  ", true);
}

// Without a scene loader service both overloads do nothing.
void AdmobAdsMultiple::LoadScene(const std::string& sceneName) {
    if (SceneLoader* scenes = world().service<SceneLoader>()) scenes->load(sceneName);
}
void AdmobAdsMultiple::LoadScene(int sceneIndex) {
    if (SceneLoader* scenes = world().service<SceneLoader>()) scenes->load(sceneIndex);
}

// ---- check and show: messages go to the log ----

// A unit without a view yet (a call before the start-up set-up made them) is passed over.
Routine AdmobAdsMultiple::CheckingBannerLoaded() {
    auto& units = admobAds.bannerAds.bannerIds;
    const float delay = admobAds.bannerAds.initDelay;
    bool iscalled = false;
    // Each unit gets one delay to load before the next is tried. With a delay of 2 seconds, if
    // unit 0 fails and unit 1 loads in time, the routine ends after about 4 seconds and unit 2 is
    // never asked.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!units[i].bannerView) {
            log::debug("{} Banner has no view yet, checking next", i);
            continue;
        }
        // A unit already flagged as loaded is not asked again, though it still waits out the delay
        // below.
        if (!units[i].bannerCallBacksHandler.isBannerLoaded)
            units[i].bannerView->LoadAd(units[i].request ? *units[i].request : AdRequest{});
        co_await wait::realSeconds(delay);
        // The list may have shrunk during the wait, so the index is tested again before the unit
        // is touched.
        if (i >= units.size()) break;
        BannerCallBacksHandler& h = units[i].bannerCallBacksHandler;
        if (h.isBannerLoaded) {
            iscalled = true;
            // Clearing the flag uses this load up: the next check asks the same view to load
            // again.
            h.isBannerLoaded = false;
            log::debug("{}Banner loaded as :{}", i, adsPriceTypeName(units[i].adPriceType));
            log::debug("Banner loaded =:{}", boolText(iscalled));
            co_return;
        }
        log::debug("{} Banner ad checking next :{}", i, boolText(h.isBannerLoaded));
    }
    log::debug("Banner loaded =:{}", boolText(iscalled));
}

Routine AdmobAdsMultiple::CheckingAdmobInterstitial() {
    auto& units = admobAds.interStitialAds.interstitialIds;
    const float delay = admobAds.interStitialAds.initDelay;
    bool iscalled = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (!units[i].interstialCallBacksHandler.isInterstitialLoaded) {
            log::debug("{}interStitialAds ad checking next :", i);
            // Several misses in a row do not pile up, because the request is dropped while an
            // interstitial pass is running.
            RequestingAdmobInterstitial();
            // Each miss costs one delay, and the unit is not looked at again afterwards. With a
            // delay of 1 second and only unit 2 loaded, the ad shows after about 2 seconds.
            co_await wait::realSeconds(delay);
            continue;
        }
        if (units[i].interstitial && units[i].interstitial->IsLoaded()) {
            units[i].interstitial->Show();
            // Must be cleared before the request below: the pass skips units flagged as loaded, so
            // the unit just shown would get no new interstitial.
            units[i].interstialCallBacksHandler.isInterstitialLoaded = false;
            iscalled = true;
            log::debug("{}interStitialAds loaded as :{}", i, adsPriceTypeName(units[i].adPriceType));
            RequestingAdmobInterstitial();
            break;
        }
    }
    log::debug("interStitialAds loaded =:{}", boolText(iscalled));
}

Routine AdmobAdsMultiple::CheckingAdmobRewarded() {
    auto& units = admobAds.rewardedVideoAds.rewardedIds;
    const float delay = admobAds.rewardedVideoAds.initDelay;
    bool iscalled = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A miss here only waits; unlike the interstitial check, it requests no set-up pass. One
        // is requested after a video is shown.
        if (!units[i].rewardedCallBacksHandler.isRewardedAdLoaded) {
            log::debug("{} Rewarded ad checking next :", i);
            co_await wait::realSeconds(delay);
            continue;
        }
        // The units share one network object, so IsLoaded speaks for that object, while the
        // handler's flag belongs to this unit.
        if (units[i].rewardBasedVideo && units[i].rewardBasedVideo->IsLoaded()) {
            units[i].rewardBasedVideo->Show();
            units[i].rewardedCallBacksHandler.isRewardedAdLoaded = false;
            iscalled = true;
            log::debug("{} Rewarded loaded as :{}", i, adsPriceTypeName(units[i].adPriceType));
            RequestingAdmobRewarded();
            break;
        }
    }
    log::debug("Rewarded loaded =:{}", boolText(iscalled));
}

// ---- banners: the first unit with a view that is loaded or on screen (the banner a check kept
// has its loaded flag cleared but is still open, and can be hidden) ----

void AdmobAdsMultiple::HideBannerAdAdmob() {
    // At most one banner is hidden per call, the earliest match in list order; with no match
    // nothing happens.
    auto& units = admobAds.bannerAds.bannerIds;
    for (std::size_t i = 0; i < units.size(); ++i) {
        BannerCallBacksHandler& h = units[i].bannerCallBacksHandler;
        if (!units[i].bannerView || !(h.isBannerLoaded || h.isBannerOpened)) continue;
        units[i].bannerView->Hide();
        h.isBannerOpened = false;
        test(fmt::format("Banner ad detroying at :{} / {}", i, adsPriceTypeName(units[i].adPriceType)));
        return;
    }
}

// The destroyed view is let go, so the next set-up pass gives the unit a new one.
void AdmobAdsMultiple::DestroyBannerAdAdmob() {
    auto& units = admobAds.bannerAds.bannerIds;
    for (std::size_t i = 0; i < units.size(); ++i) {
        BannerCallBacksHandler& h = units[i].bannerCallBacksHandler;
        if (!units[i].bannerView || !(h.isBannerLoaded || h.isBannerOpened)) continue;
        units[i].bannerView->Destroy();
        // From here on, late events of the old view are ignored, since bannerUnit accepts an event
        // only while its view is still the unit's own.
        units[i].bannerView.reset();
        // The flags belong to the unit's record and outlive the view. Left set, they would make
        // the replacement view count as loaded before it was asked to load.
        h.isBannerOpened = false;
        h.isBannerLoaded = false;
        test(fmt::format("Banner ad detroying at :{} / {}", i, adsPriceTypeName(units[i].adPriceType)));
        return;
    }
}

void AdmobAdsMultiple::reflect(TypeRegistry& r) {
    using C = AdmobAdsMultiple;
    // LoadScene is registered by name and by index; the explicit argument types choose the
    // overload, as the bare member name would be ambiguous.
    r.component<C>("AdmobAdsMultiple")
        .field("admobInitizeAt", &C::admobInitizeAt)
        .field("dontDestroyOnload", &C::dontDestroyOnload)
        .field("admobAds", &C::admobAds)
        .field("useToastTestMode", &C::useToastTestMode)
        .operation("LoadBannerAdAdmob", &C::LoadBannerAdAdmob)
        .operation("HideBannerAdAdmob", &C::HideBannerAdAdmob)
        .operation("DestroyBannerAdAdmob", &C::DestroyBannerAdAdmob)
        .operation("CallAdmobInterstitial", &C::CallAdmobInterstitial)
        .operation("CallAdmobRewardedVideo", &C::CallAdmobRewardedVideo)
        .operation("HandleRewardBasedVideoRewarded", &C::HandleRewardBasedVideoRewarded)
        .operation<void, const std::string&>("LoadScene", &C::LoadScene)
        .operation<void, int>("LoadScene", &C::LoadScene)
        .operation("InitializeAdmob", &C::InitializeAdmob)
        .operation("SubsCribeAllClasses", &C::SubsCribeAllClasses)
        .operation("RequestingBanner", &C::RequestingBanner)
        .operation("RequestingAdmobInterstitial", &C::RequestingAdmobInterstitial)
        .operation("RequestingAdmobRewarded", &C::RequestingAdmobRewarded)
        .operation("IsInternetAvailabel", &C::IsInternetAvailabel)
        .operation("IsAndroidIdsareNull", &C::IsAndroidIdsareNull);
}

}  // namespace furrow
