#pragma once
// SDL's events as the engine's Input: keys by name, the mouse as pointer 0 (its left button),
// touches as pointers 1, 2, ... in the order fingers go down, text typed, and game controllers:
//
//   left stick      "Horizontal" (steer) and "Vertical" (push forward to drive) axes
//   right trigger   "Throttle" axis (0..1)        left trigger   "Brake" axis (0..1)
//   A               "t", the tool button          B, Back, Start "escape", the back key
//   X               "space", the brake            right shoulder "n", nitro
//   d-pad           the arrow keys
//
// Positions come in window points and go to Input in drawable pixels (high-DPI screens have more
// pixels than points); the owner says how they relate with setPixelScale.
#include "engine/input/Input.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <string>

namespace furrow {
class Input;
}

namespace furrow::sdl {

class SdlInput {
public:
    static constexpr const char* throttleAxis = Input::throttleAxis;
    static constexpr const char* brakeAxis = Input::brakeAxis;

    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Pixels per window point, and the drawable's size in pixels (touches come as fractions of it).
    void setPixelScale(glm::vec2 pixelsPerPoint, glm::vec2 drawablePixels);
    // Sticks inside this share of their travel read 0.
    float stickDeadZone = 0.15f;

    // Hands one event to Input; false for events that are not input (window, quit...).
    bool handle(const SDL_Event& event);
    // Opens the controllers plugged in now (later ones open as they are added).
    void openControllers();

    // The Input name of a key, or nothing for keys the game does not know.
    static std::optional<std::string> keyName(SDL_Keycode key);
    // The key a controller button stands for, or nothing.
    static std::optional<std::string> controllerButtonKey(Uint8 button);
    // A stick or trigger reading (-32768..32767) as -1..1 with the dead zone taken out.
    static float axisValue(Sint16 raw, float deadZone);

private:
    int touchPointer(SDL_FingerID finger, bool create);

    Input& input_;
    glm::vec2 pixelsPerPoint_{1, 1};
    glm::vec2 drawable_{1280, 720};
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace furrow::sdl
