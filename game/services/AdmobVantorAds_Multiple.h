#pragma once
// The one component through which the game shows ads. It mediates between the primary network
// (tiered lists of banner, interstitial and rewarded units, tried in list order) and the second
// network (one interstitial and one rewarded placement): an interstitial comes from the primary
// network when one of its units is loaded, else from the second. It decides once, when created,
// whether this device may run ads (AdUtility), sends the privacy consent to the second network,
// and initialises each network at its scene-set moment.
//
// Callers reach it through `instance`, a weak handle: it reads as none once the manager's object
// is gone. With `dontDestroyOnload` its object outlives scene loads, and a second manager made by
// a later scene destroys itself and does nothing more.
//
// Sections: AdmobVantorAds_Multiple.cpp (moments, consent, the primary network's start-up,
// mediation), AdmobVantorVantor.cpp (the second network and its callbacks),
// AdmobVantorTiers.cpp (the set-up passes, check-and-show routines and banners of the tiers).
#include "engine/core/Component.h"
#include "game/services/AdRecords.h"
#include "game/services/AdsEnums.h"
#include "sdk/ads/VantorNetwork.h"

#include <string>

namespace furrow {

namespace sdk::ads {
class AdNetworks;
}

class AdmobVantorAds_Multiple : public Component,
                                public sdk::ads::VantorInitializationListener,
                                public sdk::ads::VantorLoadListener,
                                public sdk::ads::VantorShowListener {
public:
    static Ref<AdmobVantorAds_Multiple> instance;

    InitializeAdSOn vantorInitOn = InitializeAdSOn::Created;
    InitializeAdSOn admobInitOn = InitializeAdSOn::FirstFrame;
    bool dontDestroyOnload = false;
    bool AcceptGDPR_CCPA_Vantor = false;
    bool useToastTestMode = false;
    VantorAdsIds vantorAds;
    AdmobAdsIds_Multiple admobAds;
    bool canCallAds = false;
    bool isAdmobInitialized = false;
    bool completeCalledOnetime = false;

    static constexpr const char* adsAcceptKey = "AdsAccept";

    // ---- public calls ----
    void CallAdmobBanner();
    void HideBannerAdAdmob();
    void DestroyBannerAdAdmob();
    void CallAdmob_Vantor_Interstitial();
    void CallVantor_Admob_Interstitial();
    void CallAdmob_Vantor_RewardeVideo();
    void CallVantor_Admob_RewardeVideo();
    void CallAdmobInterstitial();
    void CallAdmobRewardedVideo();
    void CallVantorInterstitial();
    void CallVantorRewrdedVideo();
    void LoadVantorRewrdedVideo();
    void AcceptGDPR();
    void AcceptCCPA();
    void HandleRewardBasedVideoRewarded(const std::string& rewardType, float amount);
    void CallAdmob_Vantor_BothRewadCallBack(int reward, bool vantorRewarded);
    void LoadScene(const std::string& sceneName);
    void LoadScene(int sceneIndex);

    // ---- the second network's listener ----
    void OnInitializationComplete() override;
    void OnInitializationFailed(sdk::ads::VantorInitializationError error, const std::string& message) override;
    void OnVantorAdsAdLoaded(const std::string& placementId) override;
    void OnVantorAdsFailedToLoad(const std::string& placementId, sdk::ads::VantorLoadError error,
                                 const std::string& message) override;
    void OnVantorAdsShowFailure(const std::string& placementId, sdk::ads::VantorShowError error,
                                const std::string& message) override;
    void OnVantorAdsShowStart(const std::string& placementId) override;
    void OnVantorAdsShowClick(const std::string& placementId) override;
    void OnVantorAdsShowComplete(const std::string& placementId, sdk::ads::VantorShowCompletionState state) override;

    // ---- internal, public for the routines' tests ----
    bool IsInternetAvailabel() const;
    bool IsAdsAccepted() const;
    void InitializeAdmob();
    void SubsCribeAllClasses();
    void InitVantorId();
    void InitializeVantor();
    void CallLoadAdsVantor();
    void LoadVantorInterstitial();
    void RequestingBanner();
    void RequestingAdmobInterstitial();
    void RequestingAdmobRewarded();
    bool isAdmobInterstitialAvailable() const;
    bool isAdmobRewardedVideoAvailable() const;

    // A unit's banner has loaded (called by its subscription, after its handler).
    void bannerLoaded(int index);
    // How often the game asked for an interstitial (CallAdmob_Vantor_Interstitial) and to hide
    // the banners, shown or not: the console and the level-flow tests read them.
    int interstitialRequests() const { return interstitialRequests_; }
    int bannerHideRequests() const { return bannerHideRequests_; }
    // The banner unit kept on screen by the last banner call, -1 when none.
    int keptBanner() const { return keptBanner_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;

private:
    bool allowed() const { return canCallAds && IsInternetAvailabel(); }
    void test(const std::string& text, bool isLong = false) const;
    sdk::ads::AdNetworks* networks() const;
    void laterMoment(InitializeAdSOn moment);

    Routine SubsCribeAllClassesDelay();
    Routine LoadVantorAdsDelay();
    Routine SubscribeBannerDelay();
    Routine SubscribeAdmobInterstitialDelay();
    Routine SubscribeAdmobRewardedDelay();
    Routine CheckingBannerLoaded();
    Routine CheckingAdmobInterstitial();
    Routine CheckingAdmobRewarded();

    int keptBanner_ = -1;
    int interstitialRequests_ = 0, bannerHideRequests_ = 0;
    int bannerCheckAt_ = -1;     // the unit the banner check is at, -1 when it is not running
    bool bannerWanted_ = false;  // a banner call came after the last hide
    bool rewardSubscribed_ = false;
};

}  // namespace furrow
