/*
 * Works out how many pixels one canvas unit covers, from the canvas's settings and the screen size
 * held by the world's EventSystem. The canvas's size and its conversions to and from the screen
 * all rest on scaleFactor(), which computes the scale afresh at each call, so a new screen size or
 * setting counts at once.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace furrow {

glm::vec2 Canvas::screenSize() const {
    if (const auto* events = world().service<EventSystem>()) return events->screenSize();
    return defaultScreenSize();
}

float Canvas::scaleFactor() const {
    if (scaling == CanvasScaling::ConstantPixelSize) return pixelScale > 0 ? pixelScale : 1.f;
    // Both sides must be positive, or the division and logarithms below would have no usable
    // result.
    const glm::vec2 reference = referenceResolution.x > 0 && referenceResolution.y > 0 ? referenceResolution
                                                                                       : defaultScreenSize();
    const glm::vec2 screen = screenSize();
    // Blending in log space keeps the scale symmetric: half-way between 2x and 0.5x is 1x.
    const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // With a 3840x1080 screen, a 1920x1080 reference and a match of 0.5, the logarithms are 1 and
    // 0, and the scale is 2 to the power 0.5, about 1.41.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::onCreated() {
    // The same tests as in scaleFactor(), which falls back silently; written negated, they catch
    // NaN too.
    if (scaling == CanvasScaling::ScaleWithScreenSize && !(referenceResolution.x > 0 && referenceResolution.y > 0))
        log::warn("canvas \"{}\": reference resolution {}x{} is not positive; using 1920x1080. Set "
                  "referenceResolution to the size the layout was made for.",
                  object().path(), referenceResolution.x, referenceResolution.y);
    if (scaling == CanvasScaling::ConstantPixelSize && !(pixelScale > 0))
        log::warn("canvas \"{}\": pixelScale {} is not positive; using 1", object().path(), pixelScale);
}

void Canvas::reflect(TypeRegistry& r) {
    // The numbers must stay equal to the enumerators' values in Canvas.h.
    r.enumeration<CanvasRenderMode>("CanvasRenderMode", {{"Overlay", 0}, {"CameraSpace", 1}});
    r.enumeration<CanvasScaling>("CanvasScaling", {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}});
    r.component<Canvas>("Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("camera", &Canvas::camera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("scaling", &Canvas::scaling)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("pixelScale", &Canvas::pixelScale)
        .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace furrow
