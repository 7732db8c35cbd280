#pragma once
// The one link that points up from farming to the level: what the task sequencer asks of the
// level's HUD and flow. The level pieces implement these; farming finds them through the world:
// the level flow through the game state (GameManager::GamePlayHandler()), the progress bar on the
// object the sequencer is given.
#include <string>

namespace furrow {

class SceneObject;

class LevelHud {
public:
    enum class Arrows { Level, WareHouses, Parking };

    // Types the objective text on the objective panel.
    virtual void ShowObjective(const std::string& text) = 0;
    // Turns on the guide arrows of the level, the warehouses or the parking.
    virtual void ShowArrows(Arrows which) = 0;
    // The last task is done: the level is won.
    virtual void LevelWon() = 0;
    // The tool button: its object, and whether presses reach it.
    virtual SceneObject* ToolButton() const = 0;
    virtual void ToolButtonInteraction(bool enable) = 0;

    // The level flow of the running level, or nullptr.
    static LevelHud* of();

protected:
    ~LevelHud() = default;
};

// The progress bar of the current task.
class ProgressDisplay {
public:
    virtual void ResetValues() = 0;
    // Shows progress `counter` of `maxTofill`.
    virtual void Fill(float counter, float maxTofill) = 0;

protected:
    ~ProgressDisplay() = default;
};

}  // namespace furrow
