#pragma once
// A zone that starts the timed camera offset of the active player camera when the player's
// vehicle drives in.
#include "engine/core/Component.h"

#include <string>

namespace furrow {

class TypeRegistry;

class VehicleCameraTriggerEffect : public Component {
public:
    std::string tagToDetect = "Player";

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
