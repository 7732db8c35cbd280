#pragma once
// Hands a tool set to the task sequencer when it is enabled. Placed on the vehicle, it is enabled
// when the level set-up activates the chosen vehicle, which is before the set-up chooses the
// level's tool from the set.
#include "engine/core/Component.h"
#include "game/state/LevelRecords.h"

#include <vector>

namespace furrow {

class TypeRegistry;

class ToolsHolder : public Component {
public:
    std::vector<Tool> tool;
    bool destroyAfterCall = false;  // remove this component (only) once the set is handed over

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
