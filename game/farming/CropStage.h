#pragma once
// Shows a plant by its growth stage. The plant's growth is its object's y scale (the level sets
// it, the waterer and the sprayer raise it); below `grownFrom` the plant draws its seedling model,
// below `ripeFrom` its grown model, from there its ripe model. Each stage model shows at its own
// size: the drawing object (`plant`, a child with a MeshFilter) is scaled against the growth, so
// that it stands at 60% of the model's height when the stage begins and at full height when the
// next one is reached (`fullGrowth` for the ripe model).
//
// Cut() leaves the `cutModel` (stubble, cut grass) at its own size where the plant stood and
// makes the plant untouchable; with no cut model the plant disappears. A stage with no model
// leaves the drawing as it is. Nothing runs per frame: the growth code calls Refresh().
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/PooledComponent.h"

#include <cstdint>
#include <string>

namespace furrow {

class SceneObject;
class TypeRegistry;

enum class CropGrowth : std::int32_t { Seedling = 0, Grown = 1, Ripe = 2, Cut = 3 };

// Pooled: every plant of a level has one, built and torn down with the level.
class CropStage : public Component, public PooledComponent<CropStage, 256> {
public:
    Ref<SceneObject> plant;  // the object drawing the stage; default: the first child with a MeshFilter
    std::string seedlingModel;
    std::string grownModel;
    std::string ripeModel;
    std::string cutModel;
    float grownFrom = 0.2f;
    float ripeFrom = 0.45f;
    float fullGrowth = 0.55f;

    static constexpr float stageStartHeight = 0.6f;

    CropGrowth stage() const { return stage_; }
    // The stage for the object's growth now: the model drawn and its height.
    void Refresh();
    // Harvested or mown.
    void Cut();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override { Refresh(); }

private:
    SceneObject* drawing();
    // Draws `model` (unless empty) at `height` times its own size.
    void show(const std::string& model, float height);

    CropGrowth stage_ = CropGrowth::Seedling;
};

}  // namespace furrow
