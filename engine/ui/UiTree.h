#pragma once
// The UI as the front end draws it and the EventSystem hit-tests it: one order, defined here.
// Live root canvases go by sorting order (ties keep scene order); inside a canvas, objects go
// depth first, a parent before its children, earlier siblings before later ones. Later nodes
// are drawn over earlier ones, so the last node under a point is the top-most.
#include "engine/core/FunctionRef.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace furrow {

class Canvas;
class SceneObject;
class World;

struct UiNode {
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;  // the root canvas
    UiRect rect;               // in canvas units
    // Inside a scroll area, the part of the canvas the node may draw on and be hit in.
    bool clipped = false;
    UiRect clip;
};

// The screen in pixels, as the world's EventSystem knows it (1920x1080 without one).
glm::vec2 uiScreenSize(const World& world);
// The top-most ancestor (or the object itself) with a live Canvas; failing that, with any Canvas.
Canvas* rootCanvasOf(const SceneObject& object);
// The object's rectangle in its root canvas's units (in screen units without a canvas).
UiRect layoutRectOf(const SceneObject& object);
// The same rectangle in screen pixels.
UiRect screenRectOf(const SceneObject& object);

// Visits active objects under live root canvases in draw order. `visit` must not change the
// hierarchy.
// Neither allocates.
void visitUi(const World& world, FunctionRef<void(const UiNode&)> visit);
// The nodes into `out` (cleared first); a caller that keeps `out` allocates nothing once it is
// big enough.
void collectUi(const World& world, std::vector<UiNode>& out);
std::vector<UiNode> collectUi(const World& world);

}  // namespace furrow
