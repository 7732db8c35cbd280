#pragma once
// A world with the UI registered and an EventSystem on a 1920x1080 screen, so a 1920x1080 canvas
// has one canvas unit per pixel; plus probes that record the pointer and drag calls they get.
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace furrow::testing {

inline std::vector<std::string> uiJournal;

// Records press, release and click, tagged with its label.
class PointerProbe : public Component, public PointerHandler {
public:
    std::string label = "probe";
    PointerEvent last;
    void onPointerPressed(const PointerEvent& e) override { note("pressed", e); }
    void onPointerReleased(const PointerEvent& e) override { note("released", e); }
    void onPointerClicked(const PointerEvent& e) override { note("clicked", e); }

private:
    void note(const char* what, const PointerEvent& e) {
        last = e;
        uiJournal.push_back(label + ":" + what);
    }
};

class DragProbe : public Component, public DragHandler {
public:
    std::string label = "drag";
    std::vector<glm::vec2> deltas;
    void onDragBegan(const PointerEvent&) override { uiJournal.push_back(label + ":began"); }
    void onDragged(const PointerEvent& e) override {
        deltas.push_back(e.delta);
        uiJournal.push_back(label + ":dragged");
    }
    void onDragEnded(const PointerEvent&) override { uiJournal.push_back(label + ":ended"); }
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : world(registry), events(world) {
        registerCoreTypes(registry);
        registerUiTypes(registry);
        world.addSystem(events);
        world.provide<EventSystem>(&events);
        uiJournal.clear();
    }
    // The world's objects go before the event system their input fields talk to.
    ~UiFixture() override { world.clear(); }

    SceneObject& canvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        SceneObject& o = world.createObject(name);
        o.add<Canvas>().sortingOrder = sortingOrder;
        return o;
    }
    // An object whose rectangle is `r` relative to its parent's top-left corner.
    SceneObject& placed(SceneObject& parent, const std::string& name, UiRect r) {
        SceneObject& o = world.createObject(name, &parent);
        o.add<RectLayout>().pin(glm::vec2(0), r.size, r.min, glm::vec2(0));
        return o;
    }
    template <class T>
    T& widget(SceneObject& parent, const std::string& name, UiRect r) {
        return placed(parent, name, r).template add<T>();
    }
    PointerProbe& pointerProbe(SceneObject& o, std::string label) {
        auto& p = o.add<PointerProbe>();
        p.label = std::move(label);
        return p;
    }

    void frame() { world.runFrame(1.f / 60); }
    void tap(glm::vec2 p) {
        events.pressAt(p);
        events.releaseAt(p);
        frame();
    }
    std::vector<std::string> take() {
        auto j = uiJournal;
        uiJournal.clear();
        return j;
    }

    TypeRegistry registry;
    World world;
    EventSystem events;
};

using Lines = std::vector<std::string>;

}  // namespace furrow::testing
