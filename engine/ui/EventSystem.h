#pragma once
// Routes pointer input to the UI. The backend (through Input) reports presses, moves and releases
// in screen pixels at any time; they are queued and handled at the start of the next frame, in
// the order they came, before any component's frame update. Each is converted to the units of
// every root canvas and hit-tested against the live widgets with raycastTarget set (see
// UiTree.h for the order); the top-most widget under the pointer takes it, and the event goes to
// the handlers on its object or the nearest ancestor that has some (PointerHandler.h):
//
//   press    -> onPointerPressed on the pressed object; an input field there takes the focus,
//               any other focused field ends its edit;
//   move     -> past dragThreshold canvas units: onDragBegan, then onDragged on every move;
//   release  -> onPointerReleased on the pressed object (wherever the pointer is now), then
//               onPointerClicked if the pointer is over that same object and no other object
//               took a drag, then onDragEnded.
//
// Each pointer id is followed on its own, so two fingers can hold two buttons.
//
// Scripts tap widgets with click(widget): a press and release at the widget's centre in the next
// frame. Like a real tap it goes to whatever is top-most there: a widget covered by a popup
// clicks the popup, and an inactive widget's centre hits what lies under it. A warning names the
// object that took the tap when it is not the widget's own.
//
// The world does not own the system: its owner calls world.addSystem and world.provide, and
// clears the world (or provides nullptr) before the system goes, since input fields that stop
// being live tell it so.
#include "engine/base/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/PointerHandler.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace furrow {

class Component;
class InputField;
class SceneObject;
class TypeRegistry;

class EventSystem : public WorldSystem {
public:
    // Pointer ids of the synthetic taps, apart from the backend's pointers.
    static constexpr int clickPointer = -2;
    static constexpr int holdPointer = -1;

    explicit EventSystem(World& world);

    // The screen in pixels; canvases scale to it. 1920x1080 until the backend says otherwise.
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 pixels);

    // Canvas units a held pointer must move before a drag begins.
    float dragThreshold = 10;

    // ---- device pointers, in screen pixels (queued for the next frame) ----
    void pointerDown(int pointer, glm::vec2 screen);
    void pointerMove(int pointer, glm::vec2 screen);
    void pointerUp(int pointer, glm::vec2 screen);
    void pressAt(glm::vec2 screen, int pointer = 0) { pointerDown(pointer, screen); }
    void releaseAt(glm::vec2 screen, int pointer = 0) { pointerUp(pointer, screen); }

    // ---- synthetic taps at a widget's centre, taken when the next frame starts ----
    // A press and a release in the same frame (the console's input.click).
    void click(Component& widget);
    // A press that stays down until release(): for widgets that must be held.
    void press(Component& widget);
    void release(Component& widget);

    // ---- text for the focused input field (queued like the pointers) ----
    void typeText(std::string utf8);
    void deleteBackward();
    void submit();  // return: ends the focused field's edit
    InputField* focusedField() const;

    // The top-most widget's object under a screen point now, or nullptr.
    SceneObject* hitTest(glm::vec2 screen) const;
    // Whether a pointer (by id) went down on a widget and is still held; game code that reads taps
    // on the world skips those.
    bool isPointerOverUi(int pointer = 0) const;

    void frameStarted(World& world) override;

    static void reflect(TypeRegistry& registry);

private:
    friend class InputField;
    enum class Kind { Down, Move, Up, Text, Backspace, Submit };
    struct Pending {
        Kind kind;
        int pointer = 0;
        glm::vec2 screen{0};
        bool atWidget = false;  // position taken from `widget` when handled
        Ref<Component> widget;
        std::string text;
    };
    struct Track {
        Ref<SceneObject> pressTarget;
        Ref<SceneObject> dragTarget;
        glm::vec2 pressScreen{0};
        glm::vec2 lastScreen{0};
        bool dragging = false;
        bool clickable = true;
        bool synthetic = false;
        bool overUi = false;  // the press hit a widget
    };

    void handle(const Pending& event);
    void handleDown(int pointer, glm::vec2 screen, bool synthetic, const Component* intended);
    void handleMove(int pointer, glm::vec2 screen);
    void handleUp(int pointer, glm::vec2 screen, bool cancelled = false);
    PointerEvent makeEvent(int pointer, const Track& track, glm::vec2 screen, glm::vec2 previous,
                           const SceneObject& receiver) const;
    void setFocus(InputField* field);
    void forgetFocus(const InputField& field);

    World& world_;
    glm::vec2 screenSize_{1920, 1080};
    std::vector<Pending> pending_;
    std::unordered_map<int, Track> tracks_;
    Ref<Component> focused_;
};

}  // namespace furrow
