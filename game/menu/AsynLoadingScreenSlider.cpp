/*
 * Ties the shared loading screen to a slider, whose value serves both as the display and as the
 * number the base reads back to decide when the new scene may take over. Without a slider, a
 * number clamped to 0..1 does that job.
 */
#include "game/menu/AsynLoadingScreenSlider.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Slider.h"

#include <algorithm>

namespace furrow {

float AsynLoadingScreenSlider::barValue() const {
    const Slider* bar = LoadingFillImage.get();
    return bar ? bar->value() : detachedBar_;
}

void AsynLoadingScreenSlider::setBarValue(float value) {
    if (Slider* bar = LoadingFillImage.get()) bar->setValue(value);
    else detachedBar_ = std::clamp(value, 0.f, 1.f);
}

void AsynLoadingScreenSlider::reflect(TypeRegistry& r) {
    r.component<AsynLoadingScreenSlider, AsynLoadingScreenBase>("AsynLoadingScreenSlider")
        .field("LoadingFillImage", &AsynLoadingScreenSlider::LoadingFillImage);
}

}  // namespace furrow
