/*
 * Simulates the primary ad network: ad objects hand their requests to PrimaryNetwork::load, which
 * draws a latency and an outcome and posts the matching callback to the AdNetworks queue. The
 * callbacks update the object's state and raise its events. Full-screen ads then open a cover, and
 * its closing posts the last events. Initialisation must be requested before a load, or the load
 * fails. Callbacks hold weak references to the ad objects, so a pending answer does not keep one
 * alive.
 */
#include "sdk/ads/PrimaryNetwork.h"

#include "engine/log/Log.h"
#include "sdk/ads/AdNetworks.h"

#include <array>
#include <cstdint>
#include <functional>

namespace furrow::sdk::ads {

namespace {

// A missing asset is an empty string and never null, because the fields are converted to
// std::string, which must not be built from a null pointer.
struct Creative {
    const char* headline;
    const char* advertiser;  // empty: the advertiser gave none
    const char* callToAction;
    const char* icon;
};

// Made-up advertisers of the stand-in network; one leaves out its name and icon, as real
// advertisers sometimes do.
constexpr std::array<Creative, 4> creatives{{
    {"Greenfield Seeds: sow more, worry less", "Greenfield Seeds", "Shop now", "ad_icon_seeds"},
    {"Rusty Bolt Tractor Repair", "Rusty Bolt Garage", "Call now", "ad_icon_tools"},
    {"Morning Harvest Breakfast Club", "", "Learn more", ""},
    {"Valley Weather: rain alerts for farmers", "Valley Weather", "Install", "ad_icon_weather"},
}};

// Adds n to the hash of the id and takes the remainder by the table size, so successive n step
// through the table. If the hash leaves remainder 3, n = 0 picks entry 3 and n = 1 wraps to entry
// 0.
const Creative& creativeFor(const std::string& unitId, int n) {
    const std::size_t h = std::hash<std::string>{}(unitId) + static_cast<std::size_t>(n);
    return creatives[h % creatives.size()];
}

}  // namespace

// An id of blanks only becomes empty, which load() reports as an invalid request. Blanks inside
// stay: for " a b " first is 1 and last is 3, so three characters are kept, "a b".
std::string trimmedId(const std::string& id) {
    const auto first = id.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = id.find_last_not_of(" \t\r\n");
    return id.substr(first, last - first + 1);
}

std::string creativeHeadline(const std::string& unitId, int n) { return creativeFor(unitId, n).headline; }
std::string creativeIcon(const std::string& unitId, int n) { return creativeFor(unitId, n).icon; }

// ---- the network ----

void PrimaryNetwork::initialize(std::function<void()> completed) {
    ++initializeCalls_;
    // Set at once, while initialized_ waits for the posted event; between the two, load() queues
    // requests instead of failing them.
    requested_ = true;
    std::weak_ptr<bool> alive = networks_.token();
    networks_.post(networks_.settings().primary.initSeconds, [this, alive, completed = std::move(completed)] {
        // The event captures `this`, so the token is checked before any member is touched.
        if (alive.expired() || !*alive.lock()) return;
        if (!initialized_) log::info("ad: primary network initialised");
        initialized_ = true;
        // Moving the list out keeps the loop independent of waiting_. Waiting loads start before
        // `completed` is called. The event of a repeated initialize finds nothing waiting but
        // still calls its own `completed`.
        auto waiting = std::move(waiting_);
        waiting_.clear();
        for (auto& action : waiting) action();
        if (completed) completed();
    });
}

void PrimaryNetwork::load(const std::string& unitId, std::function<void()> filled,
                          std::function<void(AdError)> failed) {
    // Holds copies of the trimmed id and both callbacks, since it may run long after load() has
    // returned. The blank id is checked inside, so a network that was never asked to start is
    // reported first.
    auto start = [this, id = trimmedId(unitId), filled, failed] {
        if (id.empty()) {
            networks_.post(0, [failed] { failed({"Invalid request: the ad unit id is empty"}); });
            return;
        }
        // Both draws come before the reachability check, so a load made offline goes through the
        // same draws as one made online and does not shift the results of later loads.
        const double latency = networks_.drawLatency(networks_.settings().primary);
        const bool fill = networks_.drawFill(networks_.settings().primary, id, false);
        if (!networks_.networkReachable()) {
            networks_.post(latency, [failed] { failed({"Network error"}); });
            return;
        }
        if (fill) networks_.post(latency, filled);
        else networks_.post(latency, [failed] { failed({"No fill"}); });
    };
    // Waiting loads get their draws only when they start, in the order they were requested. Even
    // the immediate failure is posted, so `failed` never runs inside the caller's own call.
    if (initialized_) start();
    else if (requested_) waiting_.push_back(std::move(start));
    else networks_.post(0, [failed] { failed({"Internal error: the network was not initialised"}); });
}

// The returned shared pointers keep the views alive while the caller uses the list; expired and
// destroyed views are left out.
std::vector<std::shared_ptr<BannerView>> PrimaryNetwork::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& weak : banners_)
        if (auto b = weak.lock(); b && !b->destroyed()) out.push_back(std::move(b));
    return out;
}

// ---- banner views ----

BannerView::BannerView(AdNetworks& networks, std::string unitId, AdSize size, AdPosition position)
    : networks_(&networks), alive_(networks.token()), unitId_(trimmedId(unitId)), size_(size), position_(position) {}

// The constructor is private, so make_shared cannot be used here. The view has to be owned by a
// shared_ptr, because LoadAd and Click rely on weak_from_this.
std::shared_ptr<BannerView> BannerView::create(AdNetworks& networks, std::string unitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerView> view(new BannerView(networks, std::move(unitId), size, position));
    networks.primary().track(view);
    return view;
}

// Gives the pointer out only while the token exists and holds true; callers must test for null
// instead of using networks_ directly.
AdNetworks* BannerView::networks() const {
    auto alive = alive_.lock();
    return alive && *alive ? networks_ : nullptr;
}

void BannerView::LoadAd(const AdRequest&) {
    AdNetworks* n = networks();
    if (!n || destroyed_) return;
    ++loadRequests_;
    std::weak_ptr<BannerView> self = weak_from_this();
    n->primary().load(
        unitId_,
        [self] {
            auto v = self.lock();
            if (!v || v->destroyed_) return;
            v->loaded_ = true;
            // The count is read when the answer arrives, not when the load was requested: if two
            // loads are requested before the first answer, both pick their creative with n = 2.
            v->headline_ = creativeHeadline(v->unitId_, v->loadRequests_);
            v->icon_ = creativeIcon(v->unitId_, v->loadRequests_);
            v->visible_ = true;  // a fresh banner shows itself, also in a view hidden before
            v->hiddenByGame_ = false;
            v->OnAdLoaded.raise();
        },
        [self](AdError error) {
            auto v = self.lock();
            if (!v || v->destroyed_) return;
            v->loaded_ = false;
            v->OnAdFailedToLoad.raise(error);
        });
}

// Before a load has succeeded this leaves the banner invisible; the load's own answer makes it
// visible.
void BannerView::Show() {
    if (!destroyed_ && loaded_) visible_ = true;
    hiddenByGame_ = false;
}

void BannerView::Hide() {
    visible_ = false;
    hiddenByGame_ = true;
}

// Final, as destroyed_ is not reset: later loads and shows do nothing, and an answer still under
// way is dropped without an event.
void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
}

// Only a visible banner reacts. The second post, one second later, plays the return from the
// advertiser's page.
void BannerView::Click() {
    AdNetworks* n = networks();
    if (!n || !visible()) return;
    std::weak_ptr<BannerView> self = weak_from_this();
    n->post(0, [self] {
        if (auto v = self.lock()) {
            v->OnAdOpening.raise();
            v->OnAdLeavingApplication.raise();
        }
    });
    n->post(1, [self] {
        if (auto v = self.lock()) v->OnAdClosed.raise();
    });
}

// ---- interstitials ----

InterstitialAd::InterstitialAd(AdNetworks& networks, std::string unitId)
    : networks_(&networks), alive_(networks.token()), unitId_(trimmedId(unitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::create(AdNetworks& networks, std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(networks, std::move(unitId)));
}

AdNetworks* InterstitialAd::networks() const {
    auto alive = alive_.lock();
    return alive && *alive ? networks_ : nullptr;
}

void InterstitialAd::LoadAd(const AdRequest&) {
    AdNetworks* n = networks();
    // One load at a time: a request made while another is pending is dropped and not counted. Both
    // outcomes clear loading_, which allows the next one.
    if (!n || destroyed_ || loading_) return;
    ++loadRequests_;
    loading_ = true;
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    n->primary().load(
        unitId_,
        [self] {
            auto ad = self.lock();
            if (!ad || ad->destroyed_) return;
            ad->loading_ = false;
            ad->loaded_ = true;
            ad->OnAdLoaded.raise();
        },
        [self](AdError error) {
            auto ad = self.lock();
            if (!ad || ad->destroyed_) return;
            ad->loading_ = false;
            ad->loaded_ = false;
            ad->OnAdFailedToLoad.raise(error);
        });
}

// Without a loaded ad this returns silently and raises no event.
void InterstitialAd::Show() {
    AdNetworks* n = networks();
    if (!n || !loaded_ || destroyed_) return;
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    Cover cover{"primary", unitId_, false, creativeHeadline(unitId_, loadRequests_), creativeIcon(unitId_, loadRequests_), 0,
                [n, self](bool) {
                    n->post(0, [self] {
                        if (auto ad = self.lock()) ad->OnAdClosed.raise();
                    });
                }};
    // loaded_ is cleared only once the cover is accepted, so an ad refused here stays loaded and
    // can be shown later.
    if (!n->openCover(std::move(cover))) return;  // another ad covers the screen
    loaded_ = false;
    ++shows_;
    n->post(0, [self] {
        if (auto ad = self.lock()) ad->OnAdOpening.raise();
    });
}

// ---- the shared rewarded video ----

RewardBasedVideoAd::RewardBasedVideoAd(AdNetworks& networks) : networks_(&networks), alive_(networks.token()) {}

// The network itself keeps a strong reference to this object, unlike banners, which it tracks
// weakly. It is made on first use.
std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::Instance(AdNetworks& networks) {
    auto& shared = networks.primary().sharedRewarded();
    if (!shared) shared.reset(new RewardBasedVideoAd(networks));
    return shared;
}

AdNetworks* RewardBasedVideoAd::networks() const {
    auto alive = alive_.lock();
    return alive && *alive ? networks_ : nullptr;
}

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& unitId) {
    AdNetworks* n = networks();
    if (!n) return;
    ++loadRequests_;
    std::weak_ptr<RewardBasedVideoAd> self = weak_from_this();
    // A loaded ad is kept even if another unit is requested; only the loaded event is posted
    // again, and unitId_ still names the ad that is held.
    if (loaded_) {
        n->post(0, [self] {
            if (auto ad = self.lock()) ad->OnAdLoaded.raise();
        });
        return;
    }
    // The pending load answers for this request too. If unit A is loading and B is requested, one
    // loaded event follows and loadedUnit() returns A.
    if (loading_) return;
    loading_ = true;
    n->primary().load(
        unitId,
        [self, id = trimmedId(unitId)] {
            auto ad = self.lock();
            if (!ad) return;
            ad->loading_ = false;
            ad->loaded_ = true;
            ad->unitId_ = id;
            ad->OnAdLoaded.raise();
        },
        [self](AdError error) {
            auto ad = self.lock();
            if (!ad) return;
            ad->loading_ = false;
            ad->loaded_ = false;
            ad->OnAdFailedToLoad.raise(error);
        });
}

void RewardBasedVideoAd::Show() {
    AdNetworks* n = networks();
    if (!n || !loaded_) return;
    std::weak_ptr<RewardBasedVideoAd> self = weak_from_this();
    Cover cover{"primary", unitId_, true, creativeHeadline(unitId_, loadRequests_), creativeIcon(unitId_, loadRequests_), 0,
                [n, self](bool ranToEnd) {
                    n->post(0, [self, ranToEnd] {
                        auto ad = self.lock();
                        if (!ad) return;
                        // The reward is raised before the closed event, so a handler of OnAdClosed
                        // can already count on it. A video cut short raises only the closed event.
                        if (ranToEnd) ad->OnAdRewarded.raise(Reward{"coins", 1});
                        ad->OnAdClosed.raise();
                    });
                }};
    if (!n->openCover(std::move(cover))) return;
    loaded_ = false;
    n->post(0, [self] {
        if (auto ad = self.lock()) {
            ad->OnAdOpening.raise();
            ad->OnAdStarted.raise();
        }
    });
}

// ---- native ads ----

AdLoader::AdLoader(AdNetworks& networks, std::string unitId)
    : networks_(&networks), alive_(networks.token()), unitId_(trimmedId(unitId)) {}

std::shared_ptr<AdLoader> AdLoader::ForUnifiedNativeAd(AdNetworks& networks, std::string unitId) {
    return std::shared_ptr<AdLoader>(new AdLoader(networks, std::move(unitId)));
}

AdNetworks* AdLoader::networks() const {
    auto alive = alive_.lock();
    return alive && *alive ? networks_ : nullptr;
}

// Loads may overlap, as there is no loading flag here; each one that fills delivers an ad object
// of its own.
void AdLoader::LoadAd(const AdRequest&) {
    AdNetworks* n = networks();
    if (!n) return;
    ++loadRequests_;
    std::weak_ptr<AdLoader> self = weak_from_this();
    n->primary().load(
        unitId_,
        [self] {
            auto loader = self.lock();
            if (!loader) return;
            // The post-increment passes the old value, so the first ad served uses n = 0 and the
            // next n = 1. Failed loads do not advance it.
            const Creative& c = creativeFor(loader->unitId_, loader->served_++);
            auto ad = std::make_shared<UnifiedNativeAd>();
            ad->unitId = loader->unitId_;
            ad->icon = c.icon;
            ad->adChoices = "ad_choices";
            ad->headline = c.headline;
            ad->callToAction = c.callToAction;
            ad->advertiser = c.advertiser;
            // The loader keeps no reference to the ad, so a handler that wants to use it later
            // must hold the shared pointer.
            loader->OnUnifiedNativeAdLoaded.raise(ad);
        },
        [self](AdError error) {
            if (auto loader = self.lock()) loader->OnAdFailedToLoad.raise(error);
        });
}

}  // namespace furrow::sdk::ads
