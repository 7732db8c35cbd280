#pragma once
// Giving one ad unit of the primary network a fresh network object with its handler subscribed,
// shared by the two ad managers (AdmobVantorAds_Multiple, AdmobAdsMultiple). Events reach the
// handler through the manager's weak handle and the unit's index, and only while the event's
// object is still the unit's own: a manager destroyed or a view replaced meanwhile hears nothing.
//
// A manager M has the field `admobAds` and the hooks `bannerLoaded(int index)` and
// `HandleRewardBasedVideoRewarded(std::string type, float amount)`.
#include "engine/base/Ref.h"
#include "engine/core/Routine.h"
#include "game/services/AdRecords.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/ads/PrimaryNetwork.h"

#include <memory>

namespace furrow::adunits {

template <class M>
Dec_AdmobBannerIds* bannerUnit(const Ref<M>& manager, std::size_t i, const std::weak_ptr<sdk::ads::BannerView>& view) {
    M* m = manager.get();
    if (!m || i >= m->admobAds.bannerAds.bannerIds.size()) return nullptr;
    Dec_AdmobBannerIds& unit = m->admobAds.bannerAds.bannerIds[i];
    return unit.bannerView && unit.bannerView == view.lock() ? &unit : nullptr;
}

// A new banner view (trimmed id, standard size, the unit's position) and an empty request. The
// view is not loaded here.
template <class M>
void setUpBanner(M& manager, sdk::ads::AdNetworks& networks, std::size_t i) {
    using namespace sdk::ads;
    Dec_AdmobBannerIds& unit = manager.admobAds.bannerAds.bannerIds[i];
    unit.bannerView = BannerView::create(networks, unit.bannerId, AdSize::Banner(), unit.adPosition);
    unit.request = std::make_shared<AdRequest>();
    const Ref<M> self(&manager);
    const std::weak_ptr<BannerView> view = unit.bannerView;
    BannerView& v = *unit.bannerView;
    v.OnAdLoaded.subscribe([self, i, view] {
        if (auto* u = bannerUnit(self, i, view)) {
            u->bannerCallBacksHandler.HandleOnAdLoaded();
            self->bannerLoaded(static_cast<int>(i));
        }
    });
    v.OnAdFailedToLoad.subscribe([self, i, view](const AdError& e) {
        if (auto* u = bannerUnit(self, i, view)) u->bannerCallBacksHandler.HandleOnAdFailedToLoad(e.Message);
    });
    v.OnAdOpening.subscribe([self, i, view] {
        if (auto* u = bannerUnit(self, i, view)) u->bannerCallBacksHandler.HandleOnAdOpened();
    });
    v.OnAdClosed.subscribe([self, i, view] {
        if (auto* u = bannerUnit(self, i, view)) u->bannerCallBacksHandler.HandleOnAdClosed();
    });
    v.OnAdLeavingApplication.subscribe([self, i, view] {
        if (auto* u = bannerUnit(self, i, view)) u->bannerCallBacksHandler.HandleOnAdLeavingApplication();
    });
}

template <class M>
Dec_AdmobInterstialIds* interstitialUnit(const Ref<M>& manager, std::size_t i,
                                         const std::weak_ptr<sdk::ads::InterstitialAd>& ad) {
    M* m = manager.get();
    if (!m || i >= m->admobAds.interStitialAds.interstitialIds.size()) return nullptr;
    Dec_AdmobInterstialIds& unit = m->admobAds.interStitialAds.interstitialIds[i];
    return unit.interstitial && unit.interstitial == ad.lock() ? &unit : nullptr;
}

// A new interstitial (replacing the earlier one, which is let go), subscribed and loading.
template <class M>
void setUpInterstitial(M& manager, sdk::ads::AdNetworks& networks, std::size_t i) {
    using namespace sdk::ads;
    Dec_AdmobInterstialIds& unit = manager.admobAds.interStitialAds.interstitialIds[i];
    if (unit.interstitial) unit.interstitial->Destroy();
    unit.interstitial = InterstitialAd::create(networks, unit.interstialId);
    const Ref<M> self(&manager);
    const std::weak_ptr<InterstitialAd> ad = unit.interstitial;
    InterstitialAd& a = *unit.interstitial;
    a.OnAdLoaded.subscribe([self, i, ad] {
        if (auto* u = interstitialUnit(self, i, ad)) u->interstialCallBacksHandler.HandleOnInterstitialLoaded();
    });
    a.OnAdFailedToLoad.subscribe([self, i, ad](const AdError& e) {
        if (auto* u = interstitialUnit(self, i, ad)) u->interstialCallBacksHandler.HandleOnInterstitialFailedToLoad(e.Message);
    });
    a.OnAdOpening.subscribe([self, i, ad] {
        if (auto* u = interstitialUnit(self, i, ad)) u->interstialCallBacksHandler.HandleOnInterstitialOpened();
    });
    a.OnAdClosed.subscribe([self, i, ad] {
        if (auto* u = interstitialUnit(self, i, ad)) u->interstialCallBacksHandler.HandleOnInterstitialClosed();
    });
    a.OnAdLeavingApplication.subscribe([self, i, ad] {
        if (auto* u = interstitialUnit(self, i, ad)) u->interstialCallBacksHandler.HandleOnInterstitialLeftApplication();
    });
    a.LoadAd(AdRequest{});
}

template <class M>
RewardedCallBacksHandler* rewardedHandler(const Ref<M>& manager, std::size_t i) {
    M* m = manager.get();
    if (!m || i >= m->admobAds.rewardedVideoAds.rewardedIds.size()) return nullptr;
    return &m->admobAds.rewardedVideoAds.rewardedIds[i].rewardedCallBacksHandler;
}

// The shared rewarded-video object, asked to load for this unit. Its handler is subscribed to
// the shared object once per unit, and the manager's reward handler once per manager
// (`rewardSubscribed`), so each event reaches each handler once.
template <class M>
void setUpRewarded(M& manager, sdk::ads::AdNetworks& networks, std::size_t i, bool& rewardSubscribed) {
    using namespace sdk::ads;
    Dec_AdmobRewardedIds& unit = manager.admobAds.rewardedVideoAds.rewardedIds[i];
    unit.rewardBasedVideo = RewardBasedVideoAd::Instance(networks);
    RewardBasedVideoAd& shared = *unit.rewardBasedVideo;
    const Ref<M> self(&manager);
    if (!unit.subscribed) {
        unit.subscribed = true;
        shared.OnAdLoaded.subscribe([self, i] {
            if (auto* h = rewardedHandler(self, i)) h->HandleRewardBasedVideoLoaded();
        });
        shared.OnAdFailedToLoad.subscribe([self, i](const AdError& e) {
            if (auto* h = rewardedHandler(self, i)) h->HandleRewardBasedVideoFailedToLoad(e.Message);
        });
        shared.OnAdOpening.subscribe([self, i] {
            if (auto* h = rewardedHandler(self, i)) h->HandleRewardBasedVideoOpened();
        });
        shared.OnAdStarted.subscribe([self, i] {
            if (auto* h = rewardedHandler(self, i)) h->HandleRewardBasedVideoStarted();
        });
        shared.OnAdClosed.subscribe([self, i] {
            if (auto* h = rewardedHandler(self, i)) h->HandleRewardBasedVideoClosed();
        });
        shared.OnAdLeavingApplication.subscribe([self, i] {
            if (auto* h = rewardedHandler(self, i)) h->HandleRewardBasedVideoLeftApplication();
        });
    }
    if (!rewardSubscribed) {
        rewardSubscribed = true;
        shared.OnAdRewarded.subscribe([self](const Reward& reward) {
            if (M* m = self.get()) m->HandleRewardBasedVideoRewarded(reward.Type, static_cast<float>(reward.Amount));
        });
    }
    shared.LoadAd(AdRequest{}, unit.rewardedId);
}

// The start-up passes of both managers: each unit set up in turn, initDelay real seconds apart,
// passing over one already loaded (`skipped(unit, index)` says so in the manager's own words).
// `networks()` is asked at each unit; the routine runs as the manager's own.
template <class M, class Networks, class Skipped>
Routine setUpInterstitialsInTurn(M& manager, Networks networks, Skipped skipped) {
    auto& ads = manager.admobAds;
    ads.isInterstitiaStillInitilizing = true;
    const float delay = ads.interStitialAds.initDelay;
    co_await wait::realSeconds(delay);
    for (std::size_t i = 0; i < ads.interStitialAds.interstitialIds.size(); ++i) {
        Dec_AdmobInterstialIds& unit = ads.interStitialAds.interstitialIds[i];
        if (unit.interstialCallBacksHandler.isInterstitialLoaded) {
            skipped(unit, i);
            continue;
        }
        if (sdk::ads::AdNetworks* n = networks()) setUpInterstitial(manager, *n, i);
        co_await wait::realSeconds(delay);
    }
    ads.isInterstitiaStillInitilizing = false;
}

template <class M, class Networks, class Skipped>
Routine setUpRewardedInTurn(M& manager, bool& rewardSubscribed, Networks networks, Skipped skipped) {
    auto& ads = manager.admobAds;
    ads.isRewardedStillInitilizing = true;
    const float delay = ads.rewardedVideoAds.initDelay;
    co_await wait::realSeconds(delay);
    for (std::size_t i = 0; i < ads.rewardedVideoAds.rewardedIds.size(); ++i) {
        Dec_AdmobRewardedIds& unit = ads.rewardedVideoAds.rewardedIds[i];
        if (unit.rewardedCallBacksHandler.isRewardedAdLoaded) {
            skipped(unit, i);
            continue;
        }
        if (sdk::ads::AdNetworks* n = networks()) setUpRewarded(manager, *n, i, rewardSubscribed);
        co_await wait::realSeconds(delay);
    }
    ads.isRewardedStillInitilizing = false;
}

}  // namespace furrow::adunits
