/*
 * Reduces the scene's arrays to one vehicle, mode and level, using the choice held by GameManager.
 * Creation places the vehicle and destroys the others, enabling gives the level's tasks and tool
 * to the sequencer, and the first frame activates the chosen parents and destroys the rest. That
 * last step also empties gameModes, which marks the level as built, so whatever needs a level
 * record must run earlier. A separate list of created set-ups lets Instance() find one when its
 * cache is empty.
 */
#include "game/farming/LevelHandlerFarming.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/farming/ToolsController.h"
#include "game/state/GameManager.h"
#include "game/state/ScreenFader.h"
#include "sdk/vehicle/VehicleController.h"

#include <algorithm>

namespace furrow {

Ref<LevelHandlerFarming> LevelHandlerFarming::_instance;

namespace {

// Every set-up created and not yet destroyed, in creation order (which is scene order): what
// Instance() searches when nothing is cached.
std::vector<Ref<LevelHandlerFarming>>& createdSetUps() {
    // A function-local static is built on first use, so the list is ready whatever the
    // initialisation order of other globals.
    static std::vector<Ref<LevelHandlerFarming>> all;
    return all;
}

template <class T>
bool inRange(const std::vector<T>& v, int index) {
    // Negative indices are turned away before the cast, which would make them huge unsigned
    // values.
    return index >= 0 && static_cast<std::size_t>(index) < v.size();
}

}  // namespace

LevelHandlerFarming* LevelHandlerFarming::Instance() {
    // A cached set-up is returned even if its object has since been deactivated; activity matters
    // only when a new one is picked.
    if (LevelHandlerFarming* cached = _instance.get(); cached && !cached->isDestroyed()) return cached;
    auto& all = createdSetUps();
    // Dead entries go first because the search below dereferences each one that remains.
    std::erase_if(all, [](const Ref<LevelHandlerFarming>& r) { return !r || r->isDestroyed(); });
    auto active = std::find_if(all.begin(), all.end(),
                               [](const Ref<LevelHandlerFarming>& r) { return r->object().activeInHierarchy(); });
    _instance = active == all.end() ? nullptr : active->get();
    return _instance.get();
}

void LevelHandlerFarming::onCreated() {
    createdSetUps().push_back(this);
    if (isGamePlayTest) {
        GameManager& gm = GameManager::Instance();
        // Written before PlacePlayerToPos, which reads the level from GameManager to choose both
        // the vehicle list and the start pose.
        gm.modeType = modeNumber;
        gm.currentLevelNumber = levelNumber;
    }
    PlacePlayerToPos();
}

void LevelHandlerFarming::onDestroyed() {
    // The cache is cleared only when it names this set-up, so destroying one leaves another's
    // entry alone.
    if (_instance.get() == this) _instance = nullptr;
    std::erase_if(createdSetUps(), [this](const Ref<LevelHandlerFarming>& r) { return !r || r.get() == this; });
}

LevelsStruct* LevelHandlerFarming::chosenLevel(const char* step) {
    const GameManager& gm = GameManager::Instance();
    const int mode = static_cast<int>(gm.modeType);
    // Once EnableLevel has succeeded gameModes is empty, so a later lookup ends here with a
    // message and nullptr.
    if (!inRange(gameModes, mode)) {
        log::error("LevelHandlerFarming.{}: mode {} is not in gameModes ({} entries); the scene needs one "
                   "GameModes entry per ModeType value",
                   step, mode, gameModes.size());
        return nullptr;
    }
    std::vector<LevelsStruct>& levels = gameModes[static_cast<std::size_t>(mode)].gameLevels;
    // Level numbers are used directly as indices, so level 6 needs at least 7 entries.
    if (!inRange(levels, gm.currentLevelNumber)) {
        log::error("LevelHandlerFarming.{}: level {} is not in gameLevels of mode {} ({} entries, entry 0 "
                   "unused); add the level to the scene",
                   step, gm.currentLevelNumber, mode, levels.size());
        return nullptr;
    }
    // Points into gameModes' own storage, so the pointer must not be used after LevelOptimize or
    // ModesOptimize has cleared it.
    return &levels[static_cast<std::size_t>(gm.currentLevelNumber)];
}

void LevelHandlerFarming::PlacePlayerToPos() {
    GameManager& gm = GameManager::Instance();
    const int selected = gm.selectedPlayer;
    // The level number alone decides the vehicle kind: level 6 takes list 1, level 5 takes list 0.
    const bool harvester = gm.currentLevelNumber == harvesterLevel;
    gm.playerType = harvester ? PlayerType::Harvstor : PlayerType::Tractor;
    const int list = harvester ? 1 : 0;

    ToolsController* sequencer = ToolsController::instance.get();
    // A missing sequencer is only reported. The vehicle is still placed and activated, but no
    // controller is handed over.
    if (!sequencer)
        log::error("LevelHandlerFarming: no ToolsController is registered yet; put its object before the "
                   "LevelHandlerFarming's in the scene file (objects are created in file order)");

    LevelsStruct* level = chosenLevel("PlacePlayerToPos");
    SceneObject* vehicle = nullptr;
    // The list index is tested first because the second test already indexes Players with it.
    if (!inRange(Players, list) || !inRange(Players[static_cast<std::size_t>(list)].player, selected)) {
        log::error("LevelHandlerFarming.PlacePlayerToPos: vehicle {} of list {} is not in Players; both "
                   "lists need an entry for every selectable vehicle",
                   selected, list);
    } else {
        vehicle = Players[static_cast<std::size_t>(list)].player[static_cast<std::size_t>(selected)].get();
    }

    if (vehicle && level) {
        if (SceneObject* start = level->playerPos.get()) {
            // The pose is set before activation, so whatever activation enables already finds the
            // vehicle at the start.
            vehicle->transform().setPosition(start->transform().position());
            vehicle->transform().setRotation(start->transform().rotation());
        } else {
            log::error("LevelHandlerFarming.PlacePlayerToPos: level {} has no playerPos", gm.currentLevelNumber);
        }
        // Activating it enables the ToolsHolder on it, which hands its tool set to the sequencer
        // before this component's enabling step chooses the level's tool.
        vehicle->setActive(true);
        if (!vehicle->activeInHierarchy())
            log::error("LevelHandlerFarming: vehicle \"{}\" cannot go live yet because its parent has not "
                       "started; put the vehicles before the LevelHandlerFarming in the scene file, or the "
                       "ToolsHolder on it hands its tools over too late",
                       vehicle->path());
        auto* controller = vehicle->get<sdk::VehicleController>();
        // A controller on the vehicle's own object wins; its children are searched only without
        // one.
        if (!controller) controller = vehicle->getInChildren<sdk::VehicleController>(true);
        if (sequencer) {
            if (harvester) sequencer->currentThreasure = controller;
            else sequencer->currentTractor = controller;
            sequencer->SetCurrentPlayerOrgSpeed();
        }
    }
    // Runs even when no vehicle or level was found, since it relies only on selectedPlayer and the
    // playerType set above.
    PlayerOptimize();
}

void LevelHandlerFarming::PlayerOptimize() {
    const GameManager& gm = GameManager::Instance();
    const PlayerType keep[2] = {PlayerType::Tractor, PlayerType::Harvstor};
    for (std::size_t list = 0; list < 2 && list < Players.size(); ++list) {
        const auto& vehicles = Players[list].player;
        for (std::size_t i = 0; i < vehicles.size(); ++i) {
            // Index and kind must both match. With selectedPlayer 2 on level 6, entry 2 of list 1
            // stays, while entry 2 of list 0 is destroyed with the rest.
            const bool chosen = static_cast<int>(i) == gm.selectedPlayer && gm.playerType == keep[list];
            if (SceneObject* v = vehicles[i].get(); v && !chosen) world().destroy(*v);
        }
    }
}

void LevelHandlerFarming::onEnabled() {
    if (gameModes.empty()) return;  // already built: the arrays were emptied by EnableLevel
    ToolsController* sequencer = ToolsController::instance.get();
    LevelsStruct* level = chosenLevel("onEnabled");
    if (!sequencer || !level) return;
    // Has to happen before the first frame, when EnableLevel clears the record that `level` points
    // to.
    sequencer->task = level->tasks;
    sequencer->SetCurrentTool(level->toolsType);
}

void LevelHandlerFarming::onFirstFrame() {
    if (ToolsController* sequencer = ToolsController::instance.get())
        if (ScreenFader* fader = ScreenFader::in(sequencer->imagerFader.get())) fader->FadedEffect(true, 1.0f);
    EnableLevel();
    // Comes last because EnableLevel still works on this component's arrays.
    if (destroyAfterCall) world().destroy(*this);
}

void LevelHandlerFarming::EnableLevel() {
    const GameManager& gm = GameManager::Instance();
    LevelsStruct* level = chosenLevel("EnableLevel");
    // A failed lookup stops here, before anything is destroyed, and leaves gameModes filled.
    if (!level) return;
    if (SceneObject* parent = gameModes[static_cast<std::size_t>(gm.modeType)].modeParent.get()) parent->setActive(true);
    if (SceneObject* parent = level->levelParent.get()) parent->setActive(true);
    // Clears the vector `level` points into, so the parents are activated first. It also has to
    // precede ModesOptimize, which empties the gameModes it looks in.
    LevelOptimize();
    ModesOptimize();
}

void LevelHandlerFarming::LevelOptimize() {
    const GameManager& gm = GameManager::Instance();
    if (!inRange(gameModes, static_cast<int>(gm.modeType))) return;
    std::vector<LevelsStruct>& levels = gameModes[static_cast<std::size_t>(gm.modeType)].gameLevels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // With level 3 chosen out of 7 entries, the parents of entries 0 to 2 and 4 to 6 are
        // destroyed; entries without a parent are passed over.
        if (static_cast<int>(i) == gm.currentLevelNumber) continue;
        if (SceneObject* parent = levels[i].levelParent.get()) world().destroy(*parent);
    }
    // Only the records go; the chosen level's object stays in the scene.
    levels.clear();
}

void LevelHandlerFarming::ModesOptimize() {
    const GameManager& gm = GameManager::Instance();
    for (std::size_t i = 0; i < gameModes.size(); ++i) {
        if (static_cast<int>(i) == static_cast<int>(gm.modeType)) continue;
        if (SceneObject* parent = gameModes[i].modeParent.get()) world().destroy(*parent);
    }
    // The empty array makes a later onEnabled return early, and a second call of this method finds
    // nothing to destroy.
    gameModes.clear();
}

void LevelHandlerFarming::reflect(TypeRegistry& r) {
    using T = LevelHandlerFarming;
    r.component<T>("LevelHandlerFarming")
        .field("isGamePlayTest", &T::isGamePlayTest)
        .field("modeNumber", &T::modeNumber)
        .field("levelNumber", &T::levelNumber)
        .field("Players", &T::Players)
        .field("gameModes", &T::gameModes)
        .field("destroyAfterCall", &T::destroyAfterCall)
        .operation("PlacePlayerToPos", &T::PlacePlayerToPos)
        .operation("EnableLevel", &T::EnableLevel)
        .operation("ModesOptimize", &T::ModesOptimize);
}

}  // namespace furrow
