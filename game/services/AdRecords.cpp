/*
 * Registers the ad configuration records, from single units up to the sets that group them by
 * format. Unit records pair an id and a price type with a callback handler; the group records add
 * a delay and, at the top, initialisation flags. Settings and run-time state are registered side
 * by side, so a record read through the registry shows both. Nothing here loads or shows an ad.
 */
#include "game/services/AdRecords.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void VantorAdsIds::reflect(TypeRegistry& r) {
    using R = VantorAdsIds;
    // This network's loaded flags sit in the record itself; the unit records below have a handler
    // field for that.
    r.record<R>("VantorAdsIds")
        .field("vantorGameId", &R::vantorGameId)
        .field("vantorInterstitial_Id_Android", &R::vantorInterstitial_Id_Android)
        .field("vantorRewarded_Id_Android", &R::vantorRewarded_Id_Android)
        .field("useVantorAdsTestMode", &R::useVantorAdsTestMode)
        .field("_interstitialIdVantor", &R::_interstitialIdVantor)
        .field("_rewardedIdVantor", &R::_rewardedIdVantor)
        .field("vantorInterstialLoaded", &R::vantorInterstialLoaded)
        .field("vantorRewardedLoaded", &R::vantorRewardedLoaded)
        .field("isVantorAdsStillLoading", &R::isVantorAdsStillLoading);
}

// The network objects of a unit are run-time handles of the network and are not registered.
void Dec_AdmobBannerIds::reflect(TypeRegistry& r) {
    using R = Dec_AdmobBannerIds;
    // Of the three unit records only this one has adPosition, since a banner shares the screen and
    // needs a place on it.
    r.record<R>("Dec_AdmobBannerIds")
        .field("bannerId", &R::bannerId)
        .field("adPriceType", &R::adPriceType)
        .field("adPosition", &R::adPosition)
        .field("bannerCallBacksHandler", &R::bannerCallBacksHandler);
}

void Dec_AdmobInterstialIds::reflect(TypeRegistry& r) {
    using R = Dec_AdmobInterstialIds;
    // Whether the unit is loaded or open is found inside the handler field, not beside the id.
    r.record<R>("Dec_AdmobInterstialIds")
        .field("interstialId", &R::interstialId)
        .field("adPriceType", &R::adPriceType)
        .field("interstialCallBacksHandler", &R::interstialCallBacksHandler);
}

void Dec_AdmobRewardedIds::reflect(TypeRegistry& r) {
    using R = Dec_AdmobRewardedIds;
    // Same layout as the interstitial unit, with the handler for rewarded events.
    r.record<R>("Dec_AdmobRewardedIds")
        .field("rewardedId", &R::rewardedId)
        .field("adPriceType", &R::adPriceType)
        .field("rewardedCallBacksHandler", &R::rewardedCallBacksHandler);
}

void AdmobBannerIds::reflect(TypeRegistry& r) {
    // The delay belongs to the whole group, not to a single unit. Each format has its own, so they
    // can be set apart from one another.
    r.record<AdmobBannerIds>("AdmobBannerIds")
        .field("bannerIds", &AdmobBannerIds::bannerIds)
        .field("initDelay", &AdmobBannerIds::initDelay);
}

void AdmobInterstialIds::reflect(TypeRegistry& r) {
    // Spelled interstitialIds here, but interstialId in the unit record; the registered names
    // follow the members exactly, so a lookup must use the same spelling.
    r.record<AdmobInterstialIds>("AdmobInterstialIds")
        .field("interstitialIds", &AdmobInterstialIds::interstitialIds)
        .field("initDelay", &AdmobInterstialIds::initDelay);
}

void AdmobRewardedIds::reflect(TypeRegistry& r) {
    // The third group of the same shape; a field meant for every format has to be added to all
    // three groups.
    r.record<AdmobRewardedIds>("AdmobRewardedIds")
        .field("rewardedIds", &AdmobRewardedIds::rewardedIds)
        .field("initDelay", &AdmobRewardedIds::initDelay);
}

void AdmobAdsIds_Multiple::reflect(TypeRegistry& r) {
    using R = AdmobAdsIds_Multiple;
    // One flag tells that the network is initialised, and three more tell which format is still
    // being set up, so one format can finish while another is still busy.
    r.record<R>("AdmobAdsIds_Multiple")
        .field("bannerAds", &R::bannerAds)
        .field("interStitialAds", &R::interStitialAds)
        .field("rewardedVideoAds", &R::rewardedVideoAds)
        .field("isAdmobInitialized", &R::isAdmobInitialized)
        .field("isBannersStillInitilizing", &R::isBannersStillInitilizing)
        .field("isInterstitiaStillInitilizing", &R::isInterstitiaStillInitilizing)
        .field("isRewardedStillInitilizing", &R::isRewardedStillInitilizing);
}

void AdmobAdsIds::reflect(TypeRegistry& r) {
    using R = AdmobAdsIds;
    // The form with one id per format: the ids are direct fields with no unit records or handlers,
    // and a single flag covers initialisation in progress.
    r.record<R>("AdmobAdsIds")
        .field("Admob_Banner_Id", &R::Admob_Banner_Id)
        .field("Admob_InterStitial_Id", &R::Admob_InterStitial_Id)
        .field("Admob_RewardedVideo_Id", &R::Admob_RewardedVideo_Id)
        .field("admobIsInitilized", &R::admobIsInitilized)
        .field("isAdmobStillInitilizing", &R::isAdmobStillInitilizing);
}

}  // namespace furrow
