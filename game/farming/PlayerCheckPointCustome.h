#pragma once
// On the player's vehicle: collects checkpoints (each shows one of the checkpoint effects and
// plays the pick-up sound), shows the win effects, and plays a hit sound on collisions with
// "male" or "female" bodies, at most one every two seconds for both together.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

class PlayerCheckPointCustome : public Component {
public:
    static constexpr float hitSoundInterval = 2;
    static constexpr float checkPointLifetime = 1;  // seconds until a taken checkpoint is destroyed

    std::string tagtoDetect = "CheckPoint";
    std::vector<Ref<SceneObject>> checkPointParticles;
    std::vector<Ref<SceneObject>> winParticles;
    float delayCounter = 0;  // earliest game time of the next hit sound

    void ShowWinParticles(bool enable);

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onTriggerEntered(Collider& other) override;
    void onCollided(Collider& other) override;

private:
    bool hitSoundDue();
};

}  // namespace furrow
