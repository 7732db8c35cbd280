#pragma once
// A timed trigger for introductory scenes: when enabled it raises onCutSceneStart and, Delay
// seconds of game time later, onCutSceneEnd; then its object goes.
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace furrow {

class TypeRegistry;

class CutScenHandler : public Component {
public:
    SceneEvent onCutSceneStart;
    SceneEvent onCutSceneEnd;
    float Delay = 5;

    void StartGame();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
