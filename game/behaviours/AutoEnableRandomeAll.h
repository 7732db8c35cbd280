#pragma once
// Brings in a list of objects one by one in random order, one every 0.8 seconds of scaled time.
// A pick that lands on an object already shown starts an extra run (up to the list's length over
// the component's life, counted by loopCounter) and is then counted anyway, so an object can
// stay hidden: the order is deliberately loose.
#include "engine/core/Component.h"

#include <vector>

namespace furrow {

class AutoEnableRandomeAll : public Component {
public:
    std::vector<Ref<SceneObject>> objectsToEnable;
    int counter = 0;      // objects brought in by the current enabling
    int loopCounter = 0;  // extra runs over the component's whole life; never reset

    static constexpr float stepDelay = 0.8f;

    // Fills an empty list with the direct children of its object, in order.
    void GetAll();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine EnableRandomly();
};

}  // namespace furrow
