#pragma once
// When enabled, switches off the set component (despite the name it never switches one on) and
// logs the name of that component's object.
#include "engine/core/Component.h"

namespace furrow {

class AutoEnableGeneral : public Component {
public:
    Ref<Component> component;
    Ref<Component> behaviour;  // set when it acts

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
