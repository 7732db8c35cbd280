#pragma once
#include <functional>
// What the field-work components (plough, seeder, waterer, sprayer, harvester, grass cutter)
// share: the speed of the player's vehicle, the task sequencer, and the shutdown once the task is
// done. Each of them sits on a working volume of the tool and reacts to the field objects it
// touches.
namespace furrow {

class Component;
class SceneObject;
class ToolsController;

namespace fieldwork {

// Speed thresholds in km/h: a contact counts only while the vehicle is strictly faster.
inline constexpr float plowingSpeed = 5.0f;
inline constexpr float seedingSpeed = 6.5f;
inline constexpr float wateringSpeed = 7.0f;
inline constexpr float sprayingSpeed = 7.0f;
inline constexpr float harvestingSpeed = 9.0f;
inline constexpr float grassCuttingSpeed = 7.0f;

// Tags of the field objects.
inline constexpr const char* plowingTag = "plowing";
inline constexpr const char* seedingTag = "seeding";
inline constexpr const char* cropTag = "crop";

// The current speed (km/h) of the active player vehicle; 0 without a vehicle manager or vehicle.
float playerSpeed();
// The live task sequencer, or nullptr (contacts are then ignored).
ToolsController* sequencer();
// The sequencer's particles, volumes and animators off, then `self` disabled.
void shutDown(ToolsController& tools, Component& self);
// Disables every collider of `object`, so a touched object counts once.
void disableColliders(SceneObject& object);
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
