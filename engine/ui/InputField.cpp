/*
 * Edits a field's text while it holds the focus. focus() and endEdit() change the field's own flag
 * and tell the EventSystem, when the world has one, so both agree on who is focused. Typing and
 * deleting work on whole UTF-8 characters and finish in changed(), which updates the displayed
 * Text before the listeners run.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace furrow {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx: in "é" (C3 A9) the mask turns A9 into 80, but
// C3 into C0.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t countCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!isContinuationByte(c)) ++n;
    return n;
}
}  // namespace

void InputField::focus() {
    if (!isLive() || !interactable || focused_) return;
    if (auto* events = world().service<EventSystem>()) events->setFocus(this);
    focused_ = true;
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before the listeners run, so an endEdit() called from one of them returns at once
    // instead of raising onEndEdit again.
    focused_ = false;
    if (auto* events = world().service<EventSystem>()) events->forgetFocus(*this);
    onEndEdit.invoke();
}

void InputField::typeText(std::string_view utf8) {
    if (!focused_ || utf8.empty()) return;
    std::size_t count = countCodePoints(text);
    std::size_t taken = 0;
    // Whole code points only, so the limit never splits a character.
    while (taken < utf8.size()) {
        std::size_t end = taken + 1;
        while (end < utf8.size() && isContinuationByte(utf8[end])) ++end;
        // With a limit of 5 and 4 characters present, typing "éa" takes the two bytes of "é" and
        // drops the "a". Text already past the limit stays, but nothing is added.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        ++count;
        taken = end;
    }
    if (taken == 0) return;
    text.append(utf8.substr(0, taken));
    changed();
}

void InputField::deleteBackward() {
    if (!focused_ || text.empty()) return;
    // Steps back from the last byte to the character's lead byte: for "aé" (61 C3 A9) end goes
    // from 2 to 1, and the erase leaves "a".
    std::size_t end = text.size() - 1;
    while (end > 0 && isContinuationByte(text[end])) --end;
    text.erase(end);
    changed();
}

void InputField::changed() {
    showText();
    onValueChanged.invoke();
}

// Also runs in every late frame, so text assigned directly, without typing, reaches the display
// too.
void InputField::showText() {
    if (Text* shown = textComponent.get()) shown->text = text;
}

void InputField::onPointerPressed(const PointerEvent& event) {
    Selectable::onPointerPressed(event);
    focus();
}

// Losing the object (a closed menu) drops the focus without ending the edit: nobody is there to
// read the result.
void InputField::onDisabled() {
    Selectable::onDisabled();
    if (focused_) {
        focused_ = false;
        if (auto* events = world().service<EventSystem>()) events->forgetFocus(*this);
    }
}

void InputField::reflect(TypeRegistry& r) {
    r.component<InputField, Selectable>("InputField")
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .field("textComponent", &InputField::textComponent)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("onValueChanged", &InputField::onValueChanged)
        .computed<bool>("focused", [](const InputField& f) { return f.isFocused(); })
        .operation("focus", &InputField::focus)
        .operation("endEdit", &InputField::endEdit);
}

}  // namespace furrow
