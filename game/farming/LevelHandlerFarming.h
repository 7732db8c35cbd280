#pragma once
// Turns the gameplay scene, which holds every mode, level and vehicle at once, into the one level
// the player chose: places the chosen vehicle at the level's start pose, hands the level's tasks
// and tool to the task sequencer, activates the chosen mode and level and destroys the rest.
//
// Start-up order (the gameplay scene must keep it):
//   created   test switch, then the vehicle is placed, activated and handed to
//             ToolsController::instance. The sequencer registers itself when it is created, so
//             its object must come before this one in the scene file (objects are created in
//             file order). Activating the vehicle enables the ToolsHolder on it, which hands the
//             tool set over before the next step - provided the vehicle can go live at once, that
//             is, its parent (if any) also comes before this object in the file.
//   enabled   the level's task list and tool go to the sequencer (SetCurrentTool).
//   first     fade-in, then the chosen mode and level are activated and every other one
//   frame     destroyed.
// The sequencer begins its first task on its own first frame, which the engine runs only at the
// start of the frame after the scene started, so after the enabling step above.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/state/GameplayEnums.h"
#include "game/state/LevelRecords.h"

#include <vector>

namespace furrow {

class TypeRegistry;

class LevelHandlerFarming : public Component {
public:
    static constexpr ModeType defaultMode = ModeType::Wheat;
    static constexpr int defaultLevel = 1;

    bool isGamePlayTest = false;        // the two fields below replace the menus' choice
    ModeType modeNumber = defaultMode;
    int levelNumber = defaultLevel;
    std::vector<PlayerData> Players;    // by PlayerType value: 0 the tractors, 1 the harvesters
    std::vector<GameModes> gameModes;   // by ModeType value
    bool destroyAfterCall = false;      // remove this component once the level is built

    // Every mode's harvester level.
    static constexpr int harvesterLevel = 6;

    // The cached live set-up, otherwise the first one on an active object (which is then cached);
    // nullptr when there is none.
    static LevelHandlerFarming* Instance();

    void PlacePlayerToPos();
    void EnableLevel();
    void ModesOptimize();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    void LevelOptimize();
    void PlayerOptimize();
    // The chosen level's record, or nullptr (with a message) when the indices are outside the
    // scene's arrays.
    LevelsStruct* chosenLevel(const char* step);

    static Ref<LevelHandlerFarming> _instance;
};

}  // namespace furrow
