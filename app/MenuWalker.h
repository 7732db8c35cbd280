#pragma once
// Walks from the first scene to a level as a player does, by tapping the menus' buttons through
// the event system: the consent dialog (accept), the avatar panel (keep the proposed name), the
// main menu (play), the mode, the level, the garage (select the tractor shown when it is owned,
// else play with the one selected), the briefing (go). It finds each button by what its click
// calls (and with which argument), so the layout of the scenes may change freely. It never writes
// the game state itself: the mode, level and tractor are what the menus wrote.
//
// After the level, home() taps the result panel's Home button and walks on until the menu is back.
//
// On each screen the walker waits pauseFrames frames before it taps (three times as long in the
// garage), as a player would look first
// (in a window the walk can be followed), so a screen shows for a known number of frames.
#include "game/state/GameplayEnums.h"

#include <functional>
#include <string>

namespace furrow {

class Runtime;

class MenuWalker {
public:
    using Narrator = std::function<void(const std::string&)>;
    enum class Status { Walking, Arrived, Failed };

    MenuWalker(Runtime& runtime, ModeType mode, int level, Narrator narrator = {}, int pauseFrames = 30);

    // Loads build index 0 (the first scene); call between frames.
    void begin();
    // Looks at the screen and taps what leads on; call once before every frame.
    Status step();
    // From a finished level back to the menu: the next steps tap Home and wait for the menu.
    void home();
    const std::string& failure() const { return failure_; }

    // A walk that has not arrived after this many frames has lost its way. A scene loading in the
    // background is given wall-clock time instead (headless frames take next to none).
    static constexpr int frameLimit = 60 * 120;
    static constexpr double loadLimitSeconds = 120;

private:
    enum class Stage { Consent, Avatar, MainMenu, Mode, ModeNext, Level, LevelNext, Garage, Briefing, Loading,
                       Home, HomeLoading, Done };
    Status fail(std::string why);
    void advance(Stage next);
    bool stepMenu();
    void say(const std::string& line) const;

    Runtime& runtime_;
    ModeType mode_;
    int level_;
    Narrator narrator_;
    int pauseFrames_;
    Stage stage_ = Stage::Consent;
    int framesInStage_ = 0;
    int frames_ = 0;
    Status status_ = Status::Walking;
    bool launched_ = false;  // begin() loaded the first scene
    double loadingSince_ = -1;  // wall-clock seconds, while a scene loads
    std::string failure_;
};

}  // namespace furrow
