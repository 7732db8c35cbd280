/*
 * Keeps an image's fill amount within 0 to 1 and registers Image and its enumerations for
 * reflection. The setter and the getter pass through the same clamp, so a raw value that
 * reflection writes into the stored field still reads back in range.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace furrow {

// NaN has to be caught first: std::clamp only compares, and comparisons with NaN are false, so it
// would come out unchanged. 1.4 gives 1, -0.2 gives 0.
float Image::clampFill(float amount) { return std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

void Image::setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

void Image::reflect(TypeRegistry& r) {
    // These numbers repeat the declaration order in Image.h, so an enumerator inserted there means
    // renumbering here.
    r.enumeration<FillMethod>("FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}});
    r.enumeration<FillOrigin>("FillOrigin", {{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}});
    r.enumeration<ImageShape>("ImageShape", {{"Rectangle", 0}, {"Rounded", 1}, {"Disc", 2}, {"Star", 3}, {"Wheel", 4},
                                             {"SteeringWheel", 5}});
    r.component<Image, Graphic>("Image")
        .field("picture", &Image::picture)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .field("shape", &Image::shape)
        .field("cornerRadius", &Image::cornerRadius)
        .field("edge", &Image::edge)
        .field("hollow", &Image::hollow)
        .field("shadow", &Image::shadow)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        // Copies of objects carry plain fields only; this one carries the clamped amount.
        .field("_fillAmount", &Image::fillAmount_);
}

}  // namespace furrow
