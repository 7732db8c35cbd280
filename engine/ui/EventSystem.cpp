/*
 * Queues pointer and text input and hands it to the UI when a frame starts. A press is hit-tested
 * and opens a track for its pointer, which fixes the objects that get the press and the drag;
 * later moves and the release go to those objects, wherever the pointer is by then. Scripted taps
 * take the same path, aimed at the centre of their widget, so whatever covers the widget gets
 * them. Text, backspace and submit go to the focused input field and are dropped without one.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiTree.h"
#include "engine/ui/Widget.h"

namespace furrow {

namespace {

template <class H>
bool hasLive(const SceneObject& object) {
    for (const auto& c : object.components())
        if (c->isLive() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object that handles events of kind H for a hit: the hit object or its nearest ancestor
// with a live H.
template <class H>
SceneObject* handlerFor(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        if (hasLive<H>(*o)) return o;
    return nullptr;
}

// Calls `f` on each live H of `target`, from a list taken first: handlers may change the object.
template <class H, class F>
void deliver(SceneObject* target, F&& f) {
    if (!target) return;
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (c->isLive() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    // Looked up again before its call, as an earlier handler may have destroyed this one or left
    // it no longer live.
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.get(); c && c->isLive()) f(*dynamic_cast<H*>(c));
}

// An object outside any canvas gets 1, so its units are plain pixels.
float scaleOf(const SceneObject& object) {
    const Canvas* canvas = rootCanvasOf(object);
    return canvas ? canvas->scaleFactor() : 1.f;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

void EventSystem::setScreenSize(glm::vec2 pixels) {
    // Negated so that NaN is refused as well; the size set before stays.
    if (!(pixels.x > 0 && pixels.y > 0)) {
        log::warn("screen size {}x{} ignored: both sides must be positive", pixels.x, pixels.y);
        return;
    }
    screenSize_ = pixels;
}

// Only queued here: no handler runs before frameStarted(), and events keep the order in which they
// were queued.
void EventSystem::pointerDown(int pointer, glm::vec2 screen) { pending_.push_back({Kind::Down, pointer, screen, false, {}, {}}); }
void EventSystem::pointerMove(int pointer, glm::vec2 screen) { pending_.push_back({Kind::Move, pointer, screen, false, {}, {}}); }
void EventSystem::pointerUp(int pointer, glm::vec2 screen) { pending_.push_back({Kind::Up, pointer, screen, false, {}, {}}); }

void EventSystem::click(Component& widget) {
    // Both halves are handled in the same frame. The position is left empty, as handle() works it
    // out for each half from the layout at that time.
    pending_.push_back({Kind::Down, clickPointer, {}, true, Ref<Component>(&widget), {}});
    pending_.push_back({Kind::Up, clickPointer, {}, true, Ref<Component>(&widget), {}});
}
// Leaves a track open under holdPointer until release(), or until another press under that
// pointer.
void EventSystem::press(Component& widget) { pending_.push_back({Kind::Down, holdPointer, {}, true, Ref<Component>(&widget), {}}); }
void EventSystem::release(Component& widget) { pending_.push_back({Kind::Up, holdPointer, {}, true, Ref<Component>(&widget), {}}); }

void EventSystem::typeText(std::string utf8) { pending_.push_back({Kind::Text, 0, {}, false, {}, std::move(utf8)}); }
void EventSystem::deleteBackward() { pending_.push_back({Kind::Backspace, 0, {}, false, {}, {}}); }
void EventSystem::submit() { pending_.push_back({Kind::Submit, 0, {}, false, {}, {}}); }

InputField* EventSystem::focusedField() const {
    // The cast relies on setFocus() storing input fields only. A field that has stopped editing by
    // itself counts as no focus.
    auto* field = static_cast<InputField*>(focused_.get());
    return field && field->isFocused() ? field : nullptr;
}

void EventSystem::setFocus(InputField* field) {
    InputField* current = focusedField();
    if (current == field) return;
    if (current) current->endEdit();
    // Stored after endEdit(), so that a forgetFocus() for the old field cannot clear the new one.
    // A null field just ends the current edit.
    focused_ = field;
}

void EventSystem::forgetFocus(const InputField& field) {
    // Only the holder may clear the focus; a field that has already lost it to another changes
    // nothing.
    if (focused_.get() == &field) focused_ = nullptr;
}

SceneObject* EventSystem::hitTest(glm::vec2 screen) const {
    SceneObject* top = nullptr;
    visitUi(world_, [&](const UiNode& node) {
        // Node rectangles are in canvas units, so the point is converted for each node's own
        // canvas.
        const glm::vec2 p = node.canvas->toCanvas(screen);
        if (!node.rect.contains(p) || (node.clipped && !node.clip.contains(p))) return;
        for (const auto& c : node.object->components()) {
            const auto* widget = dynamic_cast<const Widget*>(c.get());
            if (widget && widget->isLive() && widget->raycastTarget) {
                top = node.object;  // later nodes are drawn over earlier ones
                return;
            }
        }
    });
    return top;
}

// Tells where the press landed, not where the pointer is now; false for a pointer that is not
// down.
bool EventSystem::isPointerOverUi(int pointer) const {
    auto it = tracks_.find(pointer);
    return it != tracks_.end() && it->second.overUi;
}

void EventSystem::frameStarted(World&) {
    // Handlers may queue more (a click from a script run by a click): those wait for the next frame.
    std::vector<Pending> events;
    // The swap also keeps the loop valid: a handler that queues an event grows pending_, not the
    // list being walked.
    events.swap(pending_);
    for (const Pending& event : events) handle(event);
}

void EventSystem::handle(const Pending& event) {
    glm::vec2 screen = event.screen;
    const Component* intended = nullptr;
    if (event.atWidget) {
        const Component* widget = event.widget.get();
        if (!widget) {
            // Once per tap: its release has nothing to release.
            if (event.kind == Kind::Down)
                log::warn("a scripted tap was dropped: its widget was destroyed before the frame started");
            return;
        }
        const SceneObject& object = widget->object();
        // The centre is in canvas units and the hit test wants pixels: a centre of (400, 300) at
        // scale 2 becomes (800, 600).
        screen = layoutRectOf(object).centre() * scaleOf(object);
        intended = widget;
    }
    switch (event.kind) {
        case Kind::Down: handleDown(event.pointer, screen, event.atWidget, intended); break;
        case Kind::Move: handleMove(event.pointer, screen); break;
        case Kind::Up: handleUp(event.pointer, screen); break;
        case Kind::Text:
            if (InputField* field = focusedField()) field->typeText(event.text);
            break;
        case Kind::Backspace:
            if (InputField* field = focusedField()) field->deleteBackward();
            break;
        case Kind::Submit:
            if (InputField* field = focusedField()) field->endEdit();
            break;
    }
}

PointerEvent EventSystem::makeEvent(int pointer, const Track& track, glm::vec2 screen, glm::vec2 previous,
                                    const SceneObject& receiver) const {
    // Positions are given in the receiver's canvas units, so the same pointer may yield other
    // numbers for press and drag targets on different canvases.
    const float scale = scaleOf(receiver);
    PointerEvent e;
    e.pointerId = pointer;
    e.screenPosition = screen;
    e.position = screen / scale;
    e.pressPosition = track.pressScreen / scale;
    e.delta = (screen - previous) / scale;
    e.synthetic = track.synthetic;
    return e;
}

void EventSystem::handleDown(int pointer, glm::vec2 screen, bool synthetic, const Component* intended) {
    // A press without a release for the same pointer (a lost event): release it first, unclicked.
    if (auto it = tracks_.find(pointer); it != tracks_.end()) handleUp(pointer, it->second.lastScreen, true);

    SceneObject* hit = hitTest(screen);
    Track track;
    // Sought separately: for a press handler inside a drag handler, the inner object gets the
    // press and the outer one the drag.
    track.pressTarget = handlerFor<PointerHandler>(hit);
    track.dragTarget = handlerFor<DragHandler>(hit);
    track.pressScreen = track.lastScreen = screen;
    track.synthetic = synthetic;
    track.overUi = hit != nullptr;
    tracks_[pointer] = track;

    if (intended) {
        // Only warns, and the press still goes to what was hit. Handlers are compared instead of
        // widgets, so a hit on a child of the intended button raises no warning.
        SceneObject* wanted = handlerFor<PointerHandler>(&intended->object());
        if (!wanted) wanted = &intended->object();
        if (track.pressTarget.get() != wanted)
            log::warn("a scripted tap on \"{}\" went to \"{}\", which is on top of it there",
                      intended->object().path(), hit ? hit->path() : std::string("nothing"));
    }

    SceneObject* target = track.pressTarget.get();
    // Comes before the return below, so that a press on empty space ends the edit too.
    if (InputField* field = focusedField(); field && &field->object() != target) field->endEdit();
    if (!target) return;
    const PointerEvent e = makeEvent(pointer, track, screen, screen, *target);
    deliver<PointerHandler>(target, [&](PointerHandler& h) { h.onPointerPressed(e); });
}

void EventSystem::handleMove(int pointer, glm::vec2 screen) {
    auto it = tracks_.find(pointer);
    if (it == tracks_.end()) return;  // hovering: nothing in the UI reacts to it
    // Read before lastScreen is overwritten, as the drag's delta is measured from it.
    const glm::vec2 previous = it->second.lastScreen;
    it->second.lastScreen = screen;
    SceneObject* dragTarget = it->second.dragTarget.get();
    if (!dragTarget) return;

    if (!it->second.dragging) {
        // Measured from the press point, so slow small moves add up, and in canvas units: 30
        // pixels at scale 2 count as 15.
        const float moved = glm::length(screen - it->second.pressScreen) / scaleOf(*dragTarget);
        if (moved < dragThreshold) return;
        it->second.dragging = true;
        // A drag taken by another object than the pressed one rules out the click; when both are
        // the same object, a click can still follow.
        if (dragTarget != it->second.pressTarget.get()) it->second.clickable = false;
        const PointerEvent began = makeEvent(pointer, it->second, screen, screen, *dragTarget);
        deliver<DragHandler>(dragTarget, [&](DragHandler& h) { h.onDragBegan(began); });
    }
    // Handlers may have released the pointer (a lost-event release) or replaced the map entry.
    it = tracks_.find(pointer);
    if (it == tracks_.end() || !it->second.dragging) return;
    // The move that starts a drag gets here as well, so onDragBegan, with no delta, is followed at
    // once by onDragged.
    const PointerEvent e = makeEvent(pointer, it->second, screen, previous, *dragTarget);
    deliver<DragHandler>(dragTarget, [&](DragHandler& h) { h.onDragged(e); });
}

void EventSystem::handleUp(int pointer, glm::vec2 screen, bool cancelled) {
    auto it = tracks_.find(pointer);
    if (it == tracks_.end()) return;
    // Copied and erased before any handler runs, so handlers already find the pointer up. A
    // cancelled release still sends the release and the drag's end, but no click.
    const Track track = it->second;
    tracks_.erase(it);

    SceneObject* target = track.pressTarget.get();
    if (target) {
        const PointerEvent e = makeEvent(pointer, track, screen, track.lastScreen, *target);
        deliver<PointerHandler>(target, [&](PointerHandler& h) { h.onPointerReleased(e); });
        // Hit-tested after the release handlers, which may have closed what was under the pointer.
        if (!cancelled && track.clickable && handlerFor<PointerHandler>(hitTest(screen)) == target)
            deliver<PointerHandler>(target, [&](PointerHandler& h) { h.onPointerClicked(e); });
    }
    // Comes last, after release and click. The reference is read only now, as those handlers may
    // have destroyed the object.
    if (SceneObject* dragTarget = track.dragTarget.get(); dragTarget && track.dragging) {
        const PointerEvent e = makeEvent(pointer, track, screen, track.lastScreen, *dragTarget);
        deliver<DragHandler>(dragTarget, [&](DragHandler& h) { h.onDragEnded(e); });
    }
}

void EventSystem::reflect(TypeRegistry& r) {
    // Setting screenSize goes through setScreenSize(), so a size that is not positive is refused
    // here too.
    r.object<EventSystem>("EventSystem")
        .operationWith<void, Component*>("click", [](EventSystem& s, Component* widget) {
            if (widget) s.click(*widget);
            else log::warn("EventSystem.click: no widget given");
        })
        .operationWith<void, glm::vec2>("pressAt", [](EventSystem& s, glm::vec2 p) { s.pressAt(p); })
        .operationWith<void, glm::vec2>("releaseAt", [](EventSystem& s, glm::vec2 p) { s.releaseAt(p); })
        .computed<glm::vec2>("screenSize", [](const EventSystem& s) { return s.screenSize(); },
                             [](EventSystem& s, glm::vec2 v) { s.setScreenSize(v); });
}

}  // namespace furrow
