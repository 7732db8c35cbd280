#pragma once
// The handlers that turn the primary ad network's events about one ad unit into flags that the
// ad managers' routines poll. Each unit record owns one. The events reach them on the main
// thread (the network delivers them there), so the flags need no locking.
#include <string>

namespace furrow {

class TypeRegistry;

struct BannerCallBacksHandler {
    bool useToastTestMode = false;
    bool isBannerLoaded = false;
    bool isBannerOpened = false;

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    static void reflect(TypeRegistry& registry);
};

struct InterstialCallBacksHandler {
    bool useToastTestMode = false;
    bool isInterstitialLoaded = false;
    bool isInterstitialOpened = false;

    void HandleOnInterstitialLoaded();
    void HandleOnInterstitialFailedToLoad(const std::string& message);
    void HandleOnInterstitialOpened();
    void HandleOnInterstitialClosed();
    void HandleOnInterstitialLeftApplication();

    static void reflect(TypeRegistry& registry);
};

struct RewardedCallBacksHandler {
    bool useToastTestMode = false;
    bool isRewardedAdLoaded = false;
    bool isRewardedAdOpened = false;

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    static void reflect(TypeRegistry& registry);
};

// "True" or "False", as the ad code writes booleans into its messages.
inline const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace furrow
