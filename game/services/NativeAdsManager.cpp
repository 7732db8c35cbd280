/*
 * Defines the shared Instance reference and registers the component, its flag and its two
 * operations; UnregisterNativeAd only writes a debug line.
 */
#include "game/services/NativeAdsManager.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

// Empty until a manager's onCreated runs.
Ref<NativeAdsManager> NativeAdsManager::Instance;

void NativeAdsManager::UnregisterNativeAd() { log::debug("NativeAddLoadedd Event"); }

void NativeAdsManager::reflect(TypeRegistry& r) {
    using C = NativeAdsManager;
    r.component<C>("NativeAdsManager")
        .field("isHidingNativeAds", &C::isHidingNativeAds)
        .operation("RegisterNativeAd", &C::RegisterNativeAd)
        .operation("UnregisterNativeAd", &C::UnregisterNativeAd);
}

}  // namespace furrow
