/*
 * Requests one native ad and copies its pictures and texts into a panel laid out by the scene.
 * Creation hides the panel and stores the result of the device check, which the first frame needs
 * to decide between disabling the component and requesting the ad. The loader's event only stores
 * the ad and raises nativeLoaded; the next onFrame takes the flag down, fills the slots and shows
 * the panel.
 */
#include "game/services/AdmobNativeAds.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/AdUtility.h"
#include "game/services/AdmobVantorAds_Multiple.h"
#include "sdk/ads/AdNetworks.h"
#include "sdk/ads/PrimaryNetwork.h"

namespace furrow {

using namespace sdk::ads;

namespace {
// An unset or expired reference is passed over, so the scene may leave the panel out.
void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}
}  // namespace

AdRequest AdmobNativeAds::AdRequestBuild() const { return {}; }

void AdmobNativeAds::onCreated() {
    setActive(adNativePanel, false);
    canCallAds = AdUtility::instance().CallCallAds(world());
}

void AdmobNativeAds::onFirstFrame() {
    if (!canCallAds) {
        setEnabled(false);
        return;
    }
    AdNetworks* n = AdNetworks::of(world());
    if (!n) {
        log::warn("AdmobNativeAds on \"{}\": no ad networks in this program; no native ad", object().path());
        return;
    }
    // Without a registered manager nobody has started the network: start it here.
    const AdmobVantorAds_Multiple* manager = AdmobVantorAds_Multiple::instance.get();
    // A registered manager that has not initialized yet counts like none, so in either case the
    // network is started before the request below.
    if (!manager || !manager->isAdmobInitialized) n->primary().initialize({});
    RequestNativeAd();
}

void AdmobNativeAds::RequestNativeAd() {
    AdNetworks* n = AdNetworks::of(world());
    if (!n) return;
    // Kept in a member so that the loader outlives this call; a further request replaces it.
    loader_ = AdLoader::ForUnifiedNativeAd(*n, idNative);
    // The handler holds a weak handle, so an ad that arrives after this component is destroyed is
    // ignored.
    const Ref<AdmobNativeAds> self(this);
    loader_->OnUnifiedNativeAdLoaded.subscribe([self](const std::shared_ptr<UnifiedNativeAd>& ad) {
        if (AdmobNativeAds* me = self.get()) me->HandleOnUnifiedNativeAdLoaded(ad);
    });
    // Comes after the subscription, so that even an immediate answer finds its handler.
    loader_->LoadAd(AdRequestBuild());
}

void AdmobNativeAds::HandleOnUnifiedNativeAdLoaded(std::shared_ptr<UnifiedNativeAd> ad) {
    if (!ad) return;
    ++received_;
    // A second ad arriving before the next frame replaces the first: received_ rises by 2, but the
    // panel is filled once, with the later ad.
    adNative = std::move(ad);
    nativeLoaded = true;
}

void AdmobNativeAds::onFrame() {
    if (!nativeLoaded) return;
    // Lowered before filling, so each frame that finds the flag raised fills the panel once
    // instead of repeating it on every later frame.
    nativeLoaded = false;
    if (adNative) show();
}

// An asset the advertiser left out reads as empty: the image shows no picture, the text none.
void AdmobNativeAds::show() {
    UnifiedNativeAd& ad = *adNative;
    if (Image* icon = adIcon.get()) icon->picture = ad.GetIconTexture();
    if (Image* logo = adChoices.get()) logo->picture = ad.GetAdChoicesLogoTexture();
    if (Text* t = adHeadline.get()) t->text = ad.GetHeadlineText();
    if (Text* t = adAdvertiser.get()) t->text = ad.GetAdvertiserText();
    if (Text* t = adCallToAction.get()) t->text = ad.GetCallToActionText();
    // Gives the handle id of the object behind a slot, or 0 for an empty slot. The calls below use
    // it to tell the ad which game object carries which asset.
    const auto idOf = [](const auto& ref) -> std::uint64_t {
        auto* c = ref.get();
        return c ? c->object().handleId() : 0;
    };
    ad.RegisterIconImageGameObject(idOf(adIcon));
    ad.RegisterAdChoicesLogoGameObject(idOf(adChoices));
    ad.RegisterHeadlineTextGameObject(idOf(adHeadline));
    ad.RegisterCallToActionGameObject(idOf(adCallToAction));
    ad.RegisterAdvertiserTextGameObject(idOf(adAdvertiser));
    // Comes last, so the panel does not appear with the content of an earlier ad or with
    // placeholders.
    setActive(adNativePanel, true);
}

// Puts the slots back to blank pictures and placeholder texts; adNative and the panel's visibility
// stay as they are.
void AdmobNativeAds::DestroyNativeAd() {
    if (Image* icon = adIcon.get()) icon->picture.clear();
    if (Image* logo = adChoices.get()) logo->picture.clear();
    if (Text* t = adHeadline.get()) t->text = "Headline";
    if (Text* t = adAdvertiser.get()) t->text = "Advertiser here";
    if (Text* t = adCallToAction.get()) t->text = "Click Event";
}

void AdmobNativeAds::OpenScene(int sceneIndex) {
    if (SceneLoader* scenes = world().service<SceneLoader>()) scenes->load(sceneIndex);
}

void AdmobNativeAds::reflect(TypeRegistry& r) {
    using C = AdmobNativeAds;
    r.component<C>("AdmobNativeAds")
        .field("nativeLoaded", &C::nativeLoaded)
        .field("idNative", &C::idNative)
        .field("adNativePanel", &C::adNativePanel)
        .field("adIcon", &C::adIcon)
        .field("adChoices", &C::adChoices)
        .field("adHeadline", &C::adHeadline)
        .field("adCallToAction", &C::adCallToAction)
        .field("adAdvertiser", &C::adAdvertiser)
        .field("canCallAds", &C::canCallAds)
        .computed<int>("adsReceived", [](const C& c) { return c.adsReceived(); })
        .operation("RequestNativeAd", &C::RequestNativeAd)
        .operation("DestroyNativeAd", &C::DestroyNativeAd)
        .operation("OpenScene", &C::OpenScene);
}

}  // namespace furrow
