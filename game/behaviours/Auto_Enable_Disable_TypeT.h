#pragma once
// Switches a list of components one after the other: when enabled, every entry is first set to
// the opposite of its end state; then, in list order, each entry waits its delay (real seconds,
// counted from the entry before it) and takes its end state.
#include "engine/core/Component.h"

#include <vector>

namespace furrow {

// One entry of Auto_Enable_Disable_TypeT.
struct Components {
    Ref<Component> component;
    float delayTime = 0;
    bool enableBehaviour = false;  // the state the entry ends in

    static void reflect(TypeRegistry& registry);
};

class Auto_Enable_Disable_TypeT : public Component {
public:
    std::vector<Components> components;
    bool destroyAfterUse = false;
    std::vector<Ref<Component>> behaviour;  // built from the list when it acts

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine SwitchInTurn(std::vector<Components> entries);
};

}  // namespace furrow
