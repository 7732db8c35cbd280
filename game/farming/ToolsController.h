#pragma once
// The task sequencer of a level. It walks the level's ordered task list, counts the progress
// steps of the current task (its "life") and, once they are complete, begins the next task; after
// the last one it tells the level flow that the level is won. Around that it manages the implement
// on the vehicle (which tool, raised or lowered, its animators, effects and working volumes), the
// task's guide objects, the objective text and its hold, the progress bar, the guide arrows, and
// the few things it asks of the player's vehicle (hold still, engine off, speed cap).
//
// Every component that advances a task calls ToolsController::instance->UpdateLife() once per
// progress step; nothing else counts progress.
//
// Vehicle slot rule: every vehicle operation acts on currentThreasure when
// GameManager::playerType is not Tractor, and on currentTractor otherwise.
//
// The level flow, objective panel, progress bar, arrows, fader and grain manager are reached by
// their registered class names (engine/core/LateBinding.h); a call is skipped while the piece is
// absent from the scene.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/GameplayEnums.h"
#include "game/state/LevelRecords.h"

#include <functional>
#include <vector>

namespace furrow {

class AutoScallingCrop;
class TypeRegistry;

namespace sdk {
class VehicleController;
}

class ToolsController : public Component {
public:
    // The record of one implement (game/state/LevelRecords.h), reachable under this class too.
    using Tool = furrow::Tool;

    // The live sequencer, set when it is created; reads as none once it is destroyed.
    static Ref<ToolsController> instance;

    // ---- scene-set fields, in declaration order ----
    Ref<SceneObject> map;            // holds the mini-map view (sdk::MiniMap)
    Ref<Component> imagerFader;      // the full-screen AutoImageFader
    Ref<SceneObject> fillBarPanel;   // carries the FillBarHelpingScript progress bar
    Tool currentTool;                // the implement in use; every tool operation acts on it
    Tool lastTool;                   // the level's own implement, to return to after a temporary one
    Tasks currentTask;               // the scene value stands in until the first task begins
    std::vector<Tool> tool;          // the tool set handed over by a ToolsHolder
    std::vector<Tasks> task;         // the level's task list, handed over by the level set-up
    int Counter = 0;                 // progress steps done in the current task
    int taskCounter = 0;             // index of the next task to begin
    Ref<sdk::VehicleController> currentTractor;
    Ref<sdk::VehicleController> currentThreasure;
    PlayerType playerType = PlayerType::Tractor;  // not read: the slot comes from GameManager
    // One-shot hook run when the current task's steps become complete; set and cleared by the
    // component driving the task. Not a scene field.
    std::function<void()> onTaskComplete;
    float orgValue = 0;              // the vehicle's own maximum speed, saved before a cap

    // ---- task flow ----
    void UpdateTasks();
    void UpdateLife();
    bool isCompleted() const;
    int GetMaxLife() const;
    void DisplayObjective();
    void LastTaskDisable();
    void Arroe();

    // ---- tool ----
    void SetCurrentTool(ToolsType toolsType);
    void EnableTool(bool enable);
    void PullToolUpDown(PullType pulType);
    void UpdateToolStatus();
    PullType ToolCurrentStatus() const;
    void EnableAnimator(bool enable, PullType pulType);
    void EnableAnimatorHelper(bool enable);
    void EnableParticles(bool enable);
    void EnableCollders(bool enable);
    void SetCurrentToolTrolly();
    void OffloadingCall();
    // The first AutoScallingCrop on an active object under the first child of the current
    // tool's model, or nullptr.
    AutoScallingCrop* GetAutoScallingCrop() const;

    // ---- HUD ----
    void EnableToolBtn(bool enable);
    void ShowFillBarPanel(bool enable);
    void ResetFillBarPanel();
    void StartFillBar(float counter, float maxTofill);
    void SetMapTarget();
    // Marks where the current task sends the player on the mini-map (nullptr: nothing).
    void SetMapDestination(SceneObject* destination);

    // ---- vehicle (slot rule) ----
    void StopPlayer(bool enable);
    void ImmobilizePlayer(bool enable);
    void DisableVehicleController(bool enable);
    void SetEnginePlayer(bool enable);
    void EnablePlayer(bool enable);
    void WinPlayerParticles(bool enable);
    void PlayeAudioStop(bool stop);
    void SetCurrentPlayerOrgSpeed();
    void SetCurrentPlayerSpeed();
    void RestoreCurrentPlayerOrgSpeed();

    // The vehicle of the slot rule, or nullptr when that slot is empty.
    sdk::VehicleController* currentVehicle() const;

    static constexpr float harvesterSpeedCap = 20;  // km/h, the vehicle controller's unit
    static constexpr float tractorSpeedCap = 30;

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    void ShowDestination(bool enable);
    void ShowTaskHelper(bool enable);
    void ShowEnableAfterLifeCompleted(bool enable);
    void ShowParkingArrows(TaskType taskType);
    void ShowToolJoinerHelper(bool enable);
    void ShowTool(bool enable);
    Routine StartTool(bool enable, float delay);
    Routine DisplayMsg();
    void ToolBtnInteraction(bool enable);
    void TintToolBtn(float r, float g, float b, float a);
};

}  // namespace furrow
