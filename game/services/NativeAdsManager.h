#pragma once
// Registers itself as `Instance` (the last one created) and holds a flag that nothing reads.
#include "engine/core/Component.h"

namespace furrow {

class NativeAdsManager : public Component {
public:
    static Ref<NativeAdsManager> Instance;
    bool isHidingNativeAds = false;

    void RegisterNativeAd() { isHidingNativeAds = true; }
    void UnregisterNativeAd();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override { Instance = this; }
};

}  // namespace furrow
