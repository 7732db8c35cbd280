/*
 * Meters the pouring by trigger contact. Entering shows the heap and installs the completion hook,
 * and staying advances the task at a limited rate. Completion arrives through the hook or is
 * noticed by a later contact; either way the tool is raised, the heap's scaling stops and this
 * component is disabled. The clock for the rate limit is seeded on enabling and then advanced by
 * the physics steps, and the heap helpers do nothing while no heap is held.
 */
#include "game/farming/GrainManager.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/farming/AutoScallingCrop.h"
#include "game/farming/ToolsController.h"

namespace furrow {

Ref<GrainManager> GrainManager::instance;

void GrainManager::onEnabled() {
    instance = this;
    stepTime_ = time().gameTime();
    // The first step waits out one delay as well: enabled at game time 10 with a delay of 0.5,
    // contacts count only after 10.5.
    currentTime = static_cast<float>(stepTime_) + delay;
}

void GrainManager::onTriggerEntered(Collider& other) {
    if (other.object().tag() != tagToDetect) return;
    // A heap that is already set is kept. Otherwise the search starts at the touched object's
    // parent, so a heap beside the loading zone is found as well as one below it.
    if (!autoScallingGrain)
        if (SceneObject* parent = other.object().parent()) autoScallingGrain = parent->getInChildren<AutoScallingCrop>();
    EnableScalingObject(true);
    EnableMeshScalingObject(true);
    if (ToolsController* tc = ToolsController::instance.get()) {
        // The hook only holds a handle: it does nothing once this manager is gone.
        Ref<GrainManager> self = this;
        tc->onTaskComplete = [self] {
            if (GrainManager* g = self.get()) g->OnTaskComplete();
        };
    }
}

void GrainManager::onTriggerStaying(Collider& other) {
    if (other.object().tag() != tagToDetect) return;
    const float now = static_cast<float>(stepTime_);
    if (now <= currentTime) return;
    // The next deadline counts from this step and not from the previous deadline, so lost time is
    // not made up. It moves even when there is no sequencer to advance.
    currentTime = now + delay;
    ToolsController* tc = ToolsController::instance.get();
    if (!tc) return;
    if (!tc->isCompleted()) {
        tc->UpdateLife();
    } else {
        // The same ending as OnTaskComplete, for a contact that finds the task already complete.
        tc->PullToolUpDown(PullType::Up);
        EnableAutoScalingScript(false);
        setEnabled(false);
    }
}

void GrainManager::OnTaskComplete() {
    ToolsController* tc = ToolsController::instance.get();
    if (tc) tc->PullToolUpDown(PullType::Up);
    EnableAutoScalingScript(false);
    // Clearing the hook destroys the callable that is running this call; nothing after this
    // line touches it.
    if (tc) tc->onTaskComplete = nullptr;
    setEnabled(false);
}

void GrainManager::EnableScalingObject(bool enable) {
    if (AutoScallingCrop* heap = autoScallingGrain.get()) heap->object().setActive(enable);
}

void GrainManager::EnableMeshScalingObject(bool enable) {
    // Only the renderer is switched, so the heap's object and its scaling script keep their own
    // state.
    if (AutoScallingCrop* heap = autoScallingGrain.get())
        if (auto* mesh = heap->get<MeshRenderer>()) mesh->setEnabled(enable);
}

void GrainManager::EnableAutoScalingScript(bool enable) {
    if (AutoScallingCrop* heap = autoScallingGrain.get()) heap->setEnabled(enable);
}

void GrainManager::SetAutoScalingReverse(bool rev) {
    if (AutoScallingCrop* heap = autoScallingGrain.get()) heap->Setreverse(rev);
}

void GrainManager::GetAutoScale() {
    // Unlike the search in onTriggerEntered, this replaces a heap that is already set.
    if (ToolsController* tc = ToolsController::instance.get()) autoScallingGrain = tc->GetAutoScallingCrop();
}

void GrainManager::SetScalingObjectParent() {
    if (AutoScallingCrop* heap = autoScallingGrain.get()) heap->object().setParent(nullptr, true);
}

void GrainManager::OffloadingCall() {
    // Once detached, the heap no longer depends on whether its former parent is active.
    SetScalingObjectParent();
    EnableScalingObject(true);
    EnableMeshScalingObject(true);
}

void GrainManager::reflect(TypeRegistry& r) {
    r.component<GrainManager>("GrainManager")
        .field("Offloading", &GrainManager::Offloading)
        .field("delay", &GrainManager::delay)
        .field("currentTime", &GrainManager::currentTime)
        .field("autoScallingGrain", &GrainManager::autoScallingGrain)
        .field("tagToDetect", &GrainManager::tagToDetect)
        .operation("OnTaskComplete", &GrainManager::OnTaskComplete)
        .operation("EnableScalingObject", &GrainManager::EnableScalingObject)
        .operation("EnableMeshScalingObject", &GrainManager::EnableMeshScalingObject)
        .operation("EnableAutoScalingScript", &GrainManager::EnableAutoScalingScript)
        .operation("SetAutoScalingReverse", &GrainManager::SetAutoScalingReverse)
        .operation("GetAutoScale", &GrainManager::GetAutoScale)
        .operation("SetScalingObjectParent", &GrainManager::SetScalingObjectParent)
        .operation("OffloadingCall", &GrainManager::OffloadingCall);
}

}  // namespace furrow
