#pragma once
// The root of a UI: its widgets are laid out in a reference resolution and scaled to the screen.
// A canvas inside another canvas lays out as an ordinary rectangle of the outer one; only root
// canvases have a scale and a sorting order.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace furrow {

class TypeRegistry;

enum class CanvasRenderMode {
    Overlay,      // drawn over the 3D view
    CameraSpace,  // drawn on a plane in front of `camera`; hit-tested like an overlay
};

enum class CanvasScaling {
    ConstantPixelSize,    // one canvas unit is `pixelScale` pixels
    ScaleWithScreenSize,  // the reference resolution is stretched to the screen
};

class Canvas : public Component {
public:
    static glm::vec2 defaultScreenSize() { return {1920, 1080}; }

    CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
    Ref<SceneObject> camera;  // camera space only
    float planeDistance = 100;
    CanvasScaling scaling = CanvasScaling::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920, 1080};
    // With ScaleWithScreenSize: 0 follows the screen's width, 1 its height, between blends the two.
    float matchWidthOrHeight = 0.5f;
    float pixelScale = 1;
    // Root canvases with a higher order are drawn, and hit, on top.
    int sortingOrder = 0;

    // The screen in pixels: the EventSystem's screen size, or the default without one.
    glm::vec2 screenSize() const;
    // Pixels per canvas unit.
    float scaleFactor() const;
    // The canvas in its own units: the reference resolution when the screen has its aspect.
    glm::vec2 size() const { return screenSize() / scaleFactor(); }
    UiRect rect() const { return {glm::vec2(0), size()}; }
    glm::vec2 toCanvas(glm::vec2 screen) const { return screen / scaleFactor(); }
    glm::vec2 toScreen(glm::vec2 canvas) const { return canvas * scaleFactor(); }

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
};

}  // namespace furrow
