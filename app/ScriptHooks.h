#pragma once
// What the script console reaches through modules it does not know: input, UI clicks, driving,
// audio volume and the game state. Each hook is set by the runtime once its module exists; while
// a hook is unset the console function that needs it raises "... is not available yet".
// A hook may throw std::exception to fail the script with its message.
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace furrow {

class Component;
struct ClassInfo;

// A driving command from a script; keys the script leaves out stay unset.
struct DriveCommand {
    std::optional<float> throttle, brake, steer;
};

struct ScriptHooks {
    std::function<void(std::string_view key)> keyDown;  // input.key_down(name)
    std::function<void(Component& target)> click;       // input.click(component)
    std::function<void(const DriveCommand&)> drive;     // input.drive{throttle=, brake=, steer=}
    std::function<float()> audioVolume;                 // audio.volume (read)
    std::function<void(float)> setAudioVolume;          // audio.volume = v
    // The process-wide game state: the object and its registered class (r.object<T>("...")),
    // or {nullptr, nullptr} while there is none.
    std::function<std::pair<void*, const ClassInfo*>()> gameState;

    void setGameStateAccessor(std::function<std::pair<void*, const ClassInfo*>()> accessor) {
        gameState = std::move(accessor);
    }
};

}  // namespace furrow
