#pragma once
// Zone where a tool or the trolley is joined, or where a level ends. Every physics step a body
// stays inside, each entry whose tag matches plays the task-done sound, fades the screen in and
// fires its event (and, when marked, completes the level); the entry's event is what normally
// deactivates the zone or moves the game on.
#include "engine/core/Component.h"
#include "game/state/LevelRecords.h"

#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

// One tag the zone reacts to.
struct JoinerHelper {
    std::string tagToDetect;
    bool isGameComplete = false;  // arrival ends the level
    CustomeEventonActionComplete actionComplete;
};

class ToolJoinerHelper : public Component {
public:
    std::vector<JoinerHelper> joiner;

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerStaying(Collider& other) override;
};

}  // namespace furrow
