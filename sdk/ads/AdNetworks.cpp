/*
 * Runs the simulated ad side shared by two networks: a queue of delayed events, random fill and
 * latency draws, and the single full-screen ad, the cover. Each frame start closes an expired
 * cover and then raises due events; each frame end copies the visible banners and the cover into
 * the screen overlay. Application focus is taken away while a cover is open and given back when it
 * closes.
 */
#include "sdk/ads/AdNetworks.h"

#include "engine/app/Application.h"
#include "engine/app/ApplicationFocus.h"
#include "engine/app/ScreenOverlay.h"
#include "engine/log/Log.h"
#include "sdk/ads/PrimaryNetwork.h"
#include "sdk/ads/VantorNetwork.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdk::ads {

AdNetworks::AdNetworks(World& world, AdSettings settings)
    : world_(world), settings_(std::move(settings)), random_(settings_.seed),
      primary_(std::make_unique<PrimaryNetwork>(*this)), vantor_(std::make_unique<VantorNetwork>(*this)) {}

AdNetworks::~AdNetworks() {
    *alive_ = false;
    // Without this, an ad still open at destruction would leave the application unfocused. The
    // world must therefore outlive this object.
    if (cover_) setApplicationFocus(world_, true);
}

void AdNetworks::setSettings(AdSettings settings) {
    // Reseeding only on a new seed lets other settings change mid-run without restarting the
    // random sequence.
    if (settings.seed != settings_.seed) random_.reseed(settings.seed);
    settings_ = std::move(settings);
}

bool AdNetworks::networkReachable() const {
    const Application* app = world_.service<Application>();
    return !app || app->reachability() != Reachability::NotReachable;
}

// Stamps the event with the current pump count, so even a zero delay waits for a later pump; a
// negative delay counts as zero.
void AdNetworks::post(double delay, std::function<void()> event) {
    queue_.push_back({now() + std::max(0.0, delay), pumps_,
                      sequence_++, std::move(event)});
}

bool AdNetworks::drawFill(const NetworkSettings& network, const std::string& unitId, bool testMode) {
    const float draw = random_.unit();  // drawn always: one draw per load
    // Test mode and listed test units fill whatever the rate, but only after the draw, which keeps
    // later draws the same either way.
    if (testMode || std::find(network.testIds.begin(), network.testIds.end(), unitId) != network.testIds.end())
        return true;
    return draw < std::clamp(network.fillRate, 0.f, 1.f);
}

// Tolerates reversed or negative limits: a minimum of 3 with a maximum of 1 gives low 1 and high
// 1.
double AdNetworks::drawLatency(const NetworkSettings& network) {
    const float low = std::max(0.f, std::min(network.minLatency, network.maxLatency));
    const float high = std::max(low, network.maxLatency);
    return random_.range(low, high);
}

// Only one cover can be open across both networks. A refused one is dropped without its closed
// callback being called.
bool AdNetworks::openCover(Cover cover) {
    if (cover_) return false;
    cover.openedAt = now();
    log::info("ad: {} {} covers the screen", cover.network, cover.rewarded ? "rewarded video" : "interstitial");
    cover_ = std::move(cover);
    setApplicationFocus(world_, false);
    return true;
}

// Opened at 10 with a 5 second wait, the button has 3 seconds left at 12.
double AdNetworks::closeButtonIn() const {
    if (!cover_) return 0;
    return std::max(0.0, cover_->openedAt + settings_.closeButtonSeconds - now());
}

bool AdNetworks::closeCover(bool force) {
    if (!cover_ || (!force && !closeButtonUsable())) return false;
    // The cover is moved out and cleared before its callback runs, so the callback can open
    // another one.
    Cover closing = std::move(*cover_);
    cover_.reset();
    // The small tolerance keeps rounding in the clock subtraction from marking a full showing as
    // early.
    const bool ranToEnd = now() - closing.openedAt >= settings_.showSeconds - 1e-6;
    log::info("ad: {} {} closed{}", closing.network, closing.rewarded ? "rewarded video" : "interstitial",
              ranToEnd ? "" : " early");
    // Focus returns before the callback; the other way round, a cover opened by the callback would
    // lose its unfocused state.
    setApplicationFocus(world_, true);
    if (closing.closed) closing.closed(ranToEnd);
    return true;
}

void AdNetworks::frameStarted(World&) {
    if (cover_ && settings_.closeByThemselves && now() - cover_->openedAt >= settings_.showSeconds)
        closeCover(true);
    // Counted after the closing above, so a zero-delay event posted by the closed callback still
    // runs in this pump, while one posted by an event below waits for the next.
    const std::uint64_t frame = ++pumps_;
    const double t = now();
    std::vector<Posted> due;
    // Due events leave the queue before any of them runs, because a handler may post and grow the
    // queue.
    std::erase_if(queue_, [&](Posted& p) {
        if (p.frame >= frame || p.due > t + 1e-9) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Equal due times fall back to posting order, which std::sort alone would not preserve.
    std::sort(due.begin(), due.end(), [](const Posted& a, const Posted& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (Posted& p : due) p.event();
}

namespace {
// Anchors are fractions of the screen, with y growing downward: 0 is the top edge, 1 the bottom.
glm::vec2 anchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 0};
        case AdPosition::Bottom: return {0.5f, 1};
        case AdPosition::TopLeft: return {0, 0};
        case AdPosition::TopRight: return {1, 0};
        case AdPosition::BottomLeft: return {0, 1};
        case AdPosition::BottomRight: return {1, 1};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 1};
}
}  // namespace

void AdNetworks::frameEnded(World&) {
    ScreenOverlay* overlay = world_.service<ScreenOverlay>();
    if (!overlay) return;
    // Cleared each frame and rebuilt below only while a cover is open, so a closed ad disappears.
    overlay->panel.reset();
    // The strips are brought up to date in place: a banner shown frame after frame keeps its
    // strip (texts and click included), so a steady frame allocates nothing.
    std::size_t shown = 0;
    primary_->forEachBanner([&](const std::shared_ptr<BannerView>& banner) {
        if (!banner->visible()) return;
        if (shown == overlay->strips.size()) overlay->strips.emplace_back();
        if (shown == stripBanners_.size()) stripBanners_.emplace_back();
        ScreenOverlay::Strip& strip = overlay->strips[shown];
        strip.anchor = anchorOf(banner->position());
        strip.size = glm::vec2(banner->size().width, banner->size().height);
        if (strip.text != banner->headline()) strip.text = banner->headline();
        if (strip.picture != banner->icon()) strip.picture = banner->icon();
        // The click is rewired only when this slot changes banner or has no handler. The weak
        // pointer keeps the overlay from prolonging the banner's life.
        if (stripBanners_[shown].lock() != banner || !strip.onClick) {
            std::weak_ptr<BannerView> weak = banner;
            stripBanners_[shown] = weak;
            strip.onClick = [weak] {
                if (auto b = weak.lock()) b->Click();
            };
        }
        ++shown;
    });
    // Both lists are cut to the same length, so index i means the same banner in each.
    overlay->strips.resize(shown);
    stripBanners_.resize(shown);
    if (cover_) {
        const double wait = closeButtonIn();
        ScreenOverlay::Panel panel;
        panel.title = cover_->headline;
        panel.picture = cover_->icon;
        panel.body = std::string(cover_->rewarded ? "Rewarded video" : "Advertisement") + " from the " +
                     (cover_->network == "vantor" ? "second" : "primary") + " ad network";
        panel.closeUsable = wait <= 0;
        // Rounding up shows 2.3 seconds as 3 and avoids "Close in 0" while the button is still
        // locked.
        panel.closeLabel = panel.closeUsable ? "Close  X" : "Close in " + std::to_string(static_cast<int>(std::ceil(wait)));
        // Closes without force, so the countdown is checked again at the click.
        panel.onClose = [this] { closeCover(); };
        overlay->panel = std::move(panel);
    }
}

}  // namespace furrow::sdk::ads
