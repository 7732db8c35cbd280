#pragma once
// A simpler ad manager for scenes that use the primary network alone: the same tiered unit lists
// and handlers as AdmobVantorAds_Multiple, without the second network, consent, device check or
// mediation. Its check-and-show routines write their messages to the log. Scene buttons call it.
#include "engine/core/Component.h"
#include "game/services/AdRecords.h"
#include "game/services/AdsEnums.h"

#include <string>

namespace furrow {

namespace sdk::ads {
class AdNetworks;
}

class AdmobAdsMultiple : public Component {
public:
    InitializeAdSOn admobInitizeAt = InitializeAdSOn::FirstFrame;
    bool dontDestroyOnload = false;
    static Ref<AdmobAdsMultiple> instance;
    AdmobAdsIds_Multiple admobAds;
    bool useToastTestMode = false;

    void LoadBannerAdAdmob();
    void HideBannerAdAdmob();
    void DestroyBannerAdAdmob();
    void CallAdmobInterstitial();
    void CallAdmobRewardedVideo();
    void HandleRewardBasedVideoRewarded(const std::string& rewardType, float amount);
    void LoadScene(const std::string& sceneName);
    void LoadScene(int sceneIndex);

    void InitializeAdmob();
    void SubsCribeAllClasses();
    void RequestingBanner();
    void RequestingAdmobInterstitial();
    void RequestingAdmobRewarded();
    bool IsInternetAvailabel() const;
    sdk::ads::AdRequest BUlidAdsRequest() const { return {}; }
    bool IsAndroidIdsareNull() const { return true; }

    void bannerLoaded(int) {}

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFirstFrame() override;

private:
    void test(const std::string& text, bool isLong = false) const;
    sdk::ads::AdNetworks* networks() const;
    void startMoment(InitializeAdSOn moment);

    Routine SubsCribeAllClassesDelay();
    Routine SubscribeBannerDelay();
    Routine SubscribeAdmobInterstitialDelay();
    Routine SubscribeAdmobRewardedDelay();
    Routine CheckingBannerLoaded();
    Routine CheckingAdmobInterstitial();
    Routine CheckingAdmobRewarded();

    bool rewardSubscribed_ = false;
};

}  // namespace furrow
