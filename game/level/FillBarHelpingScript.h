#pragma once
// The task progress bar with its percentage text. The first Fill that makes the bar full marks it
// completed and raises actionComplete once; further fills change nothing until ResetValues().
#include "engine/core/Component.h"
#include "game/state/LevelHud.h"
#include "game/state/LevelRecords.h"

#include <string>

namespace furrow {

class Image;
class Text;

class FillBarHelpingScript : public Component, public ProgressDisplay {
public:
    Ref<Image> fillBar;
    Ref<Text> fillTxt;
    CustomeEventonActionComplete actionComplete;
    bool completed = false;

    // Shows progress `counter` of `maxTofill`: the bar clamps to 0..1, the text does not ("133 %").
    void Fill(float counter, float maxTofill) override;
    void ResetValues() override;
    float GetValues() const;
    void FillBarCompleted();

    // The whole-number percentage text of a ratio, as the bar writes it.
    static std::string percentText(float ratio);

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
