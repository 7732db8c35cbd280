#pragma once
// Shows a text element's message as if typed: letter by letter forward, backward (erasing), or
// alternating both without end. Each step plays a clip picked at random from typingSound through
// the sound manager; the end of a forward or backward run raises onTypingComplete. All waits count
// scaled time, so a pause holds the typing.
//
// Every start stops the runs in progress first and starts nothing while the object is inactive
// (what it was given stays set). Lengths count 16-bit code units, as the scenes' texts were
// authored; a step that would split a character in two shows the text before it.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Text;

enum class StartTypingOn : std::int32_t { None = 0, Created = 1, FirstFrame = 2, Enabled = 3 };
// None and Loop both alternate without end.
enum class TypingTextType : std::int32_t { None = 0, Forward = 1, Backward = 2, Loop = 3 };

class AutoTyping : public Component {
public:
    StartTypingOn typeTextOn = StartTypingOn::Enabled;
    TypingTextType TypingType = TypingTextType::Forward;
    Ref<Text> typingText;       // default: the text on its own object, taken by AutoGet
    std::string typingMessage;  // replaced by the target's text at each start that reads it
    float typingDelay = 0.03f;  // after each step
    float repeatDelay = 0.03f;  // extra pause between the runs of the alternation
    std::vector<std::string> typingSound;  // clip names; empty types silently
    float startDelay = 0;       // before the first step of every run
    SceneEvent onTypingComplete;

    // Reads the message from the target, then types it.
    void TypText();
    // Makes `text` the target, reads the message from it, then types it.
    void TypText(Text* text);
    // Types `message` into `text` (the target's current text is not read).
    void TypText(Text* text, const std::string& message);
    // Types `message` into the target set before.
    void TypText(const std::string& message);
    void AutoGet();

    // The message's length in 16-bit code units, and its first `units` units.
    static std::size_t messageLength(std::string_view message);
    static std::string messagePrefix(std::string_view message, std::size_t units);
    // The length in bytes of that prefix.
    static std::size_t prefixBytes(std::string_view message, std::size_t units);

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void startTyping();
    void playStepSound();
    // `msg` must outlive the run.
    Routine TypeIn(const std::string& msg, Ref<Text> texttoshow);
    Routine TypeOut(const std::string& msg, Ref<Text> texttoshow);
    // The alternation's runs overlap: each keeps its own copy of the message.
    Routine TypeInCopy(std::string msg, Ref<Text> texttoshow);
    Routine TypeOutCopy(std::string msg, Ref<Text> texttoshow);
    // The message of the single run of Forward and Backward (every start stops the run before),
    // copied into this kept room so that a start allocates nothing.
    std::string typed_;
    Routine RepeatTyping();
};

}  // namespace furrow
