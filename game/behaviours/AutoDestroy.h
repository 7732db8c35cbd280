#pragma once
// Each time it is enabled, has the engine destroy an object (by default its own) a set number of
// game seconds later.
#include "engine/core/Component.h"

namespace furrow {

class AutoDestroy : public Component {
public:
    float disableDelay = 3;
    Ref<SceneObject> disablObject;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
