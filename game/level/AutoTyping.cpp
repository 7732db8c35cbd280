/*
 * Types or erases a message by writing an ever longer or shorter prefix of it into a text element.
 * Each TypText overload stops running routines, settles target and message, and calls startTyping,
 * which picks the routine by TypingType. Forward and Backward runs read the message from typed_,
 * which must not change while they are suspended; the alternation starts runs that own their
 * copies. Steps are counted in 16-bit units, and prefixBytes turns each count into a cut in the
 * UTF-8 string that never splits a valid character.
 */
#include "game/level/AutoTyping.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/behaviours/BehaviourSupport.h"

namespace furrow {

namespace {

// The two sizes differ because the string is stored as UTF-8 but typed in 16-bit units: "é" is 2
// bytes and 1 unit, "€" is 3 bytes and 1 unit, an emoji beyond the basic plane 4 bytes and 2
// units.
struct Unit {
    std::size_t bytes;  // UTF-8 bytes of the character
    std::size_t units;  // 16-bit code units: 2 beyond the basic plane
};

// One character at the start of `s` (a stray byte counts as a character of one unit).
Unit nextCharacter(std::string_view s) {
    // `s` must not be empty; both callers check that first. The cast keeps bytes from 0x80 up from
    // turning negative.
    const auto lead = static_cast<unsigned char>(s[0]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4 is 0xe, so
    // 3. A continuation byte such as 0xA9 matches no pattern and counts as 1.
    std::size_t bytes = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
    // A character cut off by the end of the string is taken byte by byte, which keeps the callers
    // within its bounds.
    if (bytes > s.size()) return {1, 1};
    // Bytes after the lead must look like 10xxxxxx. If one doesn't, only the lead is consumed, so
    // the character that follows isn't swallowed.
    for (std::size_t i = 1; i < bytes; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return {1, 1};
    return {bytes, bytes == 4 ? 2u : 1u};
}

}  // namespace

std::size_t AutoTyping::messageLength(std::string_view message) {
    std::size_t units = 0;
    while (!message.empty()) {
        const Unit u = nextCharacter(message);
        units += u.units;
        message.remove_prefix(u.bytes);
    }
    return units;
}

std::size_t AutoTyping::prefixBytes(std::string_view message, std::size_t units) {
    std::size_t bytes = 0, taken = 0;
    while (bytes < message.size()) {
        const Unit u = nextCharacter(message.substr(bytes));
        // For "a" followed by a 4-byte, 2-unit character, asking for 2 units stops after 1 byte,
        // since 1 + 2 exceeds 2; asking for 3 gives all 5 bytes.
        if (taken + u.units > units) break;
        taken += u.units;
        bytes += u.bytes;
    }
    return bytes;
}

std::string AutoTyping::messagePrefix(std::string_view message, std::size_t units) {
    return std::string(message.substr(0, prefixBytes(message, units)));
}

void AutoTyping::onCreated() {
    if (typeTextOn == StartTypingOn::Created) TypText();
}

void AutoTyping::onFirstFrame() {
    if (typeTextOn == StartTypingOn::FirstFrame) TypText();
}

void AutoTyping::onEnabled() {
    if (typeTextOn == StartTypingOn::Enabled) TypText();
}

// The target keeps what it showed, a partly typed message for example.
void AutoTyping::onDisabled() { stopAllRoutines(); }

void AutoTyping::TypText() {
    stopAllRoutines();
    AutoGet();
    startTyping();
}

void AutoTyping::TypText(Text* text) {
    stopAllRoutines();
    // Set before AutoGet, which reads the message from the new target. A null `text` makes AutoGet
    // fall back on this object's own text.
    typingText = text;
    AutoGet();
    startTyping();
}

void AutoTyping::TypText(Text* text, const std::string& message) {
    stopAllRoutines();
    typingText = text;
    // AutoGet is left out here, as it would overwrite the given message with the target's text.
    typingMessage = message;
    startTyping();
}

void AutoTyping::TypText(const std::string& message) {
    stopAllRoutines();
    typingMessage = message;
    startTyping();
}

void AutoTyping::AutoGet() {
    if (!typingText) typingText = get<Text>();
    if (Text* target = typingText.get()) typingMessage = target->text;
    else log::error("AutoTyping on \"{}\" has no text to type into: set 'typingText' or add a Text to its object",
                    object().path());
}

void AutoTyping::startTyping() {
    if (!object().activeInHierarchy()) return;
    switch (TypingType) {
        case TypingTextType::Forward:
            // A run holds a reference to typed_, so it may be overwritten only because every
            // TypText has already stopped the earlier runs.
            typed_ = typingMessage;
            startRoutine(TypeIn(typed_, typingText));
            break;
        case TypingTextType::Backward:
            typed_ = typingMessage;
            startRoutine(TypeOut(typed_, typingText));
            break;
        default: startRoutine(RepeatTyping()); break;
    }
}

void AutoTyping::playStepSound() {
    if (typingSound.empty()) return;
    callSoundManager(world(), "PlayCustomeSoundClip", {Value(typingSound[randomIndex(world(), typingSound.size())]), Value(false)});
}

Routine AutoTyping::TypeIn(const std::string& msg, Ref<Text> texttoshow) {
    if (Text* t = texttoshow.get()) t->text.clear();
    co_await wait::seconds(startDelay);
    const std::size_t n = messageLength(msg);
    // Runs n + 1 steps: "abc" shows "", "a", "ab", "abc". The delay also follows the last one, so
    // completion is raised one typingDelay after the full text appears.
    for (std::size_t i = 0; i <= n; ++i) {
        if (Text* t = texttoshow.get()) t->text.assign(msg, 0, prefixBytes(msg, i));  // in place: no new string
        playStepSound();
        co_await wait::seconds(typingDelay);
    }
    onTypingComplete.invoke();
}

Routine AutoTyping::TypeOut(const std::string& msg, Ref<Text> texttoshow) {
    if (Text* t = texttoshow.get()) t->text.clear();
    co_await wait::seconds(startDelay);
    // Counts n down to 0 with an unsigned index: for "abc" it starts at 4 and the body sees 3, 2,
    // 1, 0. A test for i >= 0 would never fail.
    for (std::size_t i = messageLength(msg) + 1; i-- > 0;) {
        if (Text* t = texttoshow.get()) t->text.assign(msg, 0, prefixBytes(msg, i));  // in place: no new string
        playStepSound();
        co_await wait::seconds(typingDelay);
    }
    onTypingComplete.invoke();
}

// `msg` lives in this routine's own frame, which stays alive until the awaited run ends, so the
// reference given to TypeIn holds even if typingMessage changes.
Routine AutoTyping::TypeInCopy(std::string msg, Ref<Text> texttoshow) { co_await TypeIn(msg, std::move(texttoshow)); }

Routine AutoTyping::TypeOutCopy(std::string msg, Ref<Text> texttoshow) { co_await TypeOut(msg, std::move(texttoshow)); }

// Each run is a routine of its own, started on schedule whether or not the one before has ended.
Routine AutoTyping::RepeatTyping() {
    co_await wait::seconds(startDelay);
    while (true) {
        // These runs go through TypeIn and TypeOut, so each waits startDelay again and raises
        // onTypingComplete at its end.
        startRoutine(TypeInCopy(typingMessage, typingText));
        // Ten units at 0.03 with a repeatDelay of 0.03 wait 0.315 s, while the run's eleven steps
        // take at least 0.33 s, so the erasing run starts before typing has ended.
        co_await wait::seconds(typingDelay * static_cast<float>(messageLength(typingMessage)) + repeatDelay * 0.5f);
        startRoutine(TypeOutCopy(typingMessage, typingText));
        co_await wait::seconds(typingDelay * static_cast<float>(messageLength(typingMessage)) + repeatDelay);
    }
}

void AutoTyping::reflect(TypeRegistry& r) {
    r.enumeration<StartTypingOn>("StartTypingOn", {{"None", 0}, {"Created", 1}, {"FirstFrame", 2}, {"Enabled", 3}});
    r.enumeration<TypingTextType>("TypingTextType", {{"None", 0}, {"Forward", 1}, {"Backward", 2}, {"Loop", 3}});
    r.component<AutoTyping>("AutoTyping")
        .field("typeTextOn", &AutoTyping::typeTextOn)
        .field("TypingType", &AutoTyping::TypingType)
        .field("typingText", &AutoTyping::typingText)
        .field("typingMessage", &AutoTyping::typingMessage)
        .field("typingDelay", &AutoTyping::typingDelay)
        .field("repeatDelay", &AutoTyping::repeatDelay)
        .field("typingSound", &AutoTyping::typingSound)
        .field("startDelay", &AutoTyping::startDelay)
        .field("onTypingComplete", &AutoTyping::onTypingComplete)
        .operation("TypText", static_cast<void (AutoTyping::*)()>(&AutoTyping::TypText))
        .operation("TypText", static_cast<void (AutoTyping::*)(Text*)>(&AutoTyping::TypText))
        .operation("TypText", static_cast<void (AutoTyping::*)(Text*, const std::string&)>(&AutoTyping::TypText))
        .operation("TypText", static_cast<void (AutoTyping::*)(const std::string&)>(&AutoTyping::TypText))
        .operation("AutoGet", &AutoTyping::AutoGet);
}

}  // namespace furrow
