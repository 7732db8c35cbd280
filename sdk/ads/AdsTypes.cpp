/*
 * Registers the banner positions and the ad service with the type registry, offering the service's
 * state as computed values and closing as an operation.
 */
#include "sdk/ads/AdsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/ads/PrimaryNetwork.h"

namespace furrow::sdk {

void registerAdsTypes(TypeRegistry& r) {
    using ads::AdPosition;
    // The numbers repeat AdPosition's own values, so a change there must be made here too.
    r.enumeration<AdPosition>("AdPosition", {{"Top", 0}, {"Bottom", 1}, {"TopLeft", 2}, {"TopRight", 3},
                                             {"BottomLeft", 4}, {"BottomRight", 5}, {"Center", 6}});
    using N = ads::AdNetworks;
    // closeCover runs without force here, so it returns false while the close button is not
    // usable.
    r.object<N>("AdNetworks")
        .computed<bool>("covered", [](const N& n) { return n.covered(); })
        .computed<bool>("closeButtonUsable", [](const N& n) { return n.closeButtonUsable(); })
        .computed<int>("pendingEvents", [](const N& n) { return static_cast<int>(n.pendingEvents()); })
        .operationWith<bool>("closeCover", [](N& n) { return n.closeCover(); });
}

}  // namespace furrow::sdk
