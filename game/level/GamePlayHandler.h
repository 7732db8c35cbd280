#pragma once
// Runs one level from the player's side: shows the level number, counts the level clock down
// once a start operation is called, pauses and resumes, runs the timed completion and failure
// sequences with their panels, pays the coin reward and unlocks the next level, offers the
// rate-us panel after levels 2 and 4, and leaves the level through the loading screen (next
// level, replay, home). It also carries the HUD controls: control mode, tool button, engine
// button. One per gameplay scene; it registers itself as GameManager::GamePlayHandler.
//
// The level ends with one outcome: once the last task is done (pre-completion has started), the
// clock reaching zero no longer fails the level.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/LevelHud.h"

#include <string>
#include <vector>

namespace furrow {

class AsynLoadingScreenBase;
class Image;
class SoundManager;
class Text;
class TypeRegistry;

class GamePlayHandler : public Component, public LevelHud {
public:
    // ---- scene-set fields, in declaration order ----
    Ref<Text> TimeText;
    Ref<Image> TimefillBar;
    Ref<SceneObject> preTimeOverInfo;  // not used
    int Minutes = 0;
    int Seconds = 0;
    int lastSec = 0;
    Ref<SceneObject> toolBtn;
    Ref<Text> levelInfoText;
    float totallTime = 0;
    float CurrentTime = 0;
    Ref<SceneObject> startEngineBtn;
    std::vector<Ref<SceneObject>> GamePLayControles;
    Ref<SceneObject> mainControlesCanvas;
    Ref<SceneObject> stooryTeller;
    Ref<SceneObject> PausePanel;
    Ref<SceneObject> LevelFail;
    Ref<SceneObject> LevelComplete;
    Ref<SceneObject> rateUsPanel;
    Ref<SceneObject> LoadingScreen;
    Ref<SceneObject> preLevelFailInfo;
    Ref<SceneObject> preLevelCompleteInfo;
    Ref<SceneObject> start1;
    Ref<SceneObject> start2;
    Ref<SceneObject> start3;
    Ref<Text> LevelCompletTimeText;
    Ref<Text> LevelComplettotalRewardText;
    Ref<SceneObject> btnHome;
    Ref<SceneObject> btnNext;
    Ref<SceneObject> btnRestart;
    int GameWinCoins = 200;
    float GameCompleteDelay = 0;
    float GameFailDelay = 0;
    float GamePauseDelay = 0;  // not used
    float startDisplayDelay = 2;
    int gameTotallLevels = 24;
    bool isGameStarted = false;
    bool isComleted = false;  // set when the level has failed
    int totallVal = 0;
    // 0, 1, 2: selection marks of tilt, steering wheel, touch buttons; 3, 4, 5: their panels.
    std::vector<Ref<SceneObject>> controlHovers;

    static constexpr int timeBonusPerMinute = 50;

    // ---- start, pause, leave ----
    void StartGame();
    void StartAfterStory();
    void ShowToturialPanelStart();
    void ShowToturialPanel();
    void HideToturialPanel();
    void Pause();
    void Resume();
    void Replay();
    void Home();
    void Next();

    // ---- outcome ----
    void CallLevelCompleteUnlock_RateUSPanel();
    void CallLevelComplete();
    void CallLevelFail();
    void ShowRateUsPanel();
    void HideRateUsPanel();
    void RAteUs();
    void OpenUrl(const std::string& url);
    void AddTime(float timeToAdd);
    // The level's own time limit, set when the level is set up: the clock and the bar's whole
    // both become `seconds`, so the bar starts full.
    void SetLevelTime(float seconds);
    bool isPanelOpen(Ref<SceneObject> panelName) const;

    // ---- HUD ----
    void GamePlayControlesOff();
    void GamePlayControlesOn();
    void SetInverrtControleGP();
    void ButtonsControlles(int index);
    void TiltControlles(int index);
    void SteeringControlles(int index);
    void ShowStartEngineBtn();
    void HideStartEngineBtn();
    void ShowToolBtn(bool enable);
    void ToolBtnInteraction(bool enable);
    void ShowStoryTeller(bool enable);
    void OnCompleteListner();

    // ---- what farming asks of the level (LevelHud) ----
    void ShowObjective(const std::string& text) override;
    void ShowArrows(Arrows which) override;
    void LevelWon() override { CallLevelCompleteUnlock_RateUSPanel(); }
    SceneObject* ToolButton() const override { return toolBtn.get(); }
    void ToolButtonInteraction(bool enable) override { ToolBtnInteraction(enable); }
    void OnFailedListner();
    void OnPausedListner();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onLateFrame() override;

private:
    Routine preCompletion();
    Routine completion();
    Routine failure();

    SoundManager& sounds() const;
    AsynLoadingScreenBase* loadingScreen() const;
    void setListenerVolume(float volume) const;
    void setTimeScale(float scale) const;
    void showInterstitial() const;
    void controlHoversOnly(int index, int panel, int mark);
    void setControlMode(int mode) const;
    void writeTime(const std::string& minutes, const std::string& seconds);
    // Reports how the level ended to the analytics, once per level.
    void reportEnd(bool complete);

    // Set when pre-completion starts: the tasks are done, so the clock can no longer fail the level.
    bool tasksDone_ = false;
    bool endReported_ = false;
    // The whole minutes left when the last task was done: the level is decided then, so the time
    // bonus is for that moment, however long the player stays on the rate-us panel.
    int decidedMinutes_ = 0;
    // Between Pause and Resume, and whether the clock ran before the pause.
    bool paused_ = false;
    bool startedBeforePause_ = false;
};

}  // namespace furrow
