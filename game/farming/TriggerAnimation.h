#pragma once
// A parking spot: a body tagged "Park" entering its volume starts the vehicle's parking animation.
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

class TriggerAnimation : public Component {
public:
    static constexpr const char* parkTag = "Park";

    static void reflect(TypeRegistry& registry);

protected:
    void onTriggerEntered(Collider& other) override;
};

}  // namespace furrow
