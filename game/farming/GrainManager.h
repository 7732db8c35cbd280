#pragma once
// Counts the pouring of grain from the harvester into the trolley (task Graining). It sits on a
// trigger volume of the pouring side: while the trolley's loading zone stays under it, every
// physics step (at most one per `delay` seconds) is one progress step, and the heap inside the
// trolley follows the progress bar. When the task is done the pipe is raised and it disables
// itself.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <string>

namespace furrow {

class AutoScallingCrop;
class TypeRegistry;

class GrainManager : public Component {
public:
    // The live grain manager: the last one enabled.
    static Ref<GrainManager> instance;

    bool Offloading = false;  // declared for scenes; not used
    float delay = 0.01f;      // least game time between two steps
    float currentTime = 0;    // earliest game time of the next step
    Ref<AutoScallingCrop> autoScallingGrain;
    std::string tagToDetect = "trolly";

    // The hook installed in ToolsController::onTaskComplete.
    void OnTaskComplete();
    void EnableScalingObject(bool enable);
    void EnableMeshScalingObject(bool enable);
    void EnableAutoScalingScript(bool enable);
    void SetAutoScalingReverse(bool rev);
    // Takes the heap from the current tool.
    void GetAutoScale();
    // Detaches the heap from its parent, keeping it where it is in the world.
    void SetScalingObjectParent();
    // The load is detached and shown.
    void OffloadingCall();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onPhysicsStep() override { stepTime_ += Time::physicsStep; }
    void onTriggerEntered(Collider& other) override;
    void onTriggerStaying(Collider& other) override;

private:
    // Game time of the current physics step. The world's game time moves once per frame, so a
    // frame that runs two steps would otherwise count only one of them.
    double stepTime_ = 0;
};

}  // namespace furrow
