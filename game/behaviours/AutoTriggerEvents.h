#pragma once
// AutoColliderEvents without a stay phase: contact begins and contact ends raise their events.
// Also picks children at random for scene bindings.
#include "engine/core/Component.h"
#include "game/behaviours/BehaviourSupport.h"
#include "game/behaviours/EventRelay.h"
#include "game/state/LevelRecords.h"

#include <string>

namespace furrow {

class Collider;

class AutoTriggerEvents : public Component {
public:
    enum class EventsOn : std::int32_t { None = 0, Both = 1, Enter = 2, Exit = 3 };

    ObjectInteractionType interactionType = ObjectInteractionType::None;
    EventsOn callEventOn = EventsOn::None;
    CustomeEventonActionComplete actionOnEnter;
    CustomeEventonActionComplete actionOnExit;
    Ref<Collider> colliderToInteract;
    std::string tagToDetect = "Player";

    // Hides every child of `t`, then shows one at random.
    void RandomeEnable(Ref<SceneObject> t);
    // Hides one child of `t` at random.
    void RandomeDisable(Ref<SceneObject> t);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerLeft(Collider& other) override;
    void onCollided(Collider& other) override;

private:
    void contact(Collider& other, bool trigger, bool begins);
    SceneObject* randomChild(Ref<SceneObject> parent);
    OnceWarning warning_;
};

}  // namespace furrow
