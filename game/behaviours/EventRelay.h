#pragma once
// What the contact relays share: raising a scene event safely, the tag rule, and the contact
// kinds. A listener may destroy objects (level set-up does) or change the event it was raised
// from, so an event is raised from a copy; calls whose objects are gone are skipped with a line
// in the log.
#include "engine/core/SceneEvent.h"

#include <cstdint>
#include <string_view>

namespace furrow {

class TypeRegistry;
struct CustomeEventonActionComplete;

// Which contacts a relay counts: both kinds, collisions only or triggers only.
enum class ObjectInteractionType : std::int32_t { None = 0, Both = 1, Collision = 2, Trigger = 3 };

void raise(const SceneEvent& event);
void raise(const CustomeEventonActionComplete& event);
// The relays' tag rule: the other object's tag contains `wanted` (an empty one matches all).
bool tagContains(std::string_view tag, std::string_view wanted);

void reflectEventRelayTypes(TypeRegistry& registry);

}  // namespace furrow
