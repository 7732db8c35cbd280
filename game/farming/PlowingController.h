#pragma once
// The plough's working volume. While it stays on a "plowing" ground zone it lays the furrow trail
// and, at most once per physics step and per `delay` of game time, counts one progress step while
// the vehicle is faster than 5 km/h. Entering the zone installs its task-complete hook on the
// sequencer, which hides the trail and disables this component once the task is done.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

namespace furrow {

class AutoMeshTrail;
class TypeRegistry;

class PlowingController : public Component {
public:
    Ref<AutoMeshTrail> meshTrail;  // the furrow of the plough
    float delay = 0.01f;           // least game time between two steps
    float currentTime = 0;         // earliest game time of the next step

    // The sequencer's onTaskComplete hook: trail hidden, hook cleared, this disabled.
    void OnTaskComplete();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onTriggerEntered(Collider& other) override;
    void onTriggerStaying(Collider& other) override;
    void onTriggerLeft(Collider& other) override;

private:
    void hideTrail();
};

}  // namespace furrow
