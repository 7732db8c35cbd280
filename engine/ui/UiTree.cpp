#include "engine/ui/UiTree.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollArea.h"

#include <algorithm>

namespace furrow {

glm::vec2 uiScreenSize(const World& world) {
    if (const auto* events = world.service<EventSystem>()) return events->screenSize();
    return Canvas::defaultScreenSize();
}

Canvas* rootCanvasOf(const SceneObject& object) {
    // The top-most live canvas, as visitUi sees it; for UI that is not showing, the top-most one.
    Canvas* live = nullptr;
    Canvas* any = nullptr;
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
          const std::function<void(const UiNode&)>& visit) {
    if (!object.activeInHierarchy()) return;
    UiNode node;
    node.object = &object;
    node.canvas = &canvas;
    if (&object == &canvas.object()) node.rect = canvas.rect();
    else if (const auto* layout = object.get<RectLayout>()) node.rect = layout->computeIn(parentRect);
    else node.rect = parentRect;
    if (clipFrom) {
        node.clipped = true;
        node.clip = clipFrom->clip;
    }
    visit(node);

    // A scroll area shows its content only inside its own rectangle.
    UiNode childClip = node;
    const UiNode* forChildren = clipFrom;
    if (const auto* area = object.get<ScrollArea>(); area && area->isLive()) {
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

void visitUi(const World& world, const std::function<void(const UiNode&)>& visit) {
    std::vector<Canvas*> roots;
    world.visitObjects([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return false;
        if (Canvas* c = o.get<Canvas>(); c && c->isLive() && !hasLiveCanvasAbove(o)) roots.push_back(c);
        return false;
    });
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : roots) walk(canvas->object(), *canvas, canvas->rect(), nullptr, visit);
}

std::vector<UiNode> collectUi(const World& world) {
    std::vector<UiNode> nodes;
    visitUi(world, [&](const UiNode& n) { nodes.push_back(n); });
    return nodes;
}

}  // namespace furrow
