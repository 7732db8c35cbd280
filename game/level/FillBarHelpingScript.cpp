/*
 * Turns a counter and its maximum into a fill amount and a percentage text, and watches for the
 * moment the bar is full. Fill does both from one ratio, and the completed flag locks it
 * afterwards until ResetValues clears the flag, the bar and the text.
 */
#include "game/level/FillBarHelpingScript.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace furrow {

// Cuts the fraction off rather than rounding, so 0.999 reads "99 %" and the text cannot say 100
// early. 0 of 0 gives NaN and reads "0 %"; infinity is clamped to the int range.
std::string FillBarHelpingScript::percentText(float ratio) {
    // Callers pass a positive maximum; a zero one must still not make the conversion undefined.
    const double percent = std::trunc(static_cast<double>(ratio * 100.f));
    const double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    const int whole = std::isnan(percent) ? 0 : static_cast<int>(std::clamp(percent, lowest, highest));
    return std::to_string(whole) + " %";
}

void FillBarHelpingScript::Fill(float counter, float maxTofill) {
    if (completed) return;
    const float ratio = counter / maxTofill;
    Image* bar = fillBar.get();
    if (bar) bar->setFillAmount(ratio);
    if (Text* text = fillTxt.get()) text->text = percentText(ratio);
    if (bar && bar->fillAmount() >= 1) {
        // Set before the event, so a listener that calls Fill again returns at once, and one that
        // calls ResetValues leaves the bar ready for the next task.
        completed = true;
        actionComplete.onActionComplete.invoke();
    }
}

void FillBarHelpingScript::ResetValues() {
    completed = false;
    if (Image* bar = fillBar.get()) bar->setFillAmount(0);
    if (Text* text = fillTxt.get()) text->text = "00 %";
}

float FillBarHelpingScript::GetValues() const {
    const Image* bar = fillBar.get();
    return bar ? bar->fillAmount() : 0.f;
}

void FillBarHelpingScript::FillBarCompleted() {
    if (Text* text = fillTxt.get()) text->text = "Comleted ";
}

void FillBarHelpingScript::reflect(TypeRegistry& r) {
    using F = FillBarHelpingScript;
    r.component<F>("FillBarHelpingScript")
        .field("fillBar", &F::fillBar)
        .field("fillTxt", &F::fillTxt)
        .field("actionComplete", &F::actionComplete)
        .field("completed", &F::completed)
        .operation("Fill", &F::Fill)
        .operation("ResetValues", &F::ResetValues)
        .operation("GetValues", &F::GetValues)
        .operation("FillBarCompleted", &F::FillBarCompleted);
}

}  // namespace furrow
