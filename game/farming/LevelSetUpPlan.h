#pragma once
// What the level set-up (LevelHandlerFarming) of a scene about to be built would destroy in its
// first moments without anything having seen it: the vehicles not chosen, the other levels of the
// chosen mode and the other modes. The scene loader leaves these out of the build (see
// SceneLoader::setLeaveOut), which spares building and tearing down most of the gameplay scene.
//
// The choice is the set-up's own, made from the same game state: the mode, level and vehicle the
// menus chose (or the set-up's test switch), the harvester on the harvester level. It is made only
// when it is sure: one set-up in the scene, on an object live at load, and for the levels and
// modes an enabled one whose mode and level exist. Nothing that the chosen level, mode or vehicle
// refers to, nor anything holding the set-up, is left out.
#include <cstddef>
#include <vector>

namespace furrow {

class ScenePlan;

// Plan indices of the objects to leave out; empty for a scene without a level set-up.
std::vector<std::size_t> levelSetUpLeavesOut(const ScenePlan& plan);

}  // namespace furrow
