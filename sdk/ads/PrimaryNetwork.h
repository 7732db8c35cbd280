#pragma once
// The primary ad network's stand-in: initialisation, ad requests, banner views at a position,
// interstitials, the one shared rewarded-video object and native ads, each with its events.
// Loads and shows answer through events delivered later on the main thread (see AdNetworks).
// Objects are shared: the game keeps them, the network reaches them only while they live.
#include "sdk/ads/AdEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace furrow::sdk::ads {

class AdNetworks;
class BannerView;
class RewardBasedVideoAd;

// An ad request: no keywords, no extras.
struct AdRequest {};

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

struct AdSize {
    int width = 320, height = 50;
    static AdSize Banner() { return {320, 50}; }
};

struct AdError {
    std::string Message;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

// The primary network's part of the service.
class PrimaryNetwork {
public:
    explicit PrimaryNetwork(AdNetworks& networks) : networks_(networks) {}

    // Asks the network to start; `completed` is called later (on the main thread). Loads asked
    // for before it completes wait for it.
    void initialize(std::function<void()> completed);
    bool initializeRequested() const { return requested_; }
    bool initialized() const { return initialized_; }
    int initializeCalls() const { return initializeCalls_; }

    AdNetworks& networks() { return networks_; }

    // Starts a load of `unitId`: once the network is initialised, after the drawn latency, either
    // `filled` or `failed` with the reason (no fill, no network, a blank id, not initialised).
    void load(const std::string& unitId, std::function<void()> filled, std::function<void(AdError)> failed);

    // Every banner view made and not destroyed, for the window to draw the visible ones.
    std::vector<std::shared_ptr<BannerView>> banners() const;
    // The same, one at a time, building no list.
    template <class Visit>
    void forEachBanner(Visit&& visit) const;
    void track(const std::shared_ptr<BannerView>& banner) { banners_.push_back(banner); }
    std::shared_ptr<RewardBasedVideoAd>& sharedRewarded() { return rewarded_; }

private:
    AdNetworks& networks_;
    bool requested_ = false, initialized_ = false;
    int initializeCalls_ = 0;
    std::vector<std::function<void()>> waiting_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
};

// The ad unit id as the network reads it: surrounding blanks removed.
std::string trimmedId(const std::string& id);
// An advertiser's line for the ad a load of `unitId` got (the n-th one served).
std::string creativeHeadline(const std::string& unitId, int n);
std::string creativeIcon(const std::string& unitId, int n);

// A banner: hidden until it loads, then shown at its position until hidden or destroyed.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> create(AdNetworks& networks, std::string unitId, AdSize size, AdPosition position);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    // The player taps the banner: it opens the advertiser's page and comes back.
    void Click();

    const std::string& unitId() const { return unitId_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    bool visible() const { return visible_ && !destroyed_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    int loadRequests() const { return loadRequests_; }
    const std::string& headline() const { return headline_; }
    const std::string& icon() const { return icon_; }

private:
    BannerView(AdNetworks& networks, std::string unitId, AdSize size, AdPosition position);
    AdNetworks* networks() const;

    AdNetworks* networks_;
    std::weak_ptr<bool> alive_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::string headline_, icon_;
    bool visible_ = false, loaded_ = false, destroyed_ = false, hiddenByGame_ = false;
    int loadRequests_ = 0;
};

template <class Visit>
void PrimaryNetwork::forEachBanner(Visit&& visit) const {
    for (const auto& weak : banners_)
        if (auto b = weak.lock(); b && !b->destroyed()) visit(b);
}

// A full-screen ad shown once per load.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> create(AdNetworks& networks, std::string unitId);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
    AdEvent<> OnAdLeavingApplication;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    void Show();
    void Destroy() { destroyed_ = true; loaded_ = false; }

    const std::string& unitId() const { return unitId_; }
    int loadRequests() const { return loadRequests_; }
    int shows() const { return shows_; }

private:
    InterstitialAd(AdNetworks& networks, std::string unitId);
    AdNetworks* networks() const;

    AdNetworks* networks_;
    std::weak_ptr<bool> alive_;
    std::string unitId_;
    bool loading_ = false, loaded_ = false, destroyed_ = false;
    int loadRequests_ = 0, shows_ = 0;
};

// The one rewarded-video object of the app: every rewarded unit loads through it.
class RewardBasedVideoAd : public std::enable_shared_from_this<RewardBasedVideoAd> {
public:
    static std::shared_ptr<RewardBasedVideoAd> Instance(AdNetworks& networks);

    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdStarted;
    AdEvent<> OnAdClosed;
    AdEvent<Reward> OnAdRewarded;
    AdEvent<> OnAdLeavingApplication;

    // While an ad is loading the new request joins it; while one is loaded it stays and the
    // loaded event comes again.
    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const { return loaded_; }
    void Show();

    const std::string& loadedUnit() const { return unitId_; }
    int loadRequests() const { return loadRequests_; }

private:
    explicit RewardBasedVideoAd(AdNetworks& networks);
    AdNetworks* networks() const;
    friend class PrimaryNetwork;

    AdNetworks* networks_;
    std::weak_ptr<bool> alive_;
    std::string unitId_;
    bool loading_ = false, loaded_ = false;
    int loadRequests_ = 0;
};

// A native ad: assets the game lays out in its own panel. An asset the advertiser did not
// provide reads as empty.
class UnifiedNativeAd {
public:
    std::string GetIconTexture() const { return icon; }
    std::string GetAdChoicesLogoTexture() const { return adChoices; }
    std::string GetHeadlineText() const { return headline; }
    std::string GetCallToActionText() const { return callToAction; }
    std::string GetAdvertiserText() const { return advertiser; }

    // The objects that show each asset, so the network can count views and clicks on them.
    bool RegisterIconImageGameObject(std::uint64_t object) { return record(object); }
    bool RegisterAdChoicesLogoGameObject(std::uint64_t object) { return record(object); }
    bool RegisterHeadlineTextGameObject(std::uint64_t object) { return record(object); }
    bool RegisterCallToActionGameObject(std::uint64_t object) { return record(object); }
    bool RegisterAdvertiserTextGameObject(std::uint64_t object) { return record(object); }
    const std::vector<std::uint64_t>& registeredObjects() const { return registered_; }

    std::string unitId, icon, adChoices, headline, callToAction, advertiser;

private:
    bool record(std::uint64_t object) {
        if (object == 0) return false;
        registered_.push_back(object);
        return true;
    }
    std::vector<std::uint64_t> registered_;
};

// Loads native ads of one unit.
class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    // The builder's form: a loader for `unitId` that asks for unified native ads.
    static std::shared_ptr<AdLoader> ForUnifiedNativeAd(AdNetworks& networks, std::string unitId);

    AdEvent<std::shared_ptr<UnifiedNativeAd>> OnUnifiedNativeAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;

    void LoadAd(const AdRequest& request);
    int loadRequests() const { return loadRequests_; }

private:
    AdLoader(AdNetworks& networks, std::string unitId);
    AdNetworks* networks() const;

    AdNetworks* networks_;
    std::weak_ptr<bool> alive_;
    std::string unitId_;
    int loadRequests_ = 0;
    int served_ = 0;
};

}  // namespace furrow::sdk::ads
