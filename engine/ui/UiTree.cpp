/*
 * Computes widget rectangles and walks the active UI. layoutRectOf and screenRectOf climb from one
 * object to its root canvas, while visitUi starts at the root canvases and hands rectangles and
 * clips down through walk. Both routes apply the same rule (root canvas, else layout, else the
 * parent's rectangle), so a change to one belongs in the other. Nothing is cached between calls.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollArea.h"


namespace furrow {

glm::vec2 uiScreenSize(const World& world) {
    if (const auto* events = world.service<EventSystem>()) return events->screenSize();
    return Canvas::defaultScreenSize();
}

Canvas* rootCanvasOf(const SceneObject& object) {
    // The top-most live canvas, as visitUi sees it; for UI that is not showing, the top-most one.
    Canvas* live = nullptr;
    Canvas* any = nullptr;
    // Each find overwrites the one below it, so the highest is what remains.
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (Canvas* c = o->get<Canvas>()) {
            any = c;
            if (c->isLive()) live = c;
        }
    }
    return live ? live : any;
}

namespace {

UiRect rectIn(const SceneObject& object, const Canvas* root) {
    // The climb ends at the root canvas, so layouts above it have no effect. With no canvas it
    // goes on to the top object and starts from the screen.
    if (root && &root->object() == &object) return root->rect();
    const UiRect parent = object.parent() ? rectIn(*object.parent(), root)
                                          : UiRect{glm::vec2(0), uiScreenSize(object.world())};
    if (const auto* layout = object.get<RectLayout>()) return layout->computeIn(parent);
    return parent;
}

bool hasLiveCanvasAbove(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (const Canvas* c = o->get<Canvas>(); c && c->isLive()) return true;
    return false;
}

void walk(SceneObject& object, Canvas& canvas, const UiRect& parentRect, const UiNode* clipFrom,
          FunctionRef<void(const UiNode&)> visit) {
    // An inactive object takes its whole subtree out of the walk.
    if (!object.activeInHierarchy()) return;
    UiNode node;
    node.object = &object;
    node.canvas = &canvas;
    if (&object == &canvas.object()) node.rect = canvas.rect();
    else if (const auto* layout = object.get<RectLayout>()) node.rect = layout->computeIn(parentRect);
    else node.rect = parentRect;
    // The clip comes from the areas above, so a scroll area is not clipped to its own rectangle;
    // its descendants are.
    if (clipFrom) {
        node.clipped = true;
        node.clip = clipFrom->clip;
    }
    visit(node);

    // A scroll area shows its content only inside its own rectangle.
    UiNode childClip = node;
    const UiNode* forChildren = clipFrom;
    if (const auto* area = object.get<ScrollArea>(); area && area->isLive()) {
        // Nested areas narrow the clip: (0,0)-(100,100) with an inner area at (50,50)-(150,150)
        // leaves (50,50)-(100,100).
        childClip.clip = node.clipped ? node.clip.intersect(node.rect) : node.rect;
        forChildren = &childClip;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) walk(*object.child(i), canvas, node.rect, forChildren, visit);
}

}  // namespace

UiRect layoutRectOf(const SceneObject& object) { return rectIn(object, rootCanvasOf(object)); }

UiRect screenRectOf(const SceneObject& object) {
    const Canvas* root = rootCanvasOf(object);
    const UiRect r = layoutRectOf(object);
    return root ? r.scaled(root->scaleFactor()) : r;
}

void visitUi(const World& world, FunctionRef<void(const UiNode&)> visit) {
    // Root canvases go by sorting order, ties in scene order. They are few: each pass over the
    // live canvases picks the next one after the last walked, so nothing is stored or sorted.
    auto after = [&world](const Canvas& a, const Canvas& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return world.precedes(b.object(), a.object());
    };
    const Canvas* last = nullptr;
    for (;;) {
        Canvas* next = nullptr;
        world.forEachLive<Canvas>([&](Canvas* c) {
            // Keeps the lowest canvas that comes after the last one walked. Orders 5, 0 and 2 are
            // taken as 0, 2, 5, and a fourth pass finds none.
            if ((last && !after(*c, *last)) || (next && !after(*next, *c))) return;
            // A canvas below another live one is reached by its root's walk; taking it here would
            // visit it twice.
            if (!hasLiveCanvasAbove(c->object())) next = c;
        });
        if (!next) return;
        walk(next->object(), *next, next->rect(), nullptr, visit);
        // The next pass compares against this canvas, so visit must not remove it or change
        // sorting orders.
        last = next;
    }
}

void collectUi(const World& world, std::vector<UiNode>& out) {
    // Clearing keeps the vector's capacity, so a caller that passes the same one again can avoid
    // reallocation.
    out.clear();
    visitUi(world, [&](const UiNode& n) { out.push_back(n); });
}

std::vector<UiNode> collectUi(const World& world) {
    std::vector<UiNode> nodes;
    collectUi(world, nodes);
    return nodes;
}

}  // namespace furrow
