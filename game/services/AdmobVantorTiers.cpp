// AdmobVantorAds_Multiple: the primary network's tiered units. Set-up passes give each unit that
// is not loaded a fresh network object; check-and-show routines walk a list from its first unit
// and show the first that is ready. Every wait counts real time, so a paused game (time scale 0)
// does not hold them.
#include "engine/log/Log.h"
#include "game/services/AdmobUnitSetUp.h"
#include "game/services/AdmobVantorAds_Multiple.h"

#include <fmt/format.h>

namespace furrow {

using namespace sdk::ads;

// ---- starting set-up passes: the flag is set before the pass starts, so a second request
// made at once, or while it runs, does nothing ----

void AdmobVantorAds_Multiple::RequestingBanner() {
    if (!allowed() || admobAds.isBannersStillInitilizing) return;
    startRoutine(SubscribeBannerDelay());
}

void AdmobVantorAds_Multiple::RequestingAdmobInterstitial() {
    if (!allowed() || admobAds.isInterstitiaStillInitilizing) return;
    startRoutine(SubscribeAdmobInterstitialDelay());
}

void AdmobVantorAds_Multiple::RequestingAdmobRewarded() {
    if (!allowed() || admobAds.isRewardedStillInitilizing) return;
    startRoutine(SubscribeAdmobRewardedDelay());
}

// ---- set-up passes ----

Routine AdmobVantorAds_Multiple::SubscribeBannerDelay() {
    admobAds.isBannersStillInitilizing = true;
    const float delay = admobAds.bannerAds.initDelay;
    co_await wait::realSeconds(delay);
    for (std::size_t i = 0; i < admobAds.bannerAds.bannerIds.size(); ++i) {
        Dec_AdmobBannerIds& unit = admobAds.bannerAds.bannerIds[i];
        const BannerCallBacksHandler& h = unit.bannerCallBacksHandler;
        // A unit whose view was destroyed needs a new one whatever its flags say.
        if (unit.bannerView && (h.isBannerLoaded || h.isBannerOpened)) {
            test(fmt::format("Banneris of price {} is already loaded ", adsPriceTypeName(unit.adPriceType)));
            continue;
        }
        if (AdNetworks* n = networks()) adunits::setUpBanner(*this, *n, i);
        co_await wait::realSeconds(delay);
    }
    admobAds.isBannersStillInitilizing = false;
}

Routine AdmobVantorAds_Multiple::SubscribeAdmobInterstitialDelay() {
    const auto networksNow = [this] { return networks(); };
    return adunits::setUpInterstitialsInTurn(*this, networksNow, [this](const Dec_AdmobInterstialIds& unit, std::size_t i) {
        test(fmt::format("interStitialAds of price {} is already loaded oniteration : {} ",
                         adsPriceTypeName(unit.adPriceType), i));
    });
}

Routine AdmobVantorAds_Multiple::SubscribeAdmobRewardedDelay() {
    const auto networksNow = [this] { return networks(); };
    return adunits::setUpRewardedInTurn(*this, rewardSubscribed_, networksNow, [this](const Dec_AdmobRewardedIds& unit, std::size_t) {
        test(fmt::format("Banneris of price {} is already loaded ", adsPriceTypeName(unit.adPriceType)));
    });
}

// ---- check and show ----

// Asks each unit in turn to load and keeps the first that does. A unit without a view yet (a call
// before the start-up set-up made them) is passed over.
Routine AdmobVantorAds_Multiple::CheckingBannerLoaded() {
    auto& units = admobAds.bannerAds.bannerIds;
    const float delay = admobAds.bannerAds.initDelay;
    bool iscalled = false;
    std::size_t last = 0;
    bool tested = false;
    const int previous = keptBanner_;
    keptBanner_ = -1;
    bannerWanted_ = true;
    for (std::size_t i = 0; i < units.size(); ++i) {
        bannerCheckAt_ = static_cast<int>(i);
        if (!units[i].bannerView) {
            test(fmt::format("{} / Banner has no view yet, checking next", i));
            continue;
        }
        last = i;
        tested = true;
        if (!units[i].bannerCallBacksHandler.isBannerLoaded) {
            units[i].bannerView->LoadAd(units[i].request ? *units[i].request : AdRequest{});
            iscalled = true;
        }
        co_await wait::realSeconds(delay + 1);
        if (i >= units.size() || !bannerWanted_) break;  // replaced list, or hidden meanwhile
        BannerCallBacksHandler& h = units[i].bannerCallBacksHandler;
        if (h.isBannerLoaded) {
            h.isBannerLoaded = false;
            keptBanner_ = static_cast<int>(i);
            if (previous >= 0 && previous != keptBanner_ && previous < static_cast<int>(units.size()) &&
                units[static_cast<std::size_t>(previous)].bannerView)
                units[static_cast<std::size_t>(previous)].bannerView->Hide();
            test(fmt::format("{}Banner Called as {} at :{}", i, boolText(iscalled), adsPriceTypeName(units[i].adPriceType)));
            break;
        }
        test(fmt::format("{} / Banner available checking next :{}", i, boolText(h.isBannerLoaded)));
    }
    bannerCheckAt_ = -1;
    if (keptBanner_ < 0) keptBanner_ = previous;
    if (tested && last < units.size())
        test(fmt::format("Banner load Call {} checking at {} resulted as :{}", boolText(iscalled), last,
                         boolText(units[last].bannerCallBacksHandler.isBannerOpened)));
}

// One banner on screen at a time, and none once hidden: a unit that loads when the check routine
// has moved past it, while another is kept, or after the banners were hidden, is hidden at once
// (a fresh banner shows itself, and nothing else would hide it).
void AdmobVantorAds_Multiple::bannerLoaded(int index) {
    auto& units = admobAds.bannerAds.bannerIds;
    const auto visibleAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(units.size()) && units[static_cast<std::size_t>(i)].bannerView &&
               units[static_cast<std::size_t>(i)].bannerView->visible();
    };
    bool late;
    if (!bannerWanted_) late = true;
    else if (bannerCheckAt_ >= 0) late = index < bannerCheckAt_ || visibleAt(keptBanner_);
    else if (keptBanner_ >= 0 && keptBanner_ != index) late = visibleAt(keptBanner_);
    else late = false;
    if (!late) {
        if (bannerCheckAt_ < 0) keptBanner_ = index;
        return;
    }
    Dec_AdmobBannerIds& unit = units[static_cast<std::size_t>(index)];
    unit.bannerView->Hide();
    unit.bannerCallBacksHandler.isBannerOpened = false;
    test(fmt::format("{} / Banner loaded late and hidden", index));
}

// The unloaded units are passed over at once: a wait here would let an interstitial asked for at
// a pause appear seconds later, in the middle of play.
Routine AdmobVantorAds_Multiple::CheckingAdmobInterstitial() {
    auto& units = admobAds.interStitialAds.interstitialIds;
    for (std::size_t i = 0; i < units.size(); ++i) {
        Dec_AdmobInterstialIds& unit = units[i];
        if (!unit.interstialCallBacksHandler.isInterstitialLoaded) {
            test(fmt::format("{}interStitialAds ad checking next :", i));
            continue;
        }
        if (unit.interstitial && unit.interstitial->IsLoaded()) {
            unit.interstitial->Show();
            unit.interstialCallBacksHandler.isInterstitialLoaded = false;
            test(fmt::format("{}interStitialAds displaying as :{}", i, adsPriceTypeName(unit.adPriceType)));
            RequestingAdmobInterstitial();
            break;
        }
    }
    RequestingAdmobInterstitial();
    co_return;
}

Routine AdmobVantorAds_Multiple::CheckingAdmobRewarded() {
    auto& units = admobAds.rewardedVideoAds.rewardedIds;
    for (std::size_t i = 0; i < units.size(); ++i) {
        Dec_AdmobRewardedIds& unit = units[i];
        if (!unit.rewardedCallBacksHandler.isRewardedAdLoaded) {
            test(fmt::format("{} Rewarded ad checking next :", i));
            continue;
        }
        if (unit.rewardBasedVideo && unit.rewardBasedVideo->IsLoaded()) {
            unit.rewardBasedVideo->Show();
            unit.rewardedCallBacksHandler.isRewardedAdLoaded = false;
            test(fmt::format("{} Rewarded loaded as :{}", i, adsPriceTypeName(unit.adPriceType)));
            RequestingAdmobRewarded();
            co_return;
        }
    }
}

bool AdmobVantorAds_Multiple::isAdmobInterstitialAvailable() const {
    for (const auto& unit : admobAds.interStitialAds.interstitialIds)
        if (unit.interstialCallBacksHandler.isInterstitialLoaded && unit.interstitial && unit.interstitial->IsLoaded())
            return true;
    return false;
}

bool AdmobVantorAds_Multiple::isAdmobRewardedVideoAvailable() const {
    for (const auto& unit : admobAds.rewardedVideoAds.rewardedIds)
        if (unit.rewardedCallBacksHandler.isRewardedAdLoaded && unit.rewardBasedVideo && unit.rewardBasedVideo->IsLoaded())
            return true;
    return false;
}

// ---- hiding and destroying banners ----

void AdmobVantorAds_Multiple::HideBannerAdAdmob() {
    ++bannerHideRequests_;
    auto& units = admobAds.bannerAds.bannerIds;
    for (std::size_t i = 0; i < units.size(); ++i) {
        Dec_AdmobBannerIds& unit = units[i];
        if (!unit.bannerView || !unit.bannerCallBacksHandler.isBannerOpened) continue;
        unit.bannerCallBacksHandler.isBannerOpened = false;
        unit.bannerView->Hide();
        test(fmt::format("Banner ad detroying at :{} / {}", i, adsPriceTypeName(unit.adPriceType)));
    }
    keptBanner_ = -1;
    bannerWanted_ = false;
}

// The destroyed view is let go, so the next set-up pass gives the unit a new one.
void AdmobVantorAds_Multiple::DestroyBannerAdAdmob() {
    auto& units = admobAds.bannerAds.bannerIds;
    for (std::size_t i = 0; i < units.size(); ++i) {
        Dec_AdmobBannerIds& unit = units[i];
        if (!unit.bannerView || !unit.bannerCallBacksHandler.isBannerOpened) continue;
        unit.bannerCallBacksHandler.isBannerOpened = false;
        unit.bannerCallBacksHandler.isBannerLoaded = false;
        unit.bannerView->Destroy();
        unit.bannerView.reset();
        if (keptBanner_ == static_cast<int>(i)) keptBanner_ = -1;
        test(fmt::format("Banner ad detroying at :{} / {}", i, adsPriceTypeName(unit.adPriceType)));
        return;
    }
}

}  // namespace furrow
