/*
 * Translates SDL events into calls on one Input: named keys, numbered pointers at drawable pixel
 * positions, and axes. handle() is the way in; it returns true for the input and controller events
 * it takes, and false for window, background and unknown events, which leaves those to the caller
 * as well. Controller buttons become key names and so take the same path as the keyboard. Open
 * controllers and the fingers that are down are remembered between events, and setPixelScale()
 * must be kept up to date for pointers to land in the right place.
 */
#include "backends/sdl/SdlInput.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdl {

SdlInput::SdlInput(Input& input) : input_(input) {}

// Controllers unplugged earlier were closed and erased in handle(), so none is closed twice.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

// Two scales are needed because SDL gives the mouse in window points but fingers as fractions of
// the window: at 2 pixels a point, a mouse x of 100 becomes 200, while a finger at 0.5 on a
// drawable 1600 wide becomes 800.
void SdlInput::setPixelScale(glm::vec2 pixelsPerPoint, glm::vec2 drawablePixels) {
    pixelsPerPoint_ = pixelsPerPoint;
    drawable_ = drawablePixels;
}

// The ranges work because SDL numbers letters, digits and F1 to F12 consecutively: F5 is 4 past F1
// and gives "f5". Left and right modifiers share one name. A key without a name gives nullopt, and
// handle() then drops it.
std::optional<std::string> SdlInput::keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(1 + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return "escape";
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_TAB: return "tab";
        case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
        case SDLK_LCTRL: case SDLK_RCTRL: return "ctrl";
        case SDLK_LALT: case SDLK_RALT: return "alt";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_DELETE: return "delete";
        case SDLK_HOME: return "home";
        case SDLK_END: return "end";
        case SDLK_PAGEUP: return "pageup";
        case SDLK_PAGEDOWN: return "pagedown";
        default: return std::nullopt;
    }
}

std::optional<std::string> SdlInput::controllerButtonKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "t";
        case SDL_CONTROLLER_BUTTON_B: case SDL_CONTROLLER_BUTTON_BACK: case SDL_CONTROLLER_BUTTON_START:
            return "escape";
        case SDL_CONTROLLER_BUTTON_X: return "space";
        case SDL_CONTROLLER_BUTTON_Y: return "e";  // held: the engine start
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "n";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
        default: return std::nullopt;
    }
}

// With a dead zone of 0.2, a raw value of 19660 is about 0.6 and comes out as (0.6 - 0.2) / 0.8 =
// 0.5. Rescaling lets the value grow from zero at the edge of the dead zone instead of jumping,
// and full deflection still gives 1.
float SdlInput::axisValue(Sint16 raw, float deadZone) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
    // The upper limit keeps the divisor below at 0.05 or more.
    const float dz = std::clamp(deadZone, 0.f, 0.95f);
    if (std::abs(v) <= dz) return 0;
    return std::copysign((std::abs(v) - dz) / (1 - dz), v);
}

// Only a finger going down may create an entry. Motion or lifting of a finger not in the map, such
// as one cleared when the focus was lost, gives -1 and is ignored.
int SdlInput::touchPointer(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest id from 1 that no finger down uses; 0 is the mouse.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    // With fingers 1 and 2 down, lifting the first frees its id, and the next finger to touch gets
    // 1 again.
    fingers_[finger] = id;
    return id;
}

void SdlInput::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The instance id stays with a device while it is connected, whereas the index i can shift
        // as others come and go; so the map goes by the id, and this can run again without opening
        // a controller twice.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (controllers_.count(id)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            controllers_[id] = pad;
            log::info("input: game controller \"{}\" connected", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
    }
}

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeats; Input is told of the first press and the release only.
            if (e.key.repeat) return true;
            const auto name = keyName(e.key.keysym.sym);
            if (!name) return true;
            if (e.type == SDL_KEYDOWN) input_.keyDown(*name);
            else input_.keyUp(*name);
            return true;
        }
        // Typed text comes separately from the key events, already shaped by the keyboard layout
        // and input method.
        case SDL_TEXTINPUT:
            input_.textEntered(e.text.text);
            return true;

        // SDL also reports touches as a mouse; those come through the finger events instead.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            const float x = static_cast<float>(e.button.x) * pixelsPerPoint_.x;
            const float y = static_cast<float>(e.button.y) * pixelsPerPoint_.y;
            if (e.type == SDL_MOUSEBUTTONDOWN) input_.pointerDown(0, x, y);
            else input_.pointerUp(0, x, y);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            input_.pointerMove(0, static_cast<float>(e.motion.x) * pixelsPerPoint_.x,
                               static_cast<float>(e.motion.y) * pixelsPerPoint_.y);
            return true;

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = touchPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;
            const float x = e.tfinger.x * drawable_.x, y = e.tfinger.y * drawable_.y;
            if (e.type == SDL_FINGERDOWN) input_.pointerDown(id, x, y);
            else if (e.type == SDL_FINGERMOTION) input_.pointerMove(id, x, y);
            else {
                input_.pointerUp(id, x, y);
                // Erased only after the release is passed on; from here the id can go to another
                // finger.
                fingers_.erase(e.tfinger.fingerId);
            }
            return true;
        }

        case SDL_CONTROLLERDEVICEADDED:
            openControllers();
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal SDL gives the instance id, which is the map's key; on connection it gives
            // a device index, so that case searches all devices instead.
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
                log::info("input: a game controller was disconnected");
            }
            // The buttons held on a controller that is gone will send no release of their own.
            input_.releaseAll();
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = axisValue(e.caxis.value, stickDeadZone);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: input_.setAxis("Horizontal", v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: input_.setAxis("Vertical", -v); break;  // up reads negative
                // Triggers run from 0 to 1 after the dead zone; a negative reading counts as not
                // pressed.
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input_.setAxis(throttleAxis, std::max(v, 0.f)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input_.setAxis(brakeAxis, std::max(v, 0.f)); break;
                default: break;
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto key = controllerButtonKey(e.cbutton.button);
            if (!key) return true;
            if (e.type == SDL_CONTROLLERBUTTONDOWN) input_.keyDown(*key);
            else input_.keyUp(*key);
            return true;
        }

        case SDL_WINDOWEVENT:
            // Keys released while another window has the focus would stay held otherwise.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.loseFocus();
                // The ids are forgotten too, so later motion of these fingers is ignored until
                // they touch again.
                fingers_.clear();
            }
            return false;
        case SDL_APP_WILLENTERBACKGROUND:  // a phone's call or home button
            input_.loseFocus();
            fingers_.clear();
            return false;
        default:
            return false;
    }
}

}  // namespace furrow::sdl
