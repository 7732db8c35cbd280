#pragma once
// Scrolls the main texture of its object's mesh (the moving arrows over a destination) by
// `Animationspeed` texture units per game second, on the renderer's own copy of its material.
// Inside a level it stops, and removes itself, at the end of the frame the level is completed
// or failed; outside a level (the menu, a showcase) there is no level to stop it, so the stop
// flag left over from the last level is not read there.
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"

#include <glm/glm.hpp>

namespace furrow {

class MeshRenderer;

class AutoMaterialArrowMove : public Component {
public:
    glm::vec2 Animationspeed{-0.5f, 0};
    glm::vec2 texturetilling{3, 1};
    glm::vec2 uvOffset{0, 0};

    void DoTextureTilling(glm::vec2 tilling);
    void DoTextureAnimation();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;

private:
    Routine AnimateMAterial();
    bool levelStopped() const;

    Ref<MeshRenderer> matTextureAnimation;  // whose own material instance scrolls
    OnceWarning warning_;
};

}  // namespace furrow
