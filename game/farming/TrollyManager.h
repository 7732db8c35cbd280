#pragma once
// Shows one of the two trolley models (or neither).
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

class TrollyManager : public Component {
public:
    Ref<SceneObject> trolly1;
    Ref<SceneObject> trolly2;

    void EnableTrolly1() { DisbaleAll(1); }
    void EnableTrolly2() { DisbaleAll(2); }
    // Hides both, then shows trolly1 for 1 or trolly2 for 2.
    void DisbaleAll(int enable);

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override { DisbaleAll(0); }
};

}  // namespace furrow
