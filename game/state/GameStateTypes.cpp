/*
 * Fills a type registry, in one call, with the gameplay enumerations, the level records and the
 * game state object. The enumerations pass through a small template that copies their constexpr
 * name tables; the records are described as chains that bind a name to a member pointer.
 * EnumsHolder and GameManager come last and describe themselves through their own reflect
 * functions. Nothing is kept here, so all results live in the registry passed in.
 */
#include "game/state/GameStateTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/state/EnumsHolder.h"
#include "game/state/GameManager.h"
#include "game/state/GameplayEnums.h"
#include "game/state/LevelRecords.h"

namespace furrow {

namespace {

// E appears in no parameter, so it cannot be deduced and each call must spell it out. The table is
// only read.
template <class E>
void enumeration(TypeRegistry& r, std::string name, std::span<const EnumeratorName> names) {
    std::vector<std::pair<std::string, std::int64_t>> values;
    values.reserve(names.size());
    // Widens each 32-bit value to 64 bits with its sign, so None stays -1.
    for (const EnumeratorName& n : names) values.emplace_back(n.name, n.value);
    r.enumeration<E>(std::move(name), std::move(values));
}

}  // namespace

void registerGameStateTypes(TypeRegistry& r) {
    // The quoted name, not the C++ one, is what registry users look up, so the two can differ, but
    // changing the string breaks data that spells it.
    enumeration<PlayerType>(r, "PlayerType", playerTypeNames);
    enumeration<ToolsType>(r, "ToolsType", toolsTypeNames);
    enumeration<TaskType>(r, "TaskType", taskTypeNames);
    enumeration<TaskStatus>(r, "TaskStatus", taskStatusNames);
    enumeration<ModeType>(r, "ModeType", modeTypeNames);
    enumeration<ScreenType>(r, "ScreenType", screenTypeNames);
    enumeration<PositionON>(r, "PositionON", positionONNames);
    enumeration<PullType>(r, "PullType", pullTypeNames);

    // Members are listed by hand: one added to the struct stays unknown to the registry until it
    // gets a field line here.
    r.record<Tasks>("Tasks")
        .field("taskType", &Tasks::taskType)
        .field("taskHelper", &Tasks::taskHelper)
        .field("taskDestination", &Tasks::taskDestination)
        .field("taskMsg", &Tasks::taskMsg)
        .field("taskMsgDelay", &Tasks::taskMsgDelay)
        .field("taskLife", &Tasks::taskLife)
        .field("enableAfterLifeCompleted", &Tasks::enableAfterLifeCompleted);
    r.record<LevelsStruct>("LevelsStruct")
        .field("cutScene", &LevelsStruct::cutScene)
        .field("levelParent", &LevelsStruct::levelParent)
        .field("endScene", &LevelsStruct::endScene)
        .field("playerPos", &LevelsStruct::playerPos)
        .field("playerType", &LevelsStruct::playerType)
        .field("toolsType", &LevelsStruct::toolsType)
        .field("tasks", &LevelsStruct::tasks);
    r.record<GameModes>("GameModes")
        .field("modeParent", &GameModes::modeParent)
        .field("gameLevels", &GameModes::gameLevels);
    r.record<PlayerData>("PlayerData").field("player", &PlayerData::player);
    r.record<Tool>("Tool")
        .field("toolType", &Tool::toolType)
        .field("tool", &Tool::tool)
        .field("toolJoinerIndicator", &Tool::toolJoinerIndicator)
        .field("animator", &Tool::animator)
        .field("animatorHelper", &Tool::animatorHelper)
        .field("particles", &Tool::particles)
        .field("colliders", &Tool::colliders)
        .field("currentStatus", &Tool::currentStatus);
    r.record<CustomeEventonActionComplete>("CustomeEventonActionComplete")
        .field("onActionComplete", &CustomeEventonActionComplete::onActionComplete);

    EnumsHolder::reflect(r);
    GameManager::reflect(r);
}

}  // namespace furrow
