#pragma once
// What the field-work components (plough, seeder, waterer, sprayer, harvester, grass cutter)
// share: the speed of the player's vehicle, the task sequencer, and the shutdown once the task is
// done. Each of them sits on a working volume of the tool and reacts to the field objects it
// touches.
#include "game/state/TaskKinds.h"

#include <functional>

namespace furrow {

class Component;
class SceneObject;
class ToolsController;

namespace fieldwork {

// Speed thresholds in km/h (a contact counts only while the vehicle is strictly faster) and the
// tags of the field objects, from the table of task kinds.
inline constexpr float plowingSpeed = taskKind(TaskType::Plowing).speed;
inline constexpr float seedingSpeed = taskKind(TaskType::Seeding).speed;
inline constexpr float wateringSpeed = taskKind(TaskType::Watering).speed;
inline constexpr float sprayingSpeed = taskKind(TaskType::Spraying).speed;
inline constexpr float harvestingSpeed = taskKind(TaskType::Harvesting).speed;
inline constexpr float grassCuttingSpeed = taskKind(TaskType::GrassCutting).speed;

inline constexpr const char* plowingTag = taskKind(TaskType::Plowing).workedTag;
inline constexpr const char* seedingTag = taskKind(TaskType::Seeding).workedTag;
inline constexpr const char* cropTag = taskKind(TaskType::Watering).workedTag;

// The current speed (km/h) of the active player vehicle; 0 without a vehicle manager or vehicle.
float playerSpeed();
// The live task sequencer, or nullptr (contacts are then ignored).
ToolsController* sequencer();
// The sequencer's particles, volumes and animators off, then `self` disabled.
void shutDown(ToolsController& tools, Component& self);
// Disables every collider of `object`, so a touched object counts once.
void disableColliders(SceneObject& object);
// A harvested or mown plant: its CropStage leaves stubble or cut grass, else it disappears.
void cutPlant(SceneObject& plant);
// Adds a material fade to `object` and starts it on the object's own material.
void startFade(SceneObject& object, bool fadeIn, float rate);

// The contact rule the crop tools share (waterer, sprayer, harvester, grass cutter): a "crop"
// object touched faster than `threshold` while the task runs is worked by `work` and counts one
// step; touched once the task is complete, the tool shuts down. A rear volume (not
// `frontCollider`) also fades the "seeding" patches it passes, in or out, while the task runs.
void cropContact(Component& self, bool frontCollider, SceneObject& touched, float threshold, bool fadeSeedingIn,
                 const std::function<void(ToolsController&, SceneObject&)>& work);

}  // namespace fieldwork
}  // namespace furrow
