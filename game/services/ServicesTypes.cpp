/*
 * Registers the types of the services folder in one fixed sequence: enumerations, callback
 * handlers, id records, helper objects, ad managers and finally the consent and rating components.
 * The sequence matters, since a type has to be known before another one that holds it.
 */
#include "game/services/ServicesTypes.h"

#include "game/services/AdHandlers.h"
#include "game/services/AdRecords.h"
#include "game/services/AdUtility.h"
#include "game/services/AdmobAdsMultiple.h"
#include "game/services/AdmobNativeAds.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "game/services/AdsEnums.h"
#include "game/services/AndroidVibrate.h"
#include "game/services/ConsentScript.h"
#include "game/services/NativeAdsManager.h"
#include "game/services/RateUsHelper.h"
#include "game/services/ToastHelper.h"

namespace furrow {

// A record comes before the records and components that hold it.
void registerServicesTypes(TypeRegistry& r) {
    // First, so that the enumerations are known to whatever uses them below.
    reflectAdsEnums(r);
    BannerCallBacksHandler::reflect(r);
    InterstialCallBacksHandler::reflect(r);
    RewardedCallBacksHandler::reflect(r);
    Dec_AdmobBannerIds::reflect(r);
    Dec_AdmobInterstialIds::reflect(r);
    Dec_AdmobRewardedIds::reflect(r);
    AdmobBannerIds::reflect(r);
    AdmobInterstialIds::reflect(r);
    AdmobRewardedIds::reflect(r);
    // Follows the banner, interstitial and rewarded records; keep the group in this order.
    AdmobAdsIds_Multiple::reflect(r);
    AdmobAdsIds::reflect(r);
    VantorAdsIds::reflect(r);

    AdUtility::reflect(r);
    ToastHelper::reflect(r);
    AndroidVibrate::reflect(r);

    // The managers come after the handlers and records above.
    AdmobVantorAds_Multiple::reflect(r);
    AdmobAdsMultiple::reflect(r);
    AdmobNativeAds::reflect(r);
    NativeAdsManager::reflect(r);

    // registerServiceTypes registers these same three components.
    ConsentScript::reflect(r);
    Consent_LogoScreen::reflect(r);
    RateUsHelper::reflect(r);
}

}  // namespace furrow
