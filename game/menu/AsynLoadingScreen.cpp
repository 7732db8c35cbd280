/*
 * Ties the shared loading screen to an image, using its fill amount as the bar value. Reading goes
 * back to the image, so the base works with what the widget kept; without an image, a number
 * clamped to 0..1 takes its place.
 */
#include "game/menu/AsynLoadingScreen.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace furrow {

float AsynLoadingScreen::barValue() const {
    const Image* bar = LoadingFillImage.get();
    return bar ? bar->fillAmount() : detachedBar_;
}

void AsynLoadingScreen::setBarValue(float value) {
    if (Image* bar = LoadingFillImage.get()) bar->setFillAmount(value);
    else detachedBar_ = std::clamp(value, 0.f, 1.f);
}

void AsynLoadingScreen::reflect(TypeRegistry& r) {
    r.component<AsynLoadingScreen, AsynLoadingScreenBase>("AsynLoadingScreen")
        .field("LoadingFillImage", &AsynLoadingScreen::LoadingFillImage);
}

}  // namespace furrow
