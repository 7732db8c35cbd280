#pragma once
// A one-line text entry (the player's name). Pressing it gives it the focus; while focused it
// takes the text the backend types and backspaces through the EventSystem. The edit ends on
// return, on a press anywhere else, or by endEdit(); then onEndEdit is raised and its listeners
// read `text`. The displayed Text (textComponent) is kept in step; the front end draws that.
#include "engine/base/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace furrow {

class Text;

class InputField : public Selectable {
public:
    std::string text;
    // Most characters (code points) typing may reach; 0 for no limit. Text set directly is kept.
    int characterLimit = 0;
    Ref<Text> textComponent;
    SceneEvent onEndEdit;
    SceneEvent onValueChanged;

    bool isFocused() const { return focused_; }
    // Takes the focus from any other field (ending its edit).
    void focus();
    // Ends the edit when focused: drops the focus and raises onEndEdit.
    void endEdit();
    // Appends UTF-8 text (up to the character limit) while focused.
    void typeText(std::string_view utf8);
    // Removes the last character while focused.
    void deleteBackward();

    void onPointerPressed(const PointerEvent& event) override;

    static void reflect(TypeRegistry& registry);

protected:
    void onDisabled() override;
    void onLateFrame() override { showText(); }

private:
    friend class EventSystem;
    void showText();
    void changed();

    bool focused_ = false;
};

}  // namespace furrow
