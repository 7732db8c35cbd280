// Typing a text element forward, backward and in endless alternation: the steps shown, their
// sounds through the sound manager, the completion event, restarts and the pause.
#include "HudFixture.h"

#include "engine/ui/Text.h"
#include "game/level/AutoTyping.h"

namespace furrow::hudtest {
namespace {

using Texts = std::vector<std::string>;

class AutoTypingTest : public HudTest {
protected:
    // An inactive object with a text and a typing component with two step clips; activate to start.
    AutoTyping& typer(const std::string& message, TypingTextType type = TypingTextType::Forward) {
        SceneObject& o = object("Typer", nullptr, false);
        text = &o.add<Text>();
        text->text = message;
        AutoTyping& t = o.add<AutoTyping>();
        t.TypingType = type;
        t.typingSound = {"typing", "typing"};
        t.onTypingComplete.addListener([this] { completions.push_back(frameCount); });
        return t;
    }
    // Runs `count` frames and notes each new text the element shows.
    void watch(int count) {
        for (int i = 0; i < count; ++i) {
            ++frameCount;  // the frame about to run, as the completion listener notes it
            frames(1);
            if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
        }
    }
    long stepSounds() const { return sounds->countPrefix("PlayCustomeSoundClip(typing,false)"); }

    Text* text = nullptr;
    Texts shown;
    std::vector<int> completions;  // frame numbers at which onTypingComplete fired
    int frameCount = 0;
};

TEST_F(AutoTypingTest, RunsShowEveryStepWithOneSoundEachAndCompleteOnce) {
    struct Case {
        TypingTextType type;
        Texts steps;
    };
    // What the target shows from the start, the cleared text first.
    for (const Case& c : {Case{TypingTextType::Forward, {"", "a", "ab", "abc"}},
                          Case{TypingTextType::Backward, {"", "abc", "ab", "a", ""}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AutoTyping& t = typer("abc", c.type);
        t.object().setActive(true);  // the default start moment: when enabled
        EXPECT_EQ(text->text, "") << "a run clears the target first";
        shown = {""};
        watch(20);
        EXPECT_EQ(shown, c.steps);
        EXPECT_EQ(stepSounds(), 4) << "n + 1 steps, one sound each";
        ASSERT_EQ(completions.size(), 1u);
        // The start delay of 0 lasts to the next frame; then four waits of 0.03 s, each ending on
        // the second 1/60 s frame: 9 frames, 0.15 s.
        EXPECT_EQ(completions[0], 9);

        world.destroy(t.object());
        frames(1);
        sounds->calls.clear();
        shown.clear();
        completions.clear();
        frameCount = 0;
    }
}

TEST_F(AutoTypingTest, NoneAndLoopAlternateWithoutEnd) {
    for (TypingTextType type : {TypingTextType::None, TypingTextType::Loop}) {
        SCOPED_TRACE(static_cast<int>(type));
        AutoTyping& t = typer("ab", type);
        t.typingDelay = 0.05f;
        t.repeatDelay = 0.1f;
        t.object().setActive(true);
        shown.clear();
        watch(120);
        // Forward run, backward run, forward run...: the text grows, then shrinks, then grows again.
        ASSERT_GE(shown.size(), 8u);
        EXPECT_EQ((Texts{shown.begin(), shown.begin() + 8}), (Texts{"", "a", "ab", "", "ab", "a", "", "a"}));
        EXPECT_GE(completions.size(), 4u) << "every run raises the event";

        world.destroy(t.object());
        frames(1);
        completions.clear();
        frameCount = 0;
    }
}

TEST_F(AutoTypingTest, RestartReadsTheTargetAsItStandsAndStartsOver) {
    AutoTyping& t = typer("abcdef");
    t.object().setActive(true);
    frames(6);  // three steps: "", "a", "ab"
    ASSERT_EQ(text->text, "ab");
    sounds->calls.clear();

    t.TypText();
    EXPECT_EQ(t.typingMessage, "ab") << "the partly typed text is the new message";
    watch(30);
    EXPECT_EQ(text->text, "ab");
    EXPECT_EQ(stepSounds(), 3) << "only the restarted run types: \"\", a, ab";
    EXPECT_EQ(completions.size(), 1u) << "the interrupted run never completes";

    // A caller that passes the full message types all of it.
    t.TypText(text, std::string("xyz"));
    watch(30);
    EXPECT_EQ(text->text, "xyz");
}

TEST_F(AutoTypingTest, HidingAndShowingTypesAgainFromTheFirstLetter) {
    AutoTyping& t = typer("hello");
    t.object().setActive(true);
    frames(6);
    t.object().setActive(false);
    EXPECT_EQ(text->text, "he") << "disabling stops the run and leaves what it showed";
    frames(30);
    EXPECT_EQ(text->text, "he");

    text->text = "world";  // as the objective panel writes its message before showing
    t.object().setActive(true);
    EXPECT_EQ(text->text, "");
    shown = {""};
    watch(30);
    EXPECT_EQ(shown, (Texts{"", "w", "wo", "wor", "worl", "world"}));
}

TEST_F(AutoTypingTest, PauseHoldsTheTyping) {
    AutoTyping& t = typer("abc");
    t.object().setActive(true);
    frames(4);
    ASSERT_EQ(text->text, "a");
    pause();
    frames(60);
    EXPECT_EQ(text->text, "a");
    EXPECT_TRUE(completions.empty());
    world.time().setScale(1);
    frames(10);
    EXPECT_EQ(text->text, "abc");
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(AutoTypingTest, SilentEmptyAndInactiveCases) {
    // No clips: silent.
    AutoTyping& silent = typer("abc");
    silent.typingSound.clear();
    silent.object().setActive(true);
    frames(20);
    EXPECT_EQ(text->text, "abc");
    EXPECT_EQ(sounds->countPrefix("PlayCustomeSoundClip"), 0);
    world.destroy(silent.object());
    frames(1);
    completions.clear();

    // An empty message: one step, one sound, done after one typing delay.
    AutoTyping& empty = typer("");
    empty.object().setActive(true);
    watch(4);
    EXPECT_EQ(stepSounds(), 1);
    EXPECT_EQ(completions, (std::vector<int>{3}));
    world.destroy(empty.object());
    frames(1);
    completions.clear();

    // On an inactive object a start only stores what it is given.
    AutoTyping& idle = typer("old");
    idle.typeTextOn = StartTypingOn::None;
    idle.AutoGet();
    idle.TypText(std::string("new"));
    frames(20);
    EXPECT_EQ(idle.typingMessage, "new");
    EXPECT_EQ(text->text, "old");
    EXPECT_TRUE(completions.empty());
}

TEST_F(AutoTypingTest, StartMomentChoosesWhenItTypesByItself) {
    struct Case {
        StartTypingOn on;
        bool typesAtOnce;  // in the activating call itself
        bool typesByNextFrame;
    };
    for (const Case c : {Case{StartTypingOn::None, false, false}, Case{StartTypingOn::Created, true, true},
                         Case{StartTypingOn::FirstFrame, false, true}, Case{StartTypingOn::Enabled, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.on));
        AutoTyping& t = typer("go");
        t.typeTextOn = c.on;
        t.object().setActive(true);
        EXPECT_EQ(text->text != "go", c.typesAtOnce);
        frames(1);
        EXPECT_EQ(text->text != "go", c.typesByNextFrame);
        frames(20);
        EXPECT_EQ(completions.size(), c.typesByNextFrame ? 1u : 0u);
        world.destroy(t.object());
        frames(1);
        completions.clear();
    }
}

TEST_F(AutoTypingTest, LengthsCountSixteenBitUnits) {
    struct Case {
        const char* message;
        std::size_t length;
        std::size_t prefixUnits;
        const char* prefix;
    };
    for (const Case c : {Case{"abc", 3, 2, "ab"}, Case{"\xc3\xa9t\xc3\xa9", 3, 2, "\xc3\xa9t"},
                         Case{"\xf0\x9f\x9a\x9cgo", 4, 1, ""}, Case{"\xf0\x9f\x9a\x9cgo", 4, 3, "\xf0\x9f\x9a\x9cg"},
                         Case{"a\xffz", 3, 2, "a\xff"}}) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(AutoTyping::messageLength(c.message), c.length);
        EXPECT_EQ(AutoTyping::messagePrefix(c.message, c.prefixUnits), c.prefix);
    }
}

}  // namespace
}  // namespace furrow::hudtest
