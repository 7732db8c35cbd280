#pragma once
// Kept so scenes that carry it still load: it compares a tag and does nothing with the result.
#include "engine/core/Component.h"

namespace furrow {

class AutoTriggerStay : public Component {
public:
    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
