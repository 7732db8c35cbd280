/*
 * Walks the game's menus as a state machine with one stage per screen, finding each button by the
 * operation its click event calls rather than by its label or place. begin() loads the first
 * scene; after that step() is called repeatedly, lets each screen stand for a number of frames,
 * and then has stepMenu() tap and move to the next stage. The way out ends as Arrived in the
 * gameplay scene, after which home() sets the same machine going again for the way back to the
 * menu. Any failure or arrival parks it in Done, where step() only repeats the last status.
 */
#include "app/MenuWalker.h"

#include "app/Runtime.h"
#include "engine/core/LateBinding.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/state/GameManager.h"

#include <fmt/format.h>

#include <chrono>
#include <optional>

namespace furrow {

namespace {

// Read from the steady clock, so setting the system time cannot stretch or cut a wait. Only
// differences between two readings mean anything.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string modeText(ModeType mode) { return enumeratorName(modeTypeNames, static_cast<std::int32_t>(mode)); }

// The number is cut to an int before comparing, so an argument stored as 2.0 matches 2. A call
// without arguments never matches.
bool firstArgumentIs(const EventCall& call, int value) {
    double n = 0;
    return !call.arguments.empty() && call.arguments.front().toNumber(n) && static_cast<int>(n) == value;
}

// A live button whose click calls `operation` (with `argument` first, when given). With
// `disabledToo`, also a disabled button on an object that is shown (a locked level's).
Button* buttonCalling(const World& world, std::string_view operation, std::optional<int> argument = std::nullopt,
                      bool disabledToo = false) {
    // One matching call is enough: a button may have others in its click event, before or after
    // it.
    auto calls = [&](const Button* b) {
        for (const EventCall& call : b->onClick.calls)
            if (call.operation == operation && (!argument || firstArgumentIs(call, *argument))) return true;
        return false;
    };
    Button* found = nullptr;
    if (!disabledToo) {
        // Every live button is still visited after a match; the test on found keeps the first one.
        world.forEachLive<Button>([&](Button* b) {
            if (!found && calls(b)) found = b;
        });
        return found;
    }
    // Disabled buttons are in no live list: a walk over the shown objects.
    world.visitObjects([&](SceneObject& o) {
        // Objects hidden themselves or through a parent are passed over, so a button on a closed
        // panel is not taken for one on the screen.
        if (o.activeInHierarchy())
            o.visitAll<Button>([&](Button* b) {
                if (!found && calls(b)) found = b;
            });
        return found != nullptr;
    });
    return found;
}

// A live button that shows an object carrying `className` (a "setActive" call with true).
Button* buttonOpening(const World& world, std::string_view className) {
    Button* found = nullptr;
    world.forEachLive<Button>([&](Button* b) {
        if (found || !b->interactable) return;
        for (const EventCall& call : b->onClick.calls) {
            const SceneObject* target = call.target.get();
            // Null when the call has no arguments or the first is not a bool. Such a call, like
            // setActive with false, does not count as opening anything.
            const bool* on = call.arguments.empty() ? nullptr : call.arguments.front().as<bool>();
            if (call.operation == "setActive" && on && *on && target && componentByClass(*target, className)) {
                found = b;
                return;
            }
        }
    });
    return found;
}

// A null component, or a field that holds no string, gives an empty string, so the result of a
// failed lookup can be passed straight in.
std::string stringField(const Component* c, std::string_view field) {
    const Value v = c ? readField(c, field) : Value();
    const std::string* s = v.as<std::string>();
    return s ? *s : std::string();
}

}  // namespace

MenuWalker::MenuWalker(Runtime& runtime, ModeType mode, int level, Narrator narrator, int pauseFrames)
    : runtime_(runtime), mode_(mode), level_(level), narrator_(std::move(narrator)), pauseFrames_(pauseFrames) {}

void MenuWalker::begin() {
    std::string error;
    // Tells the consent stage that this walk started with a launch; it changes only what is
    // narrated there. A failed load leaves the machine in Done, so the next step() reports Failed.
    launched_ = true;
    if (!runtime_.scenes().loadNow("0", &error)) fail("cannot load the first scene of the build list: " + error);
}

// Meant for after an arrival, which left the stage at Done: without a new stage step() would go on
// returning the old status. Clearing frames_ gives the way back the whole frame limit again.
void MenuWalker::home() {
    stage_ = Stage::Home;
    status_ = Status::Walking;
    framesInStage_ = 0;
    frames_ = 0;
}

void MenuWalker::say(const std::string& line) const {
    if (narrator_) narrator_(line);
}

// Returns the new status so that step() can return it directly. stepMenu() ignores it, as step()
// reads status_ afterwards.
MenuWalker::Status MenuWalker::fail(std::string why) {
    failure_ = std::move(why);
    stage_ = Stage::Done;
    return status_ = Status::Failed;
}

// The count restarts so that each screen gets its own full pause before it is acted on.
void MenuWalker::advance(Stage next) {
    stage_ = next;
    framesInStage_ = 0;
}

MenuWalker::Status MenuWalker::step() {
    if (stage_ == Stage::Done) return status_;
    if (stage_ == Stage::Loading || stage_ == Stage::HomeLoading) {
        // A negative value means that no load is being timed; the first step in a loading stage
        // starts the clock. Loads are limited in real seconds because frames may run at any speed
        // meanwhile.
        if (loadingSince_ < 0) loadingSince_ = wallSeconds();
        if (wallSeconds() - loadingSince_ > loadLimitSeconds)
            return fail(fmt::format("the next scene did not load within {} s", loadLimitSeconds));
    } else {
        // Clears the timer between loads. Without this, the load on the way home would be measured
        // from the start of the gameplay load and could fail at once.
        loadingSince_ = -1;
        // Counts across all menu stages together, not per stage. It is also what ends a walk whose
        // expected button never appears.
        if (++frames_ > frameLimit) return fail(fmt::format("the menus did not lead on within {} frames", frameLimit));
    }
    // The garage is looked at longer: its name and description type out and its bars fill.
    const int look = stage_ == Stage::Garage ? 3 * pauseFrames_ : pauseFrames_;
    // With a pause of 10 frames, nine steps pass and the tenth acts; in the garage it is the
    // thirtieth. If the button is not there yet, the count stays past the limit and the screen is
    // looked at again on every following step.
    if (++framesInStage_ >= look) stepMenu();
    return status_;
}

// One look at the screen; true when it tapped or moved on.
bool MenuWalker::stepMenu() {
    World& world = runtime_.world();
    EventSystem* events = world.service<EventSystem>();
    const std::string scene = world.activeScene().name();
    auto tap = [&](Button& b) {
        if (events) events->click(b);
    };
    GameManager& game = GameManager::Instance();
    switch (stage_) {
        case Stage::Consent:
            // The consent button counts only in the first scene. If the menu scene is already
            // active there is nothing to accept and the stage moves on without a tap; in any other
            // case it waits.
            if (Button* yes = buttonCalling(world, "Yes"); yes && scene == "first") {
                say("First launch: the consent dialog asks to accept the privacy policy and the terms. Accept.");
                tap(*yes);
                advance(Stage::Avatar);
            } else if (scene == "menu") {
                if (launched_) say("The consent was given on an earlier launch: the first scene goes straight to the menu.");
                advance(Stage::Avatar);
            }
            return true;
        case Stage::Avatar:
            // After the consent tap the first scene may still be active, so this holds until the
            // menu scene is there.
            if (scene != "menu") return false;
            if (Button* ok = buttonCalling(world, "CreateName")) {
                std::string name;
                world.forEachLive<InputField>([&](const InputField* f) { name = f->text; });
                say(fmt::format("The menu asks who is farming: keep the avatar and the proposed name \"{}\".", name));
                tap(*ok);
            }
            // Outside the test on purpose of flow: the name question gets a single look, and a
            // menu that does not ask it goes on as well.
            advance(Stage::MainMenu);
            return true;
        case Stage::MainMenu:
            if (Button* play = buttonCalling(world, "ShowModeSelectionPanel")) {
                say(fmt::format("Main menu, {} coins: PLAY.", game.GetCoins()));
                tap(*play);
                advance(Stage::Mode);
            }
            return true;
        case Stage::Mode:
            if (Button* card = buttonCalling(world, "SelectMode", static_cast<int>(mode_))) {
                say(fmt::format("Mode selection: {}.", modeText(mode_)));
                tap(*card);
                advance(Stage::ModeNext);
            }
            return true;
        case Stage::ModeNext:
            // Found but not interactable means wait: the stage is kept and the button tried again
            // on the next step.
            if (Button* next = buttonCalling(world, "showLevelSelectionPanel"); next && next->interactable) {
                tap(*next);
                advance(Stage::Level);
            }
            return true;
        case Stage::Level: {
            // Disabled buttons are included so that a locked level can be told from one that does
            // not exist: no button at all fails as a missing level, a button that is not live or
            // not interactable fails as locked.
            Button* pick = buttonCalling(world, "SelectLevel", level_, true);
            if (!pick) {
                fail(fmt::format("the level selection of {} has no level {}", modeText(mode_), level_));
                return true;
            }
            if (!pick->isLive() || !pick->interactable) {
                fail(fmt::format("level {} of {} is locked: finish the levels before it first", level_, modeText(mode_)));
                return true;
            }
            say(fmt::format("Level selection: level {}.", level_));
            tap(*pick);
            advance(Stage::LevelNext);
            return true;
        }
        case Stage::LevelNext:
            if (Button* next = buttonCalling(world, "ShowTruckrSelectionPanel")) {
                tap(*next);
                advance(Stage::Garage);
            }
            return true;
        case Stage::Garage: {
            const std::string shown = stringField(findComponentByClass(world, "GunInfo"), "GunName");
            // SELECT is taken when it can be pressed. Otherwise the button that shows the
            // MissionSelection object leads on, and both ways meet at the briefing.
            if (Button* select = buttonCalling(world, "SelectBtn"); select && select->interactable) {
                say(fmt::format("Garage: the {} is ours: SELECT.", shown));
                tap(*select);
                advance(Stage::Briefing);
            } else if (Button* play = buttonOpening(world, "MissionSelection")) {
                say(fmt::format("Garage: the {} is not ours yet: PLAY with the tractor selected before.", shown));
                tap(*play);
                advance(Stage::Briefing);
            }
            return true;
        }
        case Stage::Briefing:
            if (Button* go = buttonCalling(world, "loadGamePlay")) {
                say("The briefing: start the engine, follow the arrows, beat the clock. GO: the loading screen.");
                tap(*go);
                advance(Stage::Loading);
            }
            return true;
        case Stage::Loading:
            if (scene == "gameplay") {
                // Mode, level and vehicle are read back from the game state rather than from mode_
                // and level_, so the line tells what the menus really set.
                say(fmt::format("The level is loaded: {} level {} with vehicle {}.", modeText(game.modeType),
                                game.currentLevelNumber, game.selectedPlayer));
                // Must be set along with Done, since step() returns status_ unchanged from then
                // on.
                status_ = Status::Arrived;
                advance(Stage::Done);
            }
            return true;
        case Stage::Home:
            if (Button* home = buttonCalling(world, "Home"); home && home->interactable) {
                say("HOME.");
                tap(*home);
                advance(Stage::HomeLoading);
            }
            return true;
        case Stage::HomeLoading:
            // The same end as for the way out, told apart only by the stage: here the menu scene
            // means arrival.
            if (scene == "menu") {
                say(fmt::format("Back on the main menu, {} coins.", game.GetCoins()));
                status_ = Status::Arrived;
                advance(Stage::Done);
            }
            return true;
        case Stage::Done: return false;
    }
    return false;
}

}  // namespace furrow
