#pragma once
// The player's input as the game reads it during a frame: keys, the back key, pointers and
// touches, named axes and the device's tilt.
//
// The backend reports raw events at any time (keyDown, pointerDown, setAxis...). They are taken
// in order when the next frame starts, so everything the game reads is constant for a whole frame:
// a key that went down before frame N reads as went-down for exactly frame N and held from then
// until the frame its release is taken, which reads as went-up. A key (or pointer) changes at most
// once per frame: a tap that goes down and up between two frames reads as down in one frame and up
// in the next, so no press is lost.
//
// Pointer events also go to the world's EventSystem (if it has one) for the UI. Text typed and
// the return and backspace keys go to the focused input field through it as well.
//
// Key names are lower case: "escape", "space", "return", "backspace", "tab", "shift", "ctrl",
// "alt", "up", "down", "left", "right", "a".."z", "0".."9", "f1".."f12". Names are matched without
// regard to case. The back key (Escape on the desktop, the system back button on phones) is
// "escape".
//
// The world does not own the system: its owner calls world.addSystem and world.provide.
#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace furrow {

class EventSystem;
class TypeRegistry;

class Input : public WorldSystem {
public:
    struct Pointer {
        int id = 0;
        glm::vec2 position{0};  // screen pixels
        glm::vec2 delta{0};     // movement in this frame
        bool wentDown = false, held = false, wentUp = false;
    };

    // The analogue pedals of a game controller (its triggers), 0..1, set with setAxis.
    static constexpr const char* throttleAxis = "Throttle";
    static constexpr const char* brakeAxis = "Brake";

    explicit Input(World& world);

    // ---- raw events from the backend, at any time ----
    void keyDown(std::string_view name);
    void keyUp(std::string_view name);
    // Pointer 0 is the mouse (its main button); touches use their finger ids.
    void pointerDown(int id, float x, float y);
    void pointerMove(int id, float x, float y);
    void pointerUp(int id, float x, float y);
    // An analogue axis from a device (gamepad stick), -1..1; added to the keys of the axis.
    void setAxis(std::string_view axis, float value);
    // The device's acceleration in g (a phone lying flat, screen up, reads (0, 0, -1)).
    void setTilt(glm::vec3 acceleration) { tilt_ = acceleration; }
    void textEntered(std::string_view utf8);
    // Whatever is held is released in the next frame (a device went away).
    void releaseAll();
    // The window lost the focus (or the app went to the background): releaseAll, and the next
    // frame reads focusLost().
    void loseFocus();

    // ---- for scripts ----
    // The key goes down in the next frame and up in the one after. False (with a message in the
    // log) for a name that is not a key.
    bool pressKeyForOneFrame(std::string_view name);
    static bool isKnownKey(std::string_view name);
    // "unknown key ...; keys are ...": the message for a name isKnownKey refuses.
    static std::string unknownKeyMessage(std::string_view name);

    // ---- read by the game during a frame ----
    bool keyWentDown(std::string_view name) const;
    bool keyHeld(std::string_view name) const;
    bool keyWentUp(std::string_view name) const;
    bool anyKeyWentDown() const;
    bool backPressed() const { return keyWentDown("escape"); }
    // The back press of this frame was acted on (a panel closed); the rest of the frame leaves it.
    void takeBack() { backTaken_ = true; }
    bool backTaken() const { return backTaken_; }
    // The focus went away just before this frame.
    bool focusLost() const { return focusLost_; }

    Pointer pointer(int id = 0) const;
    glm::vec2 pointerPosition(int id = 0) const { return pointer(id).position; }
    bool pointerWentDown(int id = 0) const { return pointer(id).wentDown; }
    bool pointerHeld(int id = 0) const { return pointer(id).held; }
    bool pointerWentUp(int id = 0) const { return pointer(id).wentUp; }
    // Pointers held, or released in this frame, by id (the mouse counts while its button is held).
    std::vector<Pointer> touches() const;
    int touchCount() const;  // held ones

    // Named axes, -1..1: "Horizontal" (left/a -1, right/d +1) and "Vertical" (down/s -1, up/w +1),
    // plus any axis set by setAxis. axisRaw is the keys and device value as they are; axis eases
    // towards it by `axisSensitivity` units a second (and back to 0 by `axisGravity`), jumping to 0
    // when the direction reverses.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const;
    float axisSensitivity = 3;
    float axisGravity = 3;

    glm::vec3 tilt() const { return tilt_; }

    void frameStarted(World& world) override;

    static void reflect(TypeRegistry& registry);

private:
    struct Button {
        bool held = false, wentDown = false, wentUp = false;
    };
    struct KeyEvent {
        std::string name;
        bool down;
    };
    enum class PointerKind { Down, Move, Up };
    struct PointerEvent {
        int id;
        PointerKind kind;
        glm::vec2 position;
    };
    struct Axis {
        std::vector<std::string> positive, negative;
        float device = 0;
        float raw = 0;
        float smooth = 0;
    };

    void latchKeys();
    void latchPointers();
    void updateAxes(float seconds);
    EventSystem* events() const;

    World& world_;
    std::unordered_map<std::string, Button> keys_;
    std::vector<KeyEvent> pendingKeys_;
    std::unordered_map<int, Pointer> pointers_;
    std::vector<PointerEvent> pendingPointers_;
    std::unordered_map<std::string, Axis> axes_;
    glm::vec3 tilt_{0, 0, -1};
    bool focusLostPending_ = false, focusLost_ = false;
    bool backTaken_ = false;
};

}  // namespace furrow
