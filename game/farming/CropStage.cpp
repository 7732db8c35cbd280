/*
 * Picks a plant's model and height from the y scale of its object. Refresh() turns that scale into
 * a stage and a relative height, and show() puts both on the drawing child, which drawing() finds
 * once and keeps in `plant`. Cut() ends the cycle: from then on Refresh() does nothing.
 */
#include "game/farming/CropStage.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "game/farming/FieldWork.h"

#include <algorithm>

namespace furrow {

SceneObject* CropStage::drawing() {
    if (!plant) {
        for (const auto& child : object().children())
            if (child->get<MeshFilter>()) {
                plant = child.get();
                break;
            }
    }
    return plant.get();
}

void CropStage::show(const std::string& model, float height) {
    SceneObject* p = drawing();
    // An empty name returns before the scale is touched as well, so the earlier model keeps its
    // earlier child scale.
    if (!p || model.empty()) return;
    if (MeshFilter* filter = p->get<MeshFilter>(); filter && filter->model != model) filter->model = model;
    // The object's own y scale is the growth; a flat plant (growth 0) shows nothing either way.
    const float growth = object().transform().localScale().y;
    glm::vec3 s = p->transform().localScale();
    // The child inherits the parent's y scale, so dividing by it cancels the growth: at growth 0.2
    // and height 0.6 the child gets 3, and 0.2 * 3 gives 0.6. Near zero growth the division is
    // skipped.
    s.y = growth > 1e-4f ? height / growth : 1.f;
    p->transform().setLocalScale(s);
}

void CropStage::Refresh() {
    // Growth that arrives after the cut must not bring a standing plant back.
    if (stage_ == CropGrowth::Cut) return;
    const float g = object().transform().localScale().y;
    auto within = [g](float from, float to) {
        // Progress through the stage, from 0 to 1. Growth 0.325 between 0.2 and 0.45 gives t = 0.5
        // and a height of 0.6 + 0.4 * 0.5 = 0.8. An empty range counts as finished, which also
        // avoids dividing by zero.
        const float t = to > from ? (g - from) / (to - from) : 1.f;
        return stageStartHeight + (1 - stageStartHeight) * std::clamp(t, 0.f, 1.f);
    };
    if (g < grownFrom) {
        stage_ = CropGrowth::Seedling;
        show(seedlingModel, within(0, grownFrom));
    } else if (g < ripeFrom) {
        stage_ = CropGrowth::Grown;
        show(grownModel, within(grownFrom, ripeFrom));
    } else {
        stage_ = CropGrowth::Ripe;
        show(ripeModel, within(ripeFrom, fullGrowth));
    }
}

void CropStage::Cut() {
    if (cutModel.empty()) {
        // stage_ keeps its last value on this path; it becomes Cut only when there is a cut model
        // to show.
        object().setActive(false);
        return;
    }
    fieldwork::disableColliders(object());
    stage_ = CropGrowth::Cut;
    show(cutModel, 1.f);
}

void CropStage::reflect(TypeRegistry& r) {
    r.enumeration<CropGrowth>("CropGrowth", {{"Seedling", 0}, {"Grown", 1}, {"Ripe", 2}, {"Cut", 3}});
    r.component<CropStage>("CropStage")
        .field("plant", &CropStage::plant)
        .field("seedlingModel", &CropStage::seedlingModel)
        .field("grownModel", &CropStage::grownModel)
        .field("ripeModel", &CropStage::ripeModel)
        .field("cutModel", &CropStage::cutModel)
        .field("grownFrom", &CropStage::grownFrom)
        .field("ripeFrom", &CropStage::ripeFrom)
        .field("fullGrowth", &CropStage::fullGrowth)
        .property("stage", &CropStage::stage)
        .operation("Refresh", &CropStage::Refresh)
        .operation("Cut", &CropStage::Cut);
}

}  // namespace furrow
