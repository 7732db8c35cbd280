#pragma once
// The two ad networks' stand-ins as one engine service (world.service<AdNetworks>()): the primary
// network (banners, interstitials, the shared rewarded video, native ads) and the second network
// (placements with listeners). They behave like remote networks: a load takes time and may find
// no ad, and every event reaches the game later, in a frame of the main thread, never inside the
// call that caused it. A full-screen ad covers the screen until it is closed; while it does the
// application has lost its focus (game time stands still, nothing is heard).
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "sdk/ads/AdSettings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace furrow::sdk::ads {

class BannerView;
class PrimaryNetwork;
class VantorNetwork;

// What covers the screen while a full-screen ad runs.
struct Cover {
    std::string network;  // "primary" or "vantor"
    std::string unitId;
    bool rewarded = false;
    std::string headline;  // what the window shows on it
    std::string icon;      // a picture name, may be empty
    double openedAt = 0;   // real seconds
    // Called once when it closes; true when it ran to its end (a rewarded video then rewards).
    std::function<void(bool ranToEnd)> closed;
};

class AdNetworks : public WorldSystem {
public:
    explicit AdNetworks(World& world, AdSettings settings = {});
    ~AdNetworks() override;
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    static AdNetworks* of(const World& world) { return world.service<AdNetworks>(); }

    World& world() const { return world_; }
    const AdSettings& settings() const { return settings_; }
    // Changing the seed restarts the draws.
    void setSettings(AdSettings settings);
    double now() const { return world_.time().realTime(); }
    // The engine's reachability service; a world without one counts as reachable.
    bool networkReachable() const;

    // Runs `event` on the main thread at the start of the first frame at least `delay` real
    // seconds from now, and never in the frame that posted it.
    void post(double delay, std::function<void()> event);
    std::size_t pendingEvents() const { return queue_.size(); }

    // The draws of one load: does it fill, and how long does it take.
    bool drawFill(const NetworkSettings& network, const std::string& unitId, bool testMode);
    double drawLatency(const NetworkSettings& network);

    // ---- the full-screen ad ----
    bool covered() const { return cover_.has_value(); }
    const Cover* cover() const { return cover_ ? &*cover_ : nullptr; }
    // False (and nothing changes) when another ad covers the screen already.
    bool openCover(Cover cover);
    double closeButtonIn() const;  // real seconds until the close button works; 0 when it does
    bool closeButtonUsable() const { return covered() && closeButtonIn() <= 0; }
    // The player pressed close (or, headless, the ad ran out). Refused, and false, while the
    // close button is not usable yet, unless `force`.
    bool closeCover(bool force = false);

    PrimaryNetwork& primary() { return *primary_; }
    VantorNetwork& vantor() { return *vantor_; }

    // Liveness token the ad objects check before they reach back here.
    std::weak_ptr<bool> token() const { return alive_; }

    void frameStarted(World& world) override;
    // Puts this frame's banners and full-screen ad into the world's ScreenOverlay, if it has one.
    void frameEnded(World& world) override;

private:
    struct Posted {
        double due;
        std::uint64_t frame;  // the pump it was posted after
        std::uint64_t sequence;
        std::function<void()> event;
    };

    World& world_;
    AdSettings settings_;
    Random random_;  // a source of their own: ad draws leave the game's draws alone
    std::vector<Posted> queue_;
    std::uint64_t sequence_ = 0;
    std::uint64_t pumps_ = 0;
    std::optional<Cover> cover_;
    std::vector<std::weak_ptr<BannerView>> stripBanners_;  // the banner of each overlay strip
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<PrimaryNetwork> primary_;
    std::unique_ptr<VantorNetwork> vantor_;
};

}  // namespace furrow::sdk::ads
