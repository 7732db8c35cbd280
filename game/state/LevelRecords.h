#pragma once
// The records level designers fill in the scenes: modes, their levels, each level's tasks, the
// vehicle lists and the tools. Plain data; the components that hold them give them meaning.
#include "engine/base/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/state/GameplayEnums.h"

#include <string>
#include <vector>

namespace furrow {

class SceneObject;

// One step of a level.
struct Tasks {
    TaskType taskType = TaskType::Plowing;
    Ref<SceneObject> taskHelper;       // guide, shown while the task is current
    Ref<SceneObject> taskDestination;  // target zone, shown while the task is current
    std::string taskMsg;               // typed into the objective panel; empty shows nothing
    float taskMsgDelay = 0;            // real seconds the vehicle is held before the text
    int taskLife = 0;                  // progress steps that complete the task
    Ref<SceneObject> enableAfterLifeCompleted;
};

// One level of a mode.
struct LevelsStruct {
    Ref<SceneObject> cutScene;
    Ref<SceneObject> levelParent;
    Ref<SceneObject> endScene;
    Ref<SceneObject> playerPos;  // its transform is the vehicle's start pose
    PlayerType playerType = PlayerType::Tractor;
    ToolsType toolsType = ToolsType::Plow;
    std::vector<Tasks> tasks;
};

// One crop mode. gameLevels is indexed by the 1-based level number, so entry 0 is never played.
struct GameModes {
    Ref<SceneObject> modeParent;
    std::vector<LevelsStruct> gameLevels;
};

// One list of drivable vehicles, indexed by the chosen vehicle.
struct PlayerData {
    std::vector<Ref<SceneObject>> player;
};

// One implement mounted on the vehicle.
struct Tool {
    ToolsType toolType = ToolsType::Plow;
    Ref<SceneObject> tool;
    Ref<SceneObject> toolJoinerIndicator;
    std::vector<Ref<Animator>> animator;  // raised and lowered through the integer "tool"
    Ref<Animator> animatorHelper;          // runs only while the tool is lowered
    std::vector<Ref<SceneObject>> particles;
    std::vector<Ref<Collider>> colliders;  // working zones, live only while the tool works
    PullType currentStatus = PullType::Up;  // the scene value is the starting position
};

// One designer-configured event, raised when the owning component's action completes.
struct CustomeEventonActionComplete {
    SceneEvent onActionComplete;
};

}  // namespace furrow
