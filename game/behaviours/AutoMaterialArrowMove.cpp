/*
 * Sets the texture scale once in the first frame, then runs a routine that advances the texture
 * offset every frame until the level stops. Without a renderer the routine is not started.
 */
#include "game/behaviours/AutoMaterialArrowMove.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/GameManager.h"

namespace furrow {

void AutoMaterialArrowMove::onFirstFrame() {
    matTextureAnimation = get<MeshRenderer>();
    if (!matTextureAnimation) {
        warning_.warn(*this, "AutoMaterialArrowMove needs a MeshRenderer on its object; nothing scrolls");
        return;
    }
    DoTextureTilling(texturetilling);
    startRoutine(AnimateMAterial());
}

bool AutoMaterialArrowMove::levelStopped() const {
    GameManager& game = GameManager::Instance();
    // The flag counts only while a gameplay handler exists, which is how being inside a level is
    // recognised.
    return game.GameStoped && game.GamePlayHandler() != nullptr;
}

void AutoMaterialArrowMove::DoTextureTilling(glm::vec2 tilling) {
    if (MeshRenderer* renderer = matTextureAnimation.get()) renderer->material().textureScale = tilling;
}

void AutoMaterialArrowMove::DoTextureAnimation() {
    // The offset accumulates from its scene value and is not wrapped: at the default -0.5 in x,
    // two game seconds add -1, one whole texture unit.
    uvOffset += Animationspeed * time().delta();
    if (MeshRenderer* renderer = matTextureAnimation.get()) renderer->material().textureOffset = uvOffset;
}

Routine AutoMaterialArrowMove::AnimateMAterial() {
    if (levelStopped()) co_return;
    while (true) {
        co_await wait::nextFrame();
        DoTextureAnimation();
        // Tested after the step, so the stopping frame still scrolls. The routine returns straight
        // after the destroy call so that it does not touch the component again.
        if (levelStopped()) {
            world().destroy(*this);
            co_return;
        }
    }
}

void AutoMaterialArrowMove::reflect(TypeRegistry& r) {
    r.component<AutoMaterialArrowMove>("AutoMaterialArrowMove")
        .field("Animationspeed", &AutoMaterialArrowMove::Animationspeed)
        .field("texturetilling", &AutoMaterialArrowMove::texturetilling)
        .field("uvOffset", &AutoMaterialArrowMove::uvOffset);
}

}  // namespace furrow
