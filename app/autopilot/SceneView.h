#pragma once
// Reading the scene as a player sees it.
#include "engine/base/Ref.h"
#include "game/state/GameplayEnums.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace furrow {
class Button;
class SceneObject;
class World;
}

namespace furrow::autopilot {

bool isShown(const Ref<SceneObject>& object);
bool isFieldTask(TaskType kind);
// The tag of the field objects a field task works on.
const char* workedTag(TaskType kind);
// The speed (km/h) the implement must beat for the work to count.
float workSpeed(TaskType kind);
std::string taskName(TaskType kind);
bool hasLiveCollider(const SceneObject& object);
// A live button whose click calls one of `operations` and none of `excluded`.
Button* buttonCalling(const World& world, std::initializer_list<std::string_view> operations,
                      const SceneObject* under = nullptr, std::initializer_list<std::string_view> excluded = {});
// Seconds of the wall clock.
double wallNow();

}  // namespace furrow::autopilot
