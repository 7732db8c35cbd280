#pragma once
// One native ad of the primary network inside a panel of the game's own interface: icon,
// ad-choices logo, headline, call to action and advertiser, laid out by the scene. It asks for the
// ad before its first frame and fills and shows the panel in the frame after the ad arrives (the
// panel is never written from the network's event). It belongs inside a panel that opens when
// play has stopped (the level-complete panel): its panel appears whenever an ad arrives.
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace furrow {

class Image;
class Text;

namespace sdk::ads {
class AdLoader;
class UnifiedNativeAd;
struct AdRequest;
}  // namespace sdk::ads

class AdmobNativeAds : public Component {
public:
    std::shared_ptr<sdk::ads::UnifiedNativeAd> adNative;  // run time
    bool nativeLoaded = false;
    std::string idNative;
    Ref<SceneObject> adNativePanel;
    Ref<Image> adIcon;
    Ref<Image> adChoices;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;
    bool canCallAds = false;

    void RequestNativeAd();
    void DestroyNativeAd();
    void OpenScene(int sceneIndex);
    void HandleOnUnifiedNativeAdLoaded(std::shared_ptr<sdk::ads::UnifiedNativeAd> ad);
    sdk::ads::AdRequest AdRequestBuild() const;

    // Native ads received so far (the loader's events), for tests and the console.
    int adsReceived() const { return received_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void show();

    std::shared_ptr<sdk::ads::AdLoader> loader_;
    int received_ = 0;
};

}  // namespace furrow
