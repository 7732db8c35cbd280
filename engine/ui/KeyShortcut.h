#pragma once
// A key that does what a finger would on this object, so keyboards and gamepads reach the
// on-screen controls:
//
//   click mode (hold false): the key going down clicks the Button on this object, when it is live
//                            and interactable;
//   hold mode  (hold true):  the key going down presses the object's pointer handlers and its
//                            release (or the object going away) releases them, as holding a
//                            finger on it would.
//
// The back key ("escape": Escape, the gamepad's back buttons, a phone's back key) is shared: of
// the live shortcuts on it, only the one enabled last acts (the panel on top), and it takes the
// press, so what lies below does not act on it too (see Input::takeBack).
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

namespace furrow {

class TypeRegistry;

class KeyShortcut : public Component {
public:
    std::string key;  // a key name of Input
    bool hold = false;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    void press(bool down);
    bool onTop() const;

    bool held_ = false;
    std::uint64_t enabledOrder_ = 0;
};

}  // namespace furrow
