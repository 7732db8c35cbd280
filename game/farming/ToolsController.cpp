/*
 * Runs a level's task list and drives the tool, HUD and vehicle that go with it. UpdateTasks
 * copies the next entry into currentTask and presents it. The tool components then report work
 * through UpdateLife, and the step that reaches taskLife calls UpdateTasks again, until the list
 * runs out and the level is won. Tool methods act on currentTool, which SetCurrentTool picks, and
 * most vehicle methods on the slot chosen by currentVehicle.
 */
#include "game/farming/ToolsController.h"

#include "engine/core/LateBinding.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "game/farming/AutoScallingCrop.h"
#include "game/farming/GrainManager.h"
#include "game/farming/PlayerCheckPointCustome.h"
#include "game/state/GameManager.h"
#include "game/state/LevelHud.h"
#include "sdk/minimap/MiniMap.h"
#include "sdk/vehicle/VehicleController.h"
#include "sdk/vehicle/VehicleManager.h"


#include <string>
#include <utility>

namespace furrow {

// Names the controller created last. It is a handle, so users call get() and test the result
// before use.
Ref<ToolsController> ToolsController::instance;

namespace {

// Passes over an unset reference, so tasks and tools may leave their optional objects empty.
void setActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) o->setActive(active);
}

}  // namespace

// ---- start ----

void ToolsController::onCreated() {
    // Registered when created, so that the level set-up (created after it, see the gameplay
    // scene's object order) finds it when it places the vehicle.
    instance = this;
}

void ToolsController::onFirstFrame() {
    // By now the level set-up has handed over the task list, the tool set and the vehicle: its
    // creation and enabling moments ran at scene start, and first frames come only after them.
    UpdateTasks();
}

void ToolsController::onDestroyed() {
    // Cleared only if it still names this controller; another one created meanwhile keeps its
    // registration.
    if (instance.get() == this) instance = nullptr;
}

// ---- task flow ----

void ToolsController::UpdateTasks() {
    // Runs first, while currentTask is still the old task, whose destination and helper it hides.
    // On the first call that is the initial task set in the scene.
    LastTaskDisable();
    ShowFillBarPanel(false);
    ResetFillBarPanel();

    // taskCounter is the index of the next task, not the current one. With three tasks the calls
    // see 0, 1 and 2, and the fourth finds 3 < 3 false and ends the level. An empty list ends it
    // on the first call.
    if (taskCounter < static_cast<int>(task.size())) {
        currentTask = task[static_cast<std::size_t>(taskCounter)];
        // Counter is reset only when a new task starts. After the last task it stays at taskLife,
        // so isCompleted remains true and further steps are refused.
        Counter = 0;
        taskCounter += 1;
        DisplayObjective();
        ShowParkingArrows(currentTask.taskType);
        ShowDestination(true);
        ShowTaskHelper(true);
        SetMapDestination(currentTask.taskDestination.get());
        return;
    }

    // Every task is done.
    SetMapDestination(nullptr);
    if (LevelHud* hud = LevelHud::of()) hud->LevelWon();
    ImmobilizePlayer(true);
    StopPlayer(true);
    SetEnginePlayer(false);
}

// Counts one step of work. With a taskLife of 3, the first two calls only move the bar to 1/3 and
// 2/3; the third also completes the task and starts the next, so Counter is back at 0 on return if
// there is one.
void ToolsController::UpdateLife() {
    if (Counter >= currentTask.taskLife) return;  // a complete task takes no more steps

    Counter += 1;
    // The panel is hidden at the start of each task and appears with its first step.
    ShowFillBarPanel(true);
    StartFillBar(static_cast<float>(Counter), static_cast<float>(currentTask.taskLife));
    if (Counter < currentTask.taskLife) return;

    // Every completed task is heard, whatever completed it (a zone's joiner plays it too; the
    // sound manager plays one per frame).
    callOperation(findComponentByClass(world(), "SoundManager"), "PlayTaskDoneSound", {Value(0), Value(false)});
    // The hook usually clears itself while it runs; call a copy so that is safe.
    if (onTaskComplete) {
        auto hook = onTaskComplete;
        hook();
    }
    // Must come before UpdateTasks, which replaces currentTask and with it the object to show.
    ShowEnableAfterLifeCompleted(true);
    EnableToolBtn(false);
    // Puts back the speed in orgValue, so a cap set for this task doesn't carry over into the
    // next.
    RestoreCurrentPlayerOrgSpeed();
    UpdateTasks();
}

// A task with a taskLife of 0 is complete from the start, and UpdateLife takes no step for it.
bool ToolsController::isCompleted() const { return Counter >= currentTask.taskLife; }

int ToolsController::GetMaxLife() const { return currentTask.taskLife; }

void ToolsController::DisplayObjective() { startRoutine(DisplayMsg()); }

// Hides what belongs to the current task and switches the tool's effects and volumes off. It
// changes neither the counters nor currentTask, so calling it doesn't advance the list.
void ToolsController::LastTaskDisable() {
    if (currentTask.taskDestination) {
        ShowDestination(false);
        ShowTaskHelper(false);
    }
    EnableParticles(false);
    EnableCollders(false);
}

// A second operation name for LastTaskDisable, registered separately in reflect.
void ToolsController::Arroe() { LastTaskDisable(); }

// Holds the vehicle still for taskMsgDelay seconds, then releases it and shows the message.
// currentTask is read again after the wait, so the text is that of the task current at that
// moment.
Routine ToolsController::DisplayMsg() {
    StopPlayer(true);
    // Real time: the hold ends on time even while the game is paused.
    co_await wait::realSeconds(currentTask.taskMsgDelay);
    StopPlayer(false);
    if (!currentTask.taskMsg.empty())
        if (LevelHud* hud = LevelHud::of()) hud->ShowObjective(currentTask.taskMsg);
}

void ToolsController::ShowDestination(bool enable) { setActive(currentTask.taskDestination, enable); }

void ToolsController::ShowTaskHelper(bool enable) { setActive(currentTask.taskHelper, enable); }

void ToolsController::ShowEnableAfterLifeCompleted(bool enable) {
    setActive(currentTask.enableAfterLifeCompleted, enable);
}

// Task types other than these two leave the arrows as they are.
void ToolsController::ShowParkingArrows(TaskType taskType) {
    LevelHud* hud = LevelHud::of();
    if (!hud) return;
    if (taskType == TaskType::Trolly_to_WareHouse) hud->ShowArrows(LevelHud::Arrows::WareHouses);
    else if (taskType == TaskType::Parking) hud->ShowArrows(LevelHud::Arrows::Parking);
}

// ---- tool ----

void ToolsController::SetCurrentTool(ToolsType toolsType) {
    // Keeps the matching tool and destroys the models of the others. The entries are copied, so
    // currentTool and lastTool stay valid when the list is cleared below.
    for (const Tool& entry : tool) {
        if (entry.toolType != toolsType) {
            if (SceneObject* model = entry.tool.get()) world().destroy(*model);
        } else {
            currentTool = entry;  // when several match, the last one wins
            lastTool = entry;
        }
    }
    // The first task begins only on this component's first frame, so the scene-set initial task
    // decides here whether the level starts with the tool hidden.
    if ((currentTask.taskType == TaskType::AttachingTool || currentTask.taskType == TaskType::DeAttachingTool) &&
        currentTool.toolJoinerIndicator)
        EnableTool(false);
    EnableAnimator(true, currentTool.currentStatus);
    // With the list empty, a later call destroys nothing and keeps the tool already chosen.
    tool.clear();
}

// In an attaching task the joiner indicator is the tool's opposite: hiding the tool shows where to
// fetch it, and showing the tool hides the indicator.
void ToolsController::EnableTool(bool enable) {
    if (currentTask.taskType == TaskType::AttachingTool && currentTool.toolJoinerIndicator)
        ShowToolJoinerHelper(!enable);
    if (currentTool.tool) ShowTool(enable);
    if (LevelHud* hud = LevelHud::of()) hud->ShowArrows(LevelHud::Arrows::Level);
}

void ToolsController::ShowToolJoinerHelper(bool enable) { setActive(currentTool.toolJoinerIndicator, enable); }

void ToolsController::ShowTool(bool enable) { setActive(currentTool.tool, enable); }

// Sets the pose only; particles and colliders stay as they are, unlike in UpdateToolStatus.
void ToolsController::PullToolUpDown(PullType pulType) {
    currentTool.currentStatus = pulType;
    EnableAnimator(true, pulType);
}

// Toggles between raised and working. Any status but Up, None included, goes to Up. The status
// changes at once, while the effects and volumes follow in StartTool.
void ToolsController::UpdateToolStatus() {
    if (currentTool.currentStatus != PullType::Up) {
        // Raising passes a delay of 0, so the tool stops working almost immediately.
        startRoutine(StartTool(false, 0));
        currentTool.currentStatus = PullType::Up;
        EnableAnimator(true, PullType::Up);
        EnableAnimatorHelper(false);
        TintToolBtn(1, 1, 1, 1);
    } else {
        currentTool.currentStatus = PullType::Down;
        EnableAnimator(true, PullType::Down);
        EnableAnimatorHelper(true);
        // Lowering waits one second of game time before the tool starts to work, while the
        // animation is already running.
        startRoutine(StartTool(true, 1));
        TintToolBtn(0, 1, 0, 1);
    }
}

Routine ToolsController::StartTool(bool enable, float delay) {
    // The button is off until the switch is done, so a second press can't start an overlapping
    // toggle.
    ToolBtnInteraction(false);
    co_await wait::seconds(delay);  // game time; 0 lasts until the next frame
    EnableParticles(enable);
    EnableCollders(enable);
    ToolBtnInteraction(true);
}

PullType ToolsController::ToolCurrentStatus() const { return currentTool.currentStatus; }

void ToolsController::EnableAnimator(bool enable, PullType pulType) {
    for (const Ref<Animator>& ref : currentTool.animator) {
        Animator* animator = ref.get();
        if (!animator) continue;
        animator->setEnabled(enable);
        // None has no pose of its own: the animator is switched on or off and its "tool" parameter
        // keeps the last value.
        if (pulType != PullType::None) animator->setInteger("tool", static_cast<int>(pulType));
    }
}

void ToolsController::EnableAnimatorHelper(bool enable) {
    if (Animator* helper = currentTool.animatorHelper.get()) helper->setEnabled(enable);
}

void ToolsController::EnableParticles(bool enable) {
    for (const Ref<SceneObject>& particle : currentTool.particles) setActive(particle, enable);
}

void ToolsController::EnableCollders(bool enable) {
    for (const Ref<Collider>& ref : currentTool.colliders) {
        Collider* collider = ref.get();
        if (!collider) continue;
        // Both the object and the collider are switched, because a collider needs an active object
        // as well as its own enabled flag.
        collider->object().setActive(enable);
        collider->setEnabled(enable);
    }
}

void ToolsController::SetCurrentToolTrolly() {
    // Restored first, because the two calls below act on currentTool. This also brings back the
    // status stored when lastTool was saved.
    currentTool = lastTool;
    EnableCollders(true);
    OffloadingCall();
}

void ToolsController::OffloadingCall() {
    if (GrainManager* grain = GrainManager::instance.get()) grain->OffloadingCall();

    SceneObject* model = currentTool.tool.get();
    // The load is looked for under the model's first child only, so a model without children has
    // nothing to unload.
    if (!model || model->childCount() == 0) return;
    std::vector<AutoScallingCrop*> crops;
    model->child(0)->getAllInChildren<AutoScallingCrop>(crops, true);
    for (AutoScallingCrop* crop : crops)
        if (!crop->offLoadScalling) crop->Setreverse(true);  // the load shrinks as the bar fills
}

// Returns null when there is no tool model, no child or no such crop; callers have to check.
AutoScallingCrop* ToolsController::GetAutoScallingCrop() const {
    SceneObject* model = currentTool.tool.get();
    if (!model || model->childCount() == 0) return nullptr;
    return model->child(0)->getInChildren<AutoScallingCrop>();
}

// ---- HUD ----

void ToolsController::EnableToolBtn(bool enable) {
    if (LevelHud* hud = LevelHud::of())
        if (SceneObject* button = hud->ToolButton()) button->setActive(enable);
}

void ToolsController::ToolBtnInteraction(bool enable) {
    if (LevelHud* hud = LevelHud::of()) hud->ToolButtonInteraction(enable);
}

// The components run from 0 to 1: UpdateToolStatus passes 0, 1, 0, 1 for green while lowered and
// four ones for the plain look while raised.
void ToolsController::TintToolBtn(float r, float g, float b, float a) {
    if (LevelHud* hud = LevelHud::of())
        if (SceneObject* button = hud->ToolButton())
            if (Image* image = button->get<Image>()) image->color = Color{r, g, b, a};
}

void ToolsController::ShowFillBarPanel(bool enable) { setActive(fillBarPanel, enable); }

void ToolsController::ResetFillBarPanel() {
    if (SceneObject* panel = fillBarPanel.get())
        if (ProgressDisplay* bar = panel->get<ProgressDisplay>()) bar->ResetValues();
}

// Takes the step count and the total, not a fraction: step 2 of 5 arrives as 2 and 5.
void ToolsController::StartFillBar(float counter, float maxTofill) {
    if (SceneObject* panel = fillBarPanel.get())
        if (ProgressDisplay* bar = panel->get<ProgressDisplay>()) bar->Fill(counter, maxTofill);
}

// Follows the vehicle the VehicleManager reports as active, not the slot from currentVehicle.
// Without a map or an active vehicle the old target stays.
void ToolsController::SetMapTarget() {
    SceneObject* mapObject = map.get();
    sdk::VehicleManager* vehicles = sdk::VehicleManager::instance();
    sdk::VehicleController* active = vehicles ? vehicles->vehicle() : nullptr;
    if (!mapObject || !active) return;
    if (auto* miniMap = mapObject->getInChildren<sdk::MiniMap>(true)) miniMap->setTarget(&active->object());
}

// Null is passed on to the minimap; UpdateTasks does so when the last task is done.
void ToolsController::SetMapDestination(SceneObject* destination) {
    SceneObject* mapObject = map.get();
    if (!mapObject) return;
    if (auto* miniMap = mapObject->getInChildren<sdk::MiniMap>(true)) miniMap->setDestination(destination);
}

// ---- vehicle ----

sdk::VehicleController* ToolsController::currentVehicle() const {
    // Every player type but Tractor uses the currentThreasure slot. The type is read from
    // GameManager on each call, not from this component's own playerType.
    return GameManager::Instance().playerType != PlayerType::Tractor ? currentThreasure.get() : currentTractor.get();
}

namespace {
// The slot rule leaves a slot empty only when the scene is set up wrongly; say so instead of
// crashing (StopPlayer alone passes over it quietly).
sdk::VehicleController* vehicleOrWarn(sdk::VehicleController* vehicle, const char* operation) {
    // Passes the vehicle through unchanged, so a caller can test and use it in one condition; a
    // null costs a warning and the operation is skipped.
    if (!vehicle)
        log::warn("ToolsController.{}: no vehicle in the current slot (the level set-up fills "
                  "currentTractor or currentThreasure); skipped",
                  operation);
    return vehicle;
}
}  // namespace

void ToolsController::StopPlayer(bool enable) {
    sdk::VehicleController* vehicle = currentVehicle();
    if (!vehicle) return;
    // A kinematic body ignores forces, so the vehicle is held where it is until this is called
    // with false.
    if (RigidBody* body = vehicle->body()) body->setKinematic(enable);
}

void ToolsController::ImmobilizePlayer(bool enable) {
    if (auto* vehicle = vehicleOrWarn(currentVehicle(), "ImmobilizePlayer")) vehicle->setCanControl(enable);
}

void ToolsController::DisableVehicleController(bool enable) {
    if (auto* vehicle = vehicleOrWarn(currentVehicle(), "DisableVehicleController")) vehicle->setEnabled(enable);
}

void ToolsController::SetEnginePlayer(bool enable) {
    if (auto* vehicle = vehicleOrWarn(currentVehicle(), "SetEnginePlayer")) vehicle->setEngineRunning(enable);
}

void ToolsController::EnablePlayer(bool enable) {
    if (auto* vehicle = vehicleOrWarn(currentVehicle(), "EnablePlayer")) vehicle->object().setActive(enable);
}

// Only the first PlayerCheckPointCustome found under the vehicle shows its effects, even if there
// are several.
void ToolsController::WinPlayerParticles(bool enable) {
    auto* vehicle = vehicleOrWarn(currentVehicle(), "WinPlayerParticles");
    if (!vehicle) return;
    std::vector<PlayerCheckPointCustome*> found;
    vehicle->object().getAllInChildren<PlayerCheckPointCustome>(found, true);
    if (!found.empty()) found.front()->ShowWinParticles(enable);
}

void ToolsController::PlayeAudioStop(bool stop) {
    sdk::VehicleManager* vehicles = sdk::VehicleManager::instance();
    if (sdk::VehicleController* active = vehicles ? vehicles->vehicle() : nullptr) active->setEngineSound(stop);
}

// Saves the present limit for RestoreCurrentPlayerOrgSpeed. Call it before SetCurrentPlayerSpeed;
// afterwards it would save the cap as the original speed.
void ToolsController::SetCurrentPlayerOrgSpeed() {
    if (auto* vehicle = vehicleOrWarn(currentVehicle(), "SetCurrentPlayerOrgSpeed")) orgValue = vehicle->maxSpeed;
}

void ToolsController::SetCurrentPlayerSpeed() {
    // The same test as in currentVehicle, so the cap always fits the slot it is applied to.
    const bool harvesterSlot = GameManager::Instance().playerType != PlayerType::Tractor;
    if (auto* vehicle = vehicleOrWarn(currentVehicle(), "SetCurrentPlayerSpeed"))
        vehicle->setMaxSpeed(harvesterSlot ? harvesterSpeedCap : tractorSpeedCap);
}

// Needs orgValue to be filled beforehand, and UpdateLife calls it for every completed task,
// whether or not a cap was set.
void ToolsController::RestoreCurrentPlayerOrgSpeed() {
    if (auto* vehicle = vehicleOrWarn(currentVehicle(), "RestoreCurrentPlayerOrgSpeed")) vehicle->setMaxSpeed(orgValue);
}

// ---- registration ----

void ToolsController::reflect(TypeRegistry& r) {
    using T = ToolsController;
    // Scene data and calls by name go through these strings, so they have to stay the same when a
    // member is renamed. onTaskComplete and instance aren't registered, since they are set only at
    // run time.
    r.component<T>("ToolsController")
        .field("map", &T::map)
        .field("imagerFader", &T::imagerFader)
        .field("fillBarPanel", &T::fillBarPanel)
        .field("currentTool", &T::currentTool)
        .field("lastTool", &T::lastTool)
        .field("currentTask", &T::currentTask)
        .field("tool", &T::tool)
        .field("task", &T::task)
        .field("Counter", &T::Counter)
        .field("taskCounter", &T::taskCounter)
        .field("currentTractor", &T::currentTractor)
        .field("currentThreasure", &T::currentThreasure)
        .field("playerType", &T::playerType)
        .field("orgValue", &T::orgValue)
        .operation("UpdateTasks", &T::UpdateTasks)
        .operation("UpdateLife", &T::UpdateLife)
        .operation("isCompleted", &T::isCompleted)
        .operation("GetMaxLife", &T::GetMaxLife)
        .operation("DisplayObjective", &T::DisplayObjective)
        .operation("LastTaskDisable", &T::LastTaskDisable)
        .operation("Arroe", &T::Arroe)
        .operation("SetCurrentTool", &T::SetCurrentTool)
        .operation("EnableTool", &T::EnableTool)
        .operation("PullToolUpDown", &T::PullToolUpDown)
        .operation("UpdateToolStatus", &T::UpdateToolStatus)
        .operation("ToolCurrentStatus", &T::ToolCurrentStatus)
        .operation("EnableAnimator", &T::EnableAnimator)
        .operation("EnableAnimatorHelper", &T::EnableAnimatorHelper)
        .operation("EnableParticles", &T::EnableParticles)
        .operation("EnableCollders", &T::EnableCollders)
        .operation("SetCurrentToolTrolly", &T::SetCurrentToolTrolly)
        .operation("OffloadingCall", &T::OffloadingCall)
        .operation("EnableToolBtn", &T::EnableToolBtn)
        .operation("ShowFillBarPanel", &T::ShowFillBarPanel)
        .operation("ResetFillBarPanel", &T::ResetFillBarPanel)
        .operation("StartFillBar", &T::StartFillBar)
        .operation("SetMapTarget", &T::SetMapTarget)
        .operation("StopPlayer", &T::StopPlayer)
        .operation("ImmobilizePlayer", &T::ImmobilizePlayer)
        .operation("DisableVehicleController", &T::DisableVehicleController)
        .operation("SetEnginePlayer", &T::SetEnginePlayer)
        .operation("EnablePlayer", &T::EnablePlayer)
        .operation("WinPlayerParticles", &T::WinPlayerParticles)
        .operation("PlayeAudioStop", &T::PlayeAudioStop)
        .operation("SetCurrentPlayerOrgSpeed", &T::SetCurrentPlayerOrgSpeed)
        .operation("SetCurrentPlayerSpeed", &T::SetCurrentPlayerSpeed)
        .operation("RestoreCurrentPlayerOrgSpeed", &T::RestoreCurrentPlayerOrgSpeed);
}

}  // namespace furrow
