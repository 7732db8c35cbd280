// AdmobVantorAds_Multiple: the second network, its loads, shows and callbacks.
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "sdk/ads/AdNetworks.h"

namespace furrow {

using namespace sdk::ads;

// Copies the Android ids into the two working ids. Load, show and the callback matching all read
// the working ids, so this must run before any of them.
void AdmobVantorAds_Multiple::InitVantorId() {
    vantorAds._interstitialIdVantor = vantorAds.vantorInterstitial_Id_Android;
    vantorAds._rewardedIdVantor = vantorAds.vantorRewarded_Id_Android;
}

// Each early return leaves the network unstarted: not allowed, no AdNetworks service, or an
// unsupported platform.
void AdmobVantorAds_Multiple::InitializeVantor() {
    if (!allowed()) return;
    AdNetworks* n = networks();
    if (!n) return;
    if (!n->vantor().isSupported()) {
        test("Vantor Ads is not supported on the current runtime platform.", true);
        return;
    }
    // Comes before the isInitialized() test, so the working ids are filled even when the network
    // was started earlier and the method returns just below.
    InitVantorId();
    if (n->vantor().isInitialized()) {
        test("Vantor Ads is already initialized.");
        return;
    }
    // `this` is passed as the listener; the results come back through OnInitializationComplete and
    // OnInitializationFailed.
    n->vantor().Initialize(vantorAds.vantorGameId, vantorAds.useVantorAdsTestMode, this);
    CallLoadAdsVantor();
    test("Vantor Ads : " + vantorAds.vantorGameId + " initializing ...");
}

// Requests whichever of the two ads is not ready. Active objects spread the requests over time in
// LoadVantorAdsDelay; the ready flags are tested inside the two load methods, so calling this
// again with both ads ready requests nothing.
void AdmobVantorAds_Multiple::CallLoadAdsVantor() {
    if (!allowed()) return;
    if (object().activeInHierarchy()) {
        startRoutine(LoadVantorAdsDelay());
        return;
    }
    // A routine cannot run on an inactive object: everything at once.
    vantorAds.isVantorAdsStillLoading = true;
    LoadVantorInterstitial();
    LoadVantorRewrdedVideo();
    vantorAds.isVantorAdsStillLoading = false;
}

// Asks for the interstitial about one second after the start and for the rewarded ad about two
// seconds after it. isVantorAdsStillLoading covers this span of requests only; an ad's arrival is
// reported later by OnVantorAdsAdLoaded.
Routine AdmobVantorAds_Multiple::LoadVantorAdsDelay() {
    vantorAds.isVantorAdsStillLoading = true;
    co_await wait::realSeconds(1);
    LoadVantorInterstitial();
    co_await wait::realSeconds(1);
    LoadVantorRewrdedVideo();
    vantorAds.isVantorAdsStillLoading = false;
}

void AdmobVantorAds_Multiple::LoadVantorInterstitial() {
    // An ad that is ready and not yet shown is kept; the flag must be false before a new one is
    // requested.
    if (!allowed() || vantorAds.vantorInterstialLoaded) return;
    if (AdNetworks* n = networks()) n->vantor().Load(vantorAds._interstitialIdVantor, this);
    test("Loading Ad: " + vantorAds._interstitialIdVantor);
}

// Works as LoadVantorInterstitial does, with the rewarded id and flag.
void AdmobVantorAds_Multiple::LoadVantorRewrdedVideo() {
    if (!allowed() || vantorAds.vantorRewardedLoaded) return;
    if (AdNetworks* n = networks()) n->vantor().Load(vantorAds._rewardedIdVantor, this);
    test("Loading Ad: " + vantorAds._rewardedIdVantor);
}

// Shows the interstitial if one is ready, then requests the next. With none ready, nothing is
// shown and the call serves only as a new load attempt.
void AdmobVantorAds_Multiple::CallVantorInterstitial() {
    if (!allowed()) return;
    if (vantorAds.vantorInterstialLoaded) {
        test("Interstitial ad function is called");
        // Cleared before CallLoadAdsVantor below: with the flag still true, LoadVantorInterstitial
        // would return early and no replacement would be requested.
        vantorAds.vantorInterstialLoaded = false;
        if (AdNetworks* n = networks()) n->vantor().Show(vantorAds._interstitialIdVantor, this);
    }
    CallLoadAdsVantor();
}

// Same sequence as CallVantorInterstitial. The reward is not decided here but in
// OnVantorAdsShowComplete.
void AdmobVantorAds_Multiple::CallVantorRewrdedVideo() {
    if (!allowed()) return;
    if (vantorAds.vantorRewardedLoaded) {
        test(" vantor RewardedVideo ad function is called");
        // One loaded ad serves one show, and the false flag lets the following load pass ask for
        // another.
        vantorAds.vantorRewardedLoaded = false;
        if (AdNetworks* n = networks()) n->vantor().Show(vantorAds._rewardedIdVantor, this);
    }
    CallLoadAdsVantor();
}

// ---- callbacks (on the main thread) ----
// Placement ids are matched by equality: a blank working id matches nothing.

namespace {
bool matches(const std::string& reported, const std::string& working) { return !working.empty() && reported == working; }
}  // namespace

void AdmobVantorAds_Multiple::OnInitializationComplete() { test("Vantor Ads initialization complete"); }

void AdmobVantorAds_Multiple::OnInitializationFailed(VantorInitializationError error, const std::string& message) {
    test("Vantor Ads " + vantorAds.vantorGameId + " Initialization Failed : " + errorName(error) + " - " + message + " ");
}

// Sets the ready flag that the show methods test. The two ids are checked independently, so one
// placement id used for both kinds would mark both ready.
void AdmobVantorAds_Multiple::OnVantorAdsAdLoaded(const std::string& placementId) {
    if (matches(placementId, vantorAds._rewardedIdVantor)) {
        vantorAds.vantorRewardedLoaded = true;
        test(std::string("vantorRewardedLoaded : ") + boolText(vantorAds.vantorRewardedLoaded) + " With Id :" +
             vantorAds._rewardedIdVantor);
    }
    if (matches(placementId, vantorAds._interstitialIdVantor)) {
        vantorAds.vantorInterstialLoaded = true;
        test(std::string("vantorInterstialLoaded : ") + boolText(vantorAds.vantorInterstialLoaded) + " With Id :" +
             vantorAds._interstitialIdVantor);
    }
}

// Leaves the matching ad marked as not ready and starts no retry; the next load pass finds the
// flag false and asks again.
void AdmobVantorAds_Multiple::OnVantorAdsFailedToLoad(const std::string& placementId, VantorLoadError error,
                                                     const std::string& message) {
    if (matches(placementId, vantorAds._rewardedIdVantor)) {
        vantorAds.vantorRewardedLoaded = false;
        test("Vantor Ads Rewarded failed");
    }
    if (matches(placementId, vantorAds._interstitialIdVantor)) {
        vantorAds.vantorInterstialLoaded = false;
        test("Vantor Ads Interstitial failed");
    }
    test("Error loading Ad Unit: " + placementId + " - " + errorName(error) + " - " + message);
}

// Reports only. The ready flag was already cleared before Show, so there is nothing to undo here.
void AdmobVantorAds_Multiple::OnVantorAdsShowFailure(const std::string& placementId, VantorShowError error,
                                                    const std::string& message) {
    test("Error showing Ad Unit " + placementId + ": " + errorName(error) + " - " + message);
}

void AdmobVantorAds_Multiple::OnVantorAdsShowStart(const std::string& placementId) {
    // Rearms the latch, so that the completion of this show is handled.
    completeCalledOnetime = false;
    test(placementId + " ad showstart");
}

void AdmobVantorAds_Multiple::OnVantorAdsShowClick(const std::string& placementId) {
    test(placementId + " ad show clicked");
}

void AdmobVantorAds_Multiple::OnVantorAdsShowComplete(const std::string& placementId, VantorShowCompletionState state) {
    log::debug("returning here complete");
    // Lets one completion through per show start; a repeated callback stops here and cannot reach
    // the reward branch twice.
    if (completeCalledOnetime) {
        log::debug("returning here complete");
        return;
    }
    completeCalledOnetime = true;
    // Tested after the latch is set, so a show that ended in another state also uses up its one
    // completion.
    if (state != VantorShowCompletionState::Completed) return;
    if (matches(placementId, vantorAds._rewardedIdVantor))
        test("Vantor Ads Rewarded Ad Completed , Grant reward here");
    else if (matches(placementId, vantorAds._interstitialIdVantor))
        test("Vantor Ads Interstitial Ad Completed in reward");
}

}  // namespace furrow
