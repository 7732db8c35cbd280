/*
 * Decides at creation whether ads may run, starts each network at its configured moment and routes
 * ad requests to one network or the other. Start-up sets `canCallAds`, which gates later starts
 * and calls; `allowed()` combines it with a fresh connection query. Starting the primary network
 * sets `isAdmobInitialized` and launches a delayed routine that sets up banners, then
 * interstitials, then rewarded units. Mediated calls start whichever network is not yet up, test
 * what is loaded and hand over to a single-network call, whose check routine does the showing. The
 * unit lists and their "still initialising" flags are shared with those routines.
 */
#include "game/services/AdmobVantorAds_Multiple.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "game/services/AdUtility.h"
#include "game/services/ToastHelper.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/ads/PrimaryNetwork.h"

namespace furrow {

Ref<AdmobVantorAds_Multiple> AdmobVantorAds_Multiple::instance;

namespace {
// Climbs parent links to the topmost object and gives back the object itself when it has no
// parent. For a manager two levels down, the loop runs twice and the grandparent is what gets kept
// across loads.
SceneObject& rootOf(SceneObject& object) {
    SceneObject* o = &object;
    while (o->parent()) o = o->parent();
    return *o;
}
}  // namespace

// ---- helpers ----

void AdmobVantorAds_Multiple::test(const std::string& text, bool isLong) const {
    // Silent unless the test mode is on, which it is not by default, so these messages are for
    // checking on a device and not for players.
    if (useToastTestMode) ToastHelper::ShowToast(text, isLong);
}

// Looked up on each use and not stored. The result may be null, so callers test it before use;
// each failed lookup logs a warning.
sdk::ads::AdNetworks* AdmobVantorAds_Multiple::networks() const {
    sdk::ads::AdNetworks* n = sdk::ads::AdNetworks::of(world());
    if (!n) log::warn("AdmobVantorAds_Multiple on \"{}\": no ad networks in this program; no ads", object().path());
    return n;
}

bool AdmobVantorAds_Multiple::IsInternetAvailabel() const { return AdUtility::instance().IsInternetAvailable(world()); }

// A key that was never written reads as 0, hence not accepted. Without a preferences service the
// answer is also no.
bool AdmobVantorAds_Multiple::IsAdsAccepted() const {
    const Preferences* prefs = world().service<Preferences>();
    return prefs && prefs->getInt(adsAcceptKey, 0) > 0;
}

// ---- moments ----

void AdmobVantorAds_Multiple::onCreated() {
    AdmobVantorAds_Multiple* registered = instance.get();
    // The handle reads as none when an earlier manager's object is gone, so a manager in a newly
    // loaded scene can take over the registration.
    if (!registered || registered == this) {
        instance = this;
        if (dontDestroyOnload) world().keepAcrossLoads(rootOf(object()));
    } else {
        test("Instance Destoryed on Start of ads");
        if (dontDestroyOnload) {
            // The kept manager serves this scene; this copy goes without touching the networks.
            world().destroy(object());
            setEnabled(false);
            return;
        }
    }

    // The device decision is stored here, while the connection is asked for again by `allowed()`.
    // A missing connection at this point therefore leaves `canCallAds` as it was decided, and only
    // disables the component.
    canCallAds = AdUtility::instance().CallCallAds(world());
    if (!canCallAds || !IsInternetAvailabel()) {
        // Goes straight to the toast helper and not through `test()`, so it appears with test mode
        // off too.
        ToastHelper::ShowToast("Loading Game with less coverage ", true);
        setEnabled(false);
        return;
    }
    // Must come before the starts below, so the second network has the privacy data before
    // `InitializeVantor` runs. Once the preference is stored, this step is skipped.
    if (AcceptGDPR_CCPA_Vantor && !IsAdsAccepted()) AcceptCCPA();
    if (admobInitOn == InitializeAdSOn::None) {
        test("<color=red>Admob not Inited due is Init Type None </color>", true);
        return;
    }
    if (vantorInitOn == InitializeAdSOn::None) {
        test("<color=red>Vantor Ads not Inited due is Init Type None </color>", true);
        return;
    }
    if (admobInitOn == InitializeAdSOn::Created) InitializeAdmob();
    if (vantorInitOn == InitializeAdSOn::Created) InitializeVantor();
}

// Starts whichever network is set to the given moment; both may match. With the default settings
// the second network starts in `onCreated` and the primary one here, at the first frame. A network
// set to None matches no moment, but an ad call can still start it.
void AdmobVantorAds_Multiple::laterMoment(InitializeAdSOn moment) {
    if (!allowed()) return;
    if (admobInitOn == moment) InitializeAdmob();
    if (vantorInitOn == moment) InitializeVantor();
}

void AdmobVantorAds_Multiple::onEnabled() { laterMoment(InitializeAdSOn::Enabled); }
void AdmobVantorAds_Multiple::onFirstFrame() { laterMoment(InitializeAdSOn::FirstFrame); }
// Also counts as a hide request and withdraws the wish for a banner, so a unit that loads
// afterwards is hidden by `bannerLoaded`.
void AdmobVantorAds_Multiple::onDisabled() { HideBannerAdAdmob(); }

// ---- consent ----

void AdmobVantorAds_Multiple::AcceptCCPA() {
    // Stored even when the program has no ad networks, because the acceptance does not depend on
    // the metadata being delivered.
    if (Preferences* prefs = world().service<Preferences>()) prefs->setInt(adsAcceptKey, 1);
    sdk::ads::VantorMetaData privacy{"privacy", {}};
    privacy.Set("consent", "false");
    if (auto* n = networks()) n->vantor().SetMetaData(privacy);
}

// Sends the gdpr category, then lets `AcceptCCPA` send the privacy category, so one call covers
// both.
void AdmobVantorAds_Multiple::AcceptGDPR() {
    sdk::ads::VantorMetaData gdpr{"gdpr", {}};
    gdpr.Set("consent", "false");
    if (auto* n = networks()) n->vantor().SetMetaData(gdpr);
    if (Preferences* prefs = world().service<Preferences>()) prefs->setInt(adsAcceptKey, 1);
    AcceptCCPA();
}

// ---- the primary network's start-up ----

void AdmobVantorAds_Multiple::InitializeAdmob() {
    if (!allowed()) {
        test("UInitilize return due to less requirement ");
        return;
    }
    sdk::ads::AdNetworks* n = networks();
    // Leaves `isAdmobInitialized` false, so the next ad call tries again.
    if (!n) return;
    n->primary().initialize({});
    // Means that start-up was requested, not that units are ready: the first set-up pass begins at
    // least a second later.
    isAdmobInitialized = true;
    test(std::string("Admob Initializing here ") + boolText(isAdmobInitialized));
    SubsCribeAllClasses();
}

void AdmobVantorAds_Multiple::SubsCribeAllClasses() {
    if (allowed()) startRoutine(SubsCribeAllClassesDelay());
}

// One banner pass and one interstitial pass: a pass already running (asked for by a call) is
// waited for rather than doubled, so no unit gets two network objects at once.
Routine AdmobVantorAds_Multiple::SubsCribeAllClassesDelay() {
    // Real time, so a paused game does not hold it. With an `initDelay` of 0.5 and three banner
    // units to set up, the interstitial pass starts after about 1 + 0.5 + 3 × 0.5 = 3 seconds.
    co_await wait::realSeconds(1);
    if (!admobAds.isBannersStillInitilizing) co_await SubscribeBannerDelay();
    else co_await wait::until([this] { return !admobAds.isBannersStillInitilizing; });
    if (!admobAds.isInterstitiaStillInitilizing) co_await SubscribeAdmobInterstitialDelay();
    else co_await wait::until([this] { return !admobAds.isInterstitiaStillInitilizing; });
    // Started but not awaited, unlike the two passes before it. The request checks permission and
    // its own running flag, so it does nothing while a rewarded pass is under way.
    RequestingAdmobRewarded();
    co_await wait::nextFrame();
}

// ---- primary single calls ----

void AdmobVantorAds_Multiple::CallAdmobBanner() {
    if (!allowed()) return;
    if (!isAdmobInitialized) InitializeAdmob();
    // Straight after a first start no unit has a view, so the check passes over them all. It still
    // marks a banner as wanted, and `bannerLoaded` then keeps a unit that loads later.
    startRoutine(CheckingBannerLoaded());
}

void AdmobVantorAds_Multiple::CallAdmobInterstitial() {
    if (!allowed()) {
        test("Returning due to less requireent");
        return;
    }
    if (!isAdmobInitialized) InitializeAdmob();
    test("Calling interstitial...");
    // The routine shows the first loaded unit in list order and requests a new set-up pass even
    // when it found nothing to show.
    startRoutine(CheckingAdmobInterstitial());
}

void AdmobVantorAds_Multiple::CallAdmobRewardedVideo() {
    if (!allowed()) {
        test("Returning due to less requireent");
        return;
    }
    if (!isAdmobInitialized) InitializeAdmob();
    startRoutine(CheckingAdmobRewarded());
}

// ---- mediation ----

void AdmobVantorAds_Multiple::CallAdmob_Vantor_Interstitial() {
    // Counted before any check, so the figure reflects what the game asked for and not what was
    // shown.
    ++interstitialRequests_;
    if (!canCallAds) return;
    sdk::ads::AdNetworks* n = networks();
    if (!isAdmobInitialized) InitializeAdmob();
    if (n && !n->vantor().isInitialized()) InitializeVantor();
    // Needs a unit both flagged and reported loaded. Right after a first start none is, since
    // set-up is delayed, so that request goes to the second network.
    if (isAdmobInterstitialAvailable()) {
        CallAdmobInterstitial();
        // Does nothing if the check routine's own request already has a pass running.
        RequestingAdmobInterstitial();
    } else {
        CallVantorInterstitial();
    }
}

void AdmobVantorAds_Multiple::CallVantor_Admob_Interstitial() {
    if (!canCallAds) return;
    sdk::ads::AdNetworks* n = networks();
    if (n && !n->vantor().isInitialized()) InitializeVantor();
    if (!isAdmobInitialized) InitializeAdmob();
    // Relies on the flag kept in `vantorAds`, whereas the primary network's units are queried
    // directly.
    if (vantorAds.vantorInterstialLoaded) {
        CallVantorInterstitial();
    } else {
        CallAdmobInterstitial();
        RequestingAdmobInterstitial();
    }
}

void AdmobVantorAds_Multiple::CallAdmob_Vantor_RewardeVideo() {
    if (!canCallAds) return;
    sdk::ads::AdNetworks* n = networks();
    if (!isAdmobInitialized) InitializeAdmob();
    if (n && !n->vantor().isInitialized()) InitializeVantor();
    // Same choice as for interstitials: primary if a unit is ready, otherwise the second network.
    if (isAdmobRewardedVideoAvailable()) {
        CallAdmobRewardedVideo();
        RequestingAdmobRewarded();
    } else {
        CallVantorRewrdedVideo();
    }
}

void AdmobVantorAds_Multiple::CallVantor_Admob_RewardeVideo() {
    if (!canCallAds) return;
    sdk::ads::AdNetworks* n = networks();
    if (n && !n->vantor().isInitialized()) InitializeVantor();
    if (!isAdmobInitialized) InitializeAdmob();
    // Second network first here; the primary list is the fallback, and its unloaded units are
    // requested again afterwards.
    if (vantorAds.vantorRewardedLoaded) {
        CallVantorRewrdedVideo();
    } else {
        CallAdmobRewardedVideo();
        RequestingAdmobRewarded();
    }
}

// ---- rewards: no completed video changes the game ----

void AdmobVantorAds_Multiple::HandleRewardBasedVideoRewarded(const std::string&, float) {
    test("Reward added successfully of Revide player  ", true);
}

// The reward amount is ignored; the flag only selects which debug line is logged.
void AdmobVantorAds_Multiple::CallAdmob_Vantor_BothRewadCallBack(int, bool vantorRewarded) {
    test("both rewarded function is called, true");
    log::debug("{}", vantorRewarded ? "Vantor reward give here" : "Admob reward give here");
}

// ---- scenes ----

void AdmobVantorAds_Multiple::LoadScene(const std::string& sceneName) {
    // Without a scene loader service the call does nothing, as in the overload by index.
    if (SceneLoader* scenes = world().service<SceneLoader>()) scenes->load(sceneName);
}

void AdmobVantorAds_Multiple::LoadScene(int sceneIndex) {
    if (SceneLoader* scenes = world().service<SceneLoader>()) scenes->load(sceneIndex);
}

// ---- registration ----

void AdmobVantorAds_Multiple::reflect(TypeRegistry& r) {
    using C = AdmobVantorAds_Multiple;
    // The strings are the names under which members are registered, so renaming a member here
    // changes what a lookup by name finds. The two counters are exposed through getters only.
    // `LoadScene` spells out its signature because the bare member name would be ambiguous between
    // the overloads.
    r.component<C>("AdmobVantorAds_Multiple")
        .field("vantorInitOn", &C::vantorInitOn)
        .field("admobInitOn", &C::admobInitOn)
        .field("dontDestroyOnload", &C::dontDestroyOnload)
        .field("AcceptGDPR_CCPA_Vantor", &C::AcceptGDPR_CCPA_Vantor)
        .field("useToastTestMode", &C::useToastTestMode)
        .field("vantorAds", &C::vantorAds)
        .field("admobAds", &C::admobAds)
        .field("canCallAds", &C::canCallAds)
        .field("isAdmobInitialized", &C::isAdmobInitialized)
        .field("completeCalledOnetime", &C::completeCalledOnetime)
        .computed<int>("interstitialRequests", [](const C& c) { return c.interstitialRequests(); })
        .computed<int>("bannerHideRequests", [](const C& c) { return c.bannerHideRequests(); })
        .operation("CallAdmobBanner", &C::CallAdmobBanner)
        .operation("HideBannerAdAdmob", &C::HideBannerAdAdmob)
        .operation("DestroyBannerAdAdmob", &C::DestroyBannerAdAdmob)
        .operation("CallAdmob_Vantor_Interstitial", &C::CallAdmob_Vantor_Interstitial)
        .operation("CallVantor_Admob_Interstitial", &C::CallVantor_Admob_Interstitial)
        .operation("CallAdmob_Vantor_RewardeVideo", &C::CallAdmob_Vantor_RewardeVideo)
        .operation("CallVantor_Admob_RewardeVideo", &C::CallVantor_Admob_RewardeVideo)
        .operation("CallAdmobInterstitial", &C::CallAdmobInterstitial)
        .operation("CallAdmobRewardedVideo", &C::CallAdmobRewardedVideo)
        .operation("CallVantorInterstitial", &C::CallVantorInterstitial)
        .operation("CallVantorRewrdedVideo", &C::CallVantorRewrdedVideo)
        .operation("LoadVantorRewrdedVideo", &C::LoadVantorRewrdedVideo)
        .operation("AcceptGDPR", &C::AcceptGDPR)
        .operation("AcceptCCPA", &C::AcceptCCPA)
        .operation("HandleRewardBasedVideoRewarded", &C::HandleRewardBasedVideoRewarded)
        .operation("CallAdmob_Vantor_BothRewadCallBack", &C::CallAdmob_Vantor_BothRewadCallBack)
        .operation<void, const std::string&>("LoadScene", &C::LoadScene)
        .operation<void, int>("LoadScene", &C::LoadScene)
        .operation("IsInternetAvailabel", &C::IsInternetAvailabel)
        .operation("IsAdsAccepted", &C::IsAdsAccepted)
        .operation("InitializeAdmob", &C::InitializeAdmob)
        .operation("SubsCribeAllClasses", &C::SubsCribeAllClasses)
        .operation("InitVantorId", &C::InitVantorId)
        .operation("InitializeVantor", &C::InitializeVantor)
        .operation("CallLoadAdsVantor", &C::CallLoadAdsVantor)
        .operation("LoadVantorInterstitial", &C::LoadVantorInterstitial)
        .operation("RequestingBanner", &C::RequestingBanner)
        .operation("RequestingAdmobInterstitial", &C::RequestingAdmobInterstitial)
        .operation("RequestingAdmobRewarded", &C::RequestingAdmobRewarded)
        .operation("isAdmobInterstitialAvailable", &C::isAdmobInterstitialAvailable)
        .operation("isAdmobRewardedVideoAvailable", &C::isAdmobRewardedVideoAvailable);
}

}  // namespace furrow
