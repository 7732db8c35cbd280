#pragma once
// Keeps its object's forward pointed at a camera (a label that always faces the player): the set
// one, or the scene's main camera when none is set or the set one is gone or off.
#include "engine/core/Component.h"

namespace furrow {

class Camera;

class LookatCamsera : public Component {
public:
    Ref<Camera> camera;

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace furrow
