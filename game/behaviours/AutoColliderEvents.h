#pragma once
// Turns contacts with objects of a tag into scene events: when a contact begins, every physics
// step while it lasts, and when it ends, as `callEventOn` chooses. Trigger contacts and collision
// contacts are counted as `interactionType` chooses; the collider becomes a trigger volume for
// trigger contacts only. (The physics reports a collision when it begins; only trigger contacts
// have stay and end phases.)
#include "engine/core/Component.h"
#include "game/behaviours/EventRelay.h"
#include "game/state/LevelRecords.h"

#include <string>

namespace furrow {

class Collider;

class AutoColliderEvents : public Component {
public:
    enum class EventsOn : std::int32_t { None = 0, All = 1, Enter = 2, Exit = 3, Enter_Exit = 4, Stay = 5, Stay_Exit = 6 };

    ObjectInteractionType interactionType = ObjectInteractionType::None;
    EventsOn callEventOn = EventsOn::None;
    CustomeEventonActionComplete actionOnEnter;
    CustomeEventonActionComplete actionOnSaty;
    CustomeEventonActionComplete actionOnExit;
    Ref<Collider> colliderToInteract;
    std::string tagToDetect = "Player";

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerStaying(Collider& other) override;
    void onTriggerLeft(Collider& other) override;
    void onCollided(Collider& other) override;

private:
    enum class Phase { Enter, Stay, Exit };
    void contact(Collider& other, bool trigger, Phase phase);
};

}  // namespace furrow
