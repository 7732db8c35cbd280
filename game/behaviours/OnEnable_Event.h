#pragma once
// Raises one event each time it is enabled and another each time it is disabled.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace furrow {

class OnEnable_Event : public Component {
public:
    SceneEvent onEnable;
    SceneEvent onDisable;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace furrow
