#pragma once
// An empty component animation events may be aimed at; kept so scenes that carry it load.
#include "engine/core/Component.h"

namespace furrow {

class AnimatorEventsHolder : public Component {
public:
    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
