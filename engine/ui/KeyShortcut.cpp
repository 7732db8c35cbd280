/*
 * Turns a key into clicks or held presses on the components of its own object. onFrame() polls
 * Input by key name; hold mode drives the pointer handlers through press(), while click mode goes
 * to the Button, after the back key has been settled by enable order.
 */
#include "engine/ui/KeyShortcut.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"

namespace furrow {

namespace {
constexpr const char* backKey = "escape";
std::uint64_t nextEnabledOrder = 1;
}  // namespace

// Enabling again draws a new, higher number, so a reopened panel's shortcut comes out on top in
// onTop().
void KeyShortcut::onEnabled() { enabledOrder_ = nextEnabledOrder++; }

void KeyShortcut::onDisabled() {
    if (held_) press(false);
}

// Among the live back shortcuts of this world, whether this one was enabled last.
bool KeyShortcut::onTop() const {
    bool top = true;
    world().forEachLive<KeyShortcut>([&](const KeyShortcut* other) {
        if (other != this && other->key == key && other->enabledOrder_ > enabledOrder_) top = false;
    });
    return top;
}

void KeyShortcut::press(bool down) {
    held_ = down;
    PointerEvent e;
    e.synthetic = true;
    for (const auto& c : object().components()) {
        // Presses skip components that are not live, but releases reach them too, so a handler
        // disabled during the hold still gets its release.
        if (!c->isLive() && down) continue;
        if (auto* handler = dynamic_cast<PointerHandler*>(c.get())) {
            if (down) handler->onPointerPressed(e);
            else handler->onPointerReleased(e);
        }
    }
}

void KeyShortcut::onFrame() {
    Input* input = world().service<Input>();
    if (!input || key.empty()) return;
    if (hold) {
        if (!held_ && input->keyWentDown(key)) press(true);
        else if (held_ && !input->keyHeld(key)) press(false);
        return;
    }
    if (!input->keyWentDown(key)) return;
    const bool back = key == backKey;
    if (back && (input->backTaken() || !onTop())) return;
    Button* button = object().get<Button>();
    if (!button || !button->isLive() || !button->interactable) return;
    // Taken before the click, because a listener may enable another back shortcut, which would
    // then be on top for this same press.
    if (back) input->takeBack();
    button->click();
}

void KeyShortcut::reflect(TypeRegistry& r) {
    r.component<KeyShortcut>("KeyShortcut").field("key", &KeyShortcut::key).field("hold", &KeyShortcut::hold);
}

}  // namespace furrow
