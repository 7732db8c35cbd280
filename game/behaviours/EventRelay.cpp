/*
 * Raises scene events from a private copy and holds the tag test and contact-kind names that
 * relays share.
 */
#include "game/behaviours/EventRelay.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/state/LevelRecords.h"

namespace furrow {

void raise(const SceneEvent& event) {
    // With neither stored calls nor listeners there is nothing to run, so the copy is not made.
    if (event.calls.empty() && event.listenerCount() == 0) return;
    const SceneEvent copy = event;
    copy.invoke();
}

void raise(const CustomeEventonActionComplete& event) { raise(event.onActionComplete); }

// Case counts: "Boss" is found in "EnemyBoss", "boss" is not.
bool tagContains(std::string_view tag, std::string_view wanted) { return tag.find(wanted) != std::string_view::npos; }

void reflectEventRelayTypes(TypeRegistry& r) {
    r.enumeration<ObjectInteractionType>("ObjectInteractionType",
                                         {{"None", 0}, {"Both", 1}, {"Collision", 2}, {"Trigger", 3}});
}

}  // namespace furrow
