/*
 * Records ad events as plain flags, one handler type per ad format, and optionally announces each
 * event in a toast. A load event sets the loaded flag and a failed load clears it; opening and
 * closing move a separate flag, except that a banner counts as opened once it loads. The handlers
 * only write: they start no load and call nobody back, so whoever needs the outcome has to read
 * the flags. Events that change no flag exist for the toast alone.
 */
#include "game/services/AdHandlers.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/services/ToastHelper.h"

namespace furrow {

namespace {
// Callers build the text before the flag is checked, so with test mode off only the toast is
// skipped.
void test(bool on, const std::string& text, bool isLong = false) {
    if (on) ToastHelper::ShowToast(text, isLong);
}
}  // namespace

// Each flag changes before its message is formed, so "loaded" messages end in True.

void BannerCallBacksHandler::HandleOnAdLoaded() {
    isBannerLoaded = true;
    // Set here because HandleOnAdOpened does not set it: a loaded banner counts as open until
    // HandleOnAdClosed.
    isBannerOpened = true;
    // One operand must be a std::string, as two C strings cannot be joined with +. The result
    // reads "Banner Loaded as CallBack :True".
    test(useToastTestMode, std::string("Banner Loaded as CallBack :") + boolText(isBannerLoaded));
}
void BannerCallBacksHandler::HandleOnAdFailedToLoad(const std::string& message) {
    // isBannerOpened stays as it was, so a failed load after a successful one leaves a banner that
    // is not loaded but still counts as opened.
    isBannerLoaded = false;
    test(useToastTestMode, std::string(boolText(isBannerLoaded)) + " : Banner Failed with message: " + message);
}
// Reports the flag without changing it, so it shows False if no load came first or the banner has
// since closed.
void BannerCallBacksHandler::HandleOnAdOpened() {
    test(useToastTestMode, std::string("Banner opend :") + boolText(isBannerOpened));
}
void BannerCallBacksHandler::HandleOnAdClosed() {
    // isBannerLoaded stays true; among these handlers only a failed load clears it.
    isBannerOpened = false;
    test(useToastTestMode, std::string("Banner closed  :") + boolText(isBannerOpened));
}
void BannerCallBacksHandler::HandleOnAdLeavingApplication() { test(useToastTestMode, "Banner Application Leaving"); }

void BannerCallBacksHandler::reflect(TypeRegistry& r) {
    using H = BannerCallBacksHandler;
    // Registered as a record, not a component: the handler is plain data held inside a unit's
    // record. The handlers are registered as operations beside the flags.
    r.record<H>("BannerCallBacksHandler")
        .field("useToastTestMode", &H::useToastTestMode)
        .field("isBannerLoaded", &H::isBannerLoaded)
        .field("isBannerOpened", &H::isBannerOpened)
        .operation("HandleOnAdLoaded", &H::HandleOnAdLoaded)
        .operation("HandleOnAdFailedToLoad", &H::HandleOnAdFailedToLoad)
        .operation("HandleOnAdOpened", &H::HandleOnAdOpened)
        .operation("HandleOnAdClosed", &H::HandleOnAdClosed)
        .operation("HandleOnAdLeavingApplication", &H::HandleOnAdLeavingApplication);
}

void InterstialCallBacksHandler::HandleOnInterstitialLoaded() {
    // Says nothing about showing: isInterstitialOpened waits for its own event, unlike the
    // banner's flag.
    isInterstitialLoaded = true;
    test(useToastTestMode, std::string("HandleInterstitialLoaded event received as :") + boolText(isInterstitialLoaded));
}
void InterstialCallBacksHandler::HandleOnInterstitialFailedToLoad(const std::string& message) {
    isInterstitialLoaded = false;
    // The flag leads the text here, so the toast begins with "False" and ends with the network's
    // message.
    test(useToastTestMode, std::string(boolText(isInterstitialLoaded)) +
                               ": HandleInterstitialFailedToLoad event received with message: " + message);
}
void InterstialCallBacksHandler::HandleOnInterstitialOpened() {
    // The loaded flag stays true while the ad is open and after it closes, so loaded alone does
    // not tell a fresh ad from one already shown.
    isInterstitialOpened = true;
    test(useToastTestMode, "HandleInterstitialOpened event received");
}
void InterstialCallBacksHandler::HandleOnInterstitialClosed() {
    isInterstitialOpened = false;
    // The one toast that asks for the long form; the others use the default, false.
    test(useToastTestMode, "HandleOnInterstitialClosed is called from call back ", true);
}
// Changes no flag: isInterstitialOpened stays true until the close event arrives.
void InterstialCallBacksHandler::HandleOnInterstitialLeftApplication() {
    test(useToastTestMode, "HandleInterstitialLeftApplication event received");
}

void InterstialCallBacksHandler::reflect(TypeRegistry& r) {
    using H = InterstialCallBacksHandler;
    r.record<H>("InterstialCallBacksHandler")
        .field("useToastTestMode", &H::useToastTestMode)
        .field("isInterstitialLoaded", &H::isInterstitialLoaded)
        .field("isInterstitialOpened", &H::isInterstitialOpened)
        .operation("HandleOnInterstitialLoaded", &H::HandleOnInterstitialLoaded)
        .operation("HandleOnInterstitialFailedToLoad", &H::HandleOnInterstitialFailedToLoad)
        .operation("HandleOnInterstitialOpened", &H::HandleOnInterstitialOpened)
        .operation("HandleOnInterstitialClosed", &H::HandleOnInterstitialClosed)
        .operation("HandleOnInterstitialLeftApplication", &H::HandleOnInterstitialLeftApplication);
}

// Sets the loaded flag only, as for interstitials; the opened flag follows the open and close
// events.
void RewardedCallBacksHandler::HandleRewardBasedVideoLoaded() {
    isRewardedAdLoaded = true;
    test(useToastTestMode, std::string(boolText(isRewardedAdLoaded)) + " :HandleRewardBasedVideoLoaded event received");
}
void RewardedCallBacksHandler::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    // Clears a true left by an earlier load, so a reader does not take the old result for the new
    // one.
    isRewardedAdLoaded = false;
    test(useToastTestMode, std::string(boolText(isRewardedAdLoaded)) +
                               " :HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void RewardedCallBacksHandler::HandleRewardBasedVideoOpened() {
    isRewardedAdOpened = true;
    test(useToastTestMode, "HandleRewardBasedVideoOpened event received");
}
// Playback has no flag of its own; from opening to closing, isRewardedAdOpened is the only sign
// that the ad is on screen.
void RewardedCallBacksHandler::HandleRewardBasedVideoStarted() {
    test(useToastTestMode, "HandleRewardBasedVideoStarted event received");
}
void RewardedCallBacksHandler::HandleRewardBasedVideoClosed() {
    // Marks only that the ad is gone. None of these handlers notes whether a reward was earned, so
    // a cleared flag must not be read as one.
    isRewardedAdOpened = false;
    test(useToastTestMode, "HandleRewardBasedVideoClosed event received");
}
void RewardedCallBacksHandler::HandleRewardBasedVideoLeftApplication() {
    test(useToastTestMode, "HandleRewardBasedVideoLeftApplication event received");
}

void RewardedCallBacksHandler::reflect(TypeRegistry& r) {
    using H = RewardedCallBacksHandler;
    // The string names are separate from the C++ names, so a renamed handler needs its string
    // changed as well if both are to match.
    r.record<H>("RewardedCallBacksHandler")
        .field("useToastTestMode", &H::useToastTestMode)
        .field("isRewardedAdLoaded", &H::isRewardedAdLoaded)
        .field("isRewardedAdOpened", &H::isRewardedAdOpened)
        .operation("HandleRewardBasedVideoLoaded", &H::HandleRewardBasedVideoLoaded)
        .operation("HandleRewardBasedVideoFailedToLoad", &H::HandleRewardBasedVideoFailedToLoad)
        .operation("HandleRewardBasedVideoOpened", &H::HandleRewardBasedVideoOpened)
        .operation("HandleRewardBasedVideoStarted", &H::HandleRewardBasedVideoStarted)
        .operation("HandleRewardBasedVideoClosed", &H::HandleRewardBasedVideoClosed)
        .operation("HandleRewardBasedVideoLeftApplication", &H::HandleRewardBasedVideoLeftApplication);
}

}  // namespace furrow
