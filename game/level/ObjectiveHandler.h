#pragma once
// The objective panel of a level: the current task's instruction is written into its text and
// typed out by its AutoTyping; while it shows, the music effects (background music, ambience and
// the other music sources of the sound manager) are off. Only SoundsOn() brings them back.
//
// TypText(msg) writes the text before it activates the panel, because the typing component reads
// the text element's current text when it starts.
#include "engine/core/Component.h"
#include "game/state/GameplayEnums.h"

#include <string>

namespace furrow {

class Animator;
class AutoTyping;
class Text;

class ObjectiveHandler : public Component {
public:
    PositionON startTObjectiveOn = PositionON::Enabled;  // moment the panel shows without a call
    Ref<Text> objectTiveText;
    Ref<AutoTyping> typingText;
    std::string lastMsg;  // the last message given to TypText(msg)

    // Shows the panel with the text it holds.
    void TypText();
    // Writes `msg`, keeps it for TypLastText and shows the panel: the task sequencer's call.
    void TypText(const std::string& msg);
    // Writes `msg` now and shows the panel `delays` real seconds later (also while paused). Each
    // call waits on its own; a hidden panel cannot run the wait itself, so a helper object does.
    void TypText(const std::string& msg, float delays);
    // TypText(msg) without keeping the message.
    void TypTextCustome(const std::string& msg);
    void TypLastText();
    // TypText() for a delayed call by this name; cancels the other pending ones.
    void TypeEffect();
    // Hides the panel with an alert sound; the music stays off.
    void HideObjectivePanel();
    void ManageAnimation(Animator* anim, bool on);
    void SoundsOn();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onEnabled() override;

private:
    class DelayedShow;

    void showAt(PositionON moment);
    void musicEffects(bool on);
    void showPanel();
    void write(const std::string& msg);
    Routine TypeTextEffect(float delay);
    Routine TypeTextEffect(std::string msg, float delay);
};

}  // namespace furrow
