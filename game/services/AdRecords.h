#pragma once
// The ad configuration the scenes fill in: the second network's ids, and the primary network's
// three lists of ad units (in the order they are tried) with their delays. Each unit record owns
// its handler and, at run time, the network object that serves it (not stored in scenes).
#include "game/services/AdHandlers.h"
#include "game/services/AdsEnums.h"
#include "sdk/ads/PrimaryNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

struct VantorAdsIds {
    std::string vantorGameId;
    std::string vantorInterstitial_Id_Android;
    std::string vantorRewarded_Id_Android;
    bool useVantorAdsTestMode = false;
    std::string _interstitialIdVantor;  // working ids, copied from the Android ids
    std::string _rewardedIdVantor;
    bool vantorInterstialLoaded = false;
    bool vantorRewardedLoaded = false;
    bool isVantorAdsStillLoading = false;

    static void reflect(TypeRegistry& registry);
};

struct Dec_AdmobBannerIds {
    std::string bannerId;
    AdsPriceType adPriceType = AdsPriceType::None;
    sdk::ads::AdPosition adPosition = sdk::ads::AdPosition::Top;
    BannerCallBacksHandler bannerCallBacksHandler;
    std::shared_ptr<sdk::ads::BannerView> bannerView;  // run time
    std::shared_ptr<sdk::ads::AdRequest> request;      // run time

    static void reflect(TypeRegistry& registry);
};

struct Dec_AdmobInterstialIds {
    std::string interstialId;
    AdsPriceType adPriceType = AdsPriceType::None;
    std::shared_ptr<sdk::ads::InterstitialAd> interstitial;  // run time
    InterstialCallBacksHandler interstialCallBacksHandler;

    static void reflect(TypeRegistry& registry);
};

struct Dec_AdmobRewardedIds {
    std::string rewardedId;
    AdsPriceType adPriceType = AdsPriceType::None;
    std::shared_ptr<sdk::ads::RewardBasedVideoAd> rewardBasedVideo;  // run time: the shared object
    RewardedCallBacksHandler rewardedCallBacksHandler;
    bool subscribed = false;  // run time: its handler listens to the shared object (once)

    static void reflect(TypeRegistry& registry);
};

struct AdmobBannerIds {
    std::vector<Dec_AdmobBannerIds> bannerIds;
    float initDelay = 0;
    static void reflect(TypeRegistry& registry);
};

struct AdmobInterstialIds {
    std::vector<Dec_AdmobInterstialIds> interstitialIds;
    float initDelay = 0;
    static void reflect(TypeRegistry& registry);
};

struct AdmobRewardedIds {
    std::vector<Dec_AdmobRewardedIds> rewardedIds;
    float initDelay = 0;
    static void reflect(TypeRegistry& registry);
};

struct AdmobAdsIds_Multiple {
    AdmobBannerIds bannerAds;
    AdmobInterstialIds interStitialAds;
    AdmobRewardedIds rewardedVideoAds;
    bool isAdmobInitialized = false;
    bool isBannersStillInitilizing = false;
    bool isInterstitiaStillInitilizing = false;
    bool isRewardedStillInitilizing = false;

    static void reflect(TypeRegistry& registry);
};

// One unit of each kind; no component holds one.
struct AdmobAdsIds {
    std::string Admob_Banner_Id;
    std::string Admob_InterStitial_Id;
    std::string Admob_RewardedVideo_Id;
    bool admobIsInitilized = false;
    bool isAdmobStillInitilizing = false;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
