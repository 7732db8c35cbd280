#pragma once
// When a body whose tag equals `tagtoDetect` enters the trigger volume: hides an object (its own by default), then raises
// the event.
#include "engine/core/Component.h"
#include "game/state/LevelRecords.h"

#include <string>

namespace furrow {

class Collider;

class AutoTriggerHide : public Component {
public:
    std::string tagtoDetect = "Park";
    Ref<SceneObject> hideObject;
    CustomeEventonActionComplete actionComplete;

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
