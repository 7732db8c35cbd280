/*
 * Runs the showroom around one index, the vehicle on the stand, and a list of GunInfo entries
 * holding each vehicle's data and ownership. Enabling picks the starting index; the arrows, the
 * list and a finished purchase then go through SelectWeapon, which swaps the models and fills in
 * texts and buttons, while onFrame moves the bars toward the new values. Buying takes two calls:
 * ShowSureBuyPanle records the index in pendingPurchase_ and BuyGun consumes it. The choice leaves
 * the panel through GameManager::selectedPlayer, written by SelectBtn and by a vehicle the level
 * gives.
 */
#include "game/menu/GunSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/level/AutoTyping.h"
#include "game/menu/GunInfo.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <algorithm>
#include <cctype>

namespace furrow {

namespace {

// Moves the fill toward target by at most step, without overshooting: from 0.2 to 0.9 with step
// 0.05 it gives 0.25, and from 0.88 it lands on 0.9. step must not be negative, since std::clamp
// needs its low bound at or below its high one.
void moveFill(Image* bar, float target, float step) {
    if (!bar) return;
    const float fill = bar->fillAmount();
    bar->setFillAmount(fill + std::clamp(target - fill, -step, step));
}

void typeInto(const Ref<Text>& text, const std::string& message) {
    Text* t = text.get();
    if (!t) return;
    // The whole message is set first, so a label without an AutoTyping component still shows it.
    t->text = message;
    if (AutoTyping* typing = t->get<AutoTyping>()) typing->TypText(t, message);
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

float vehicleListPosition(int current, int vehicles) {
    // Also avoids a division by zero for a single vehicle. With 5 vehicles, index 1 gives 1 - 1/4
    // = 0.75 and index 4 gives 0.
    if (vehicles <= 1) return 1;
    return 1.f - static_cast<float>(current) / static_cast<float>(vehicles - 1);
}

GunInfo* GunSelection::gun(int index) const { return entry(Guns, index); }

void GunSelection::showModel(int index, bool shown) {
    if (GunInfo* g = gun(index)) setActive(&g->object(), shown);
}

void GunSelection::onEnabled() {
    GameManager& gm = GameManager::Instance();
    lockOthers = false;
    pendingPurchase_ = -1;
    // The inner max keeps the upper bound at 0 for an empty list, where gunCount() - 1 would be -1
    // and break std::clamp. A selectedPlayer beyond the list becomes the last vehicle.
    currentGun = std::clamp(gm.selectedPlayer, 0, std::max(0, gunCount() - 1));
    setActive(modelParent, true);
    for (int i = 0; i < gunCount(); ++i) {
        GunInfo* g = gun(i);
        // The first match in list order wins, and UnlockSpecifically is called only on entries
        // flagged specificUnlock.
        if (g && g->specificUnlock && g->UnlockSpecifically(gm.currentLevelNumber)) {
            currentGun = i;
            lockOthers = g->lockOthers;
            gm.selectedPlayer = i;  // the level's vehicle is the one it will use
            break;
        }
    }
    // No model of an earlier visit stays on show beside the current one.
    for (int i = 0; i < gunCount(); ++i) showModel(i, false);
    lastGun = currentGun;
    SelectWeapon(currentGun);
}

void GunSelection::SelectWeapon(int index) {
    GunInfo* g = gun(index);
    if (!g) return;
    // Hiding comes before showing because index can equal lastGun, as on opening; in the other
    // order the vehicle would end up hidden.
    showModel(lastGun, false);
    if (startPosOffset) g->object().transform().translate(posOffset);
    showModel(index, true);
    typeInto(txtGunName, g->GunName);
    typeInto(txtGunDesc, g->GunDesc);
    if (Text* price = txtGunPrice.get()) price->text = g->isBought ? "Equiped" : std::to_string(g->GunPrice);
    setActive(slectBtn, g->isBought);
    setActive(buyBtn, !g->isBought);
    setActive(lockImage, !g->isBought);
    currentGun = lastGun = index;
    if (Button* listEntry = entry(scrollWeapons, index)) moveTo(hoverImage.get(), &listEntry->object());
}

// Stops at the last vehicle instead of wrapping, and an empty list returns here too.
// leftRightClicked lets onFrame glide the scroll bar to the new position.
void GunSelection::SelectGunByRightClick() {
    if (lockOthers || currentGun + 1 >= gunCount()) return;
    SelectWeapon(currentGun + 1);
    leftRightClicked = true;
}

void GunSelection::SelectGunByLeftClick() {
    if (lockOthers || currentGun <= 0) return;
    SelectWeapon(currentGun - 1);
    leftRightClicked = true;
}

void GunSelection::SelectGunByIndex(int i) {
    if (lockOthers && i != currentGun) return;  // the level's vehicle stays
    SelectWeapon(i);
}

void GunSelection::ShowSureBuyPanle() {
    GunInfo* g = gun(currentGun);
    if (!g) return;
    menuSounds(world()).PlayPopUpSound(false);
    setActive(buyAlertPopUp, false);
    pendingPurchase_ = currentGun;
    if (Text* question = buySuretyInfoTxt.get())
        question->text = "Are you sure to buy  '" + upper(g->GunName) + "' for " + std::to_string(g->GunPrice) + " ?";
    setActive(buySuretyPopUp, true);
}

// Ends in one of three ways: owned already, too few coins, or charged now. The coin test is
// strict, so 500 coins buy a vehicle priced 500. All three close the question and open the result
// pop-up.
void GunSelection::BuyGun() {
    // The vehicle the confirmation showed, whatever is on the stand now.
    const int target = pendingPurchase_ >= 0 ? pendingPurchase_ : currentGun;
    // Cleared at once, so the index serves one call. If the question was about 2 and the arrows
    // have since moved to 3, target is still 2, and success brings vehicle 2 back to the stand.
    pendingPurchase_ = -1;
    GunInfo* g = gun(target);
    if (!g) return;
    GameManager& gm = GameManager::Instance();
    bool success = false;
    // Either source counts as owned, so an isBought flag that lags behind GetBuyState cannot lead
    // to a second charge.
    if (g->isBought || g->GetBuyState() > 0) {
        g->isBought = true;  // owned already: shown as owned, nothing is charged
        success = true;
    } else if (gm.GetCoins() < g->GunPrice) {
        menuSounds(world()).PlayAlertSound(false);
    } else {
        menuSounds(world()).PlayPopUpSound(false);
        {
            GameManager::OneSave save;  // the flag and the price reach the disk together
            g->SetBuyState();
            gm.DeductCoins(g->GunPrice);
        }
        success = true;
    }
    // Has to follow SetBuyState, since SelectWeapon reads isBought to choose the price text and
    // the button.
    if (success) SelectWeapon(target);
    setActive(buySuretyPopUp, false);
    startRoutine(resultPopUp(success));
}

Routine GunSelection::resultPopUp(bool success) {
    if (Text* info = buyAlertInfoTxt.get()) {
        info->text = success ? buySuccessMessage : buyFailMessage;
        info->color = success ? buySuccessMessageColor : buyFailMessageColor;
    }
    // Only success sounds here; BuyGun has already played the alert for a refusal.
    if (success) menuSounds(world()).PlayAlertSound(false);
    setActive(buyAlertPopUp, true);
    co_await wait::realSeconds(buyAlertPopUpDelay);
    setActive(buyAlertPopUp, false);
}

// Works on lastGun, which SelectWeapon keeps equal to currentGun. On success the model is hidden;
// a refusal leaves it and selectedPlayer as they were.
void GunSelection::SelectBtn() {
    GunInfo* g = gun(lastGun);
    if (!g || !g->isBought) {  // a vehicle not owned is never the one played
        menuSounds(world()).PlayAlertSound(false);
        return;
    }
    menuSounds(world()).PlayButtonSound(false);
    GameManager::Instance().selectedPlayer = lastGun;
    showModel(lastGun, false);
}

void GunSelection::HideCurrentItem() { showModel(lastGun, false); }
void GunSelection::ShowCurretItem() { showModel(lastGun, true); }

// Clearing the flag stops onFrame from pulling the scroll bar back to the current vehicle, until
// the next arrow click sets it again.
void GunSelection::SetHover(const Ref<SceneObject>& pos) {
    moveTo(hoverImage.get(), pos.get());
    leftRightClicked = false;
}

void GunSelection::SelectScrollBarValue() {
    if (ScrollBar* bar = verticalScrollBar.get()) bar->setValue(GetPercentageForSCBar());
}

float GunSelection::GetPercentageForSCBar() const { return vehicleListPosition(currentGun, gunCount()); }

void GunSelection::onFrame() {
    // With the default speed 0.7 and a delta of 0.02 the step is 0.014, so an empty bar needs
    // about 72 frames to fill completely. The scroll bar uses the same step.
    const float step = speedOfFillBarChange * time().smoothDelta();
    if (GunInfo* g = gun(currentGun)) {
        moveFill(damageFillImage.get(), g->damageSliderVal, step);
        moveFill(poweryFillImage.get(), g->powerySliderVal, step);
        moveFill(accuracyFillImage.get(), g->accuracySliderVal, step);
        moveFill(rangeFillImage.get(), g->rangeSliderVal, step);
    }
    if (ScrollBar* bar = verticalScrollBar.get(); bar && leftRightClicked) {
        const float target = GetPercentageForSCBar();
        bar->setValue(bar->value() + std::clamp(target - bar->value(), -step, step));
    }
}

void GunSelection::reflect(TypeRegistry& r) {
    using G = GunSelection;
    r.component<G>("GunSelection")
        .field("txtGunName", &G::txtGunName)
        .field("txtGunDesc", &G::txtGunDesc)
        .field("txtGunPrice", &G::txtGunPrice)
        .field("modelParent", &G::modelParent)
        .field("Guns", &G::Guns)
        .field("startPosOffset", &G::startPosOffset)
        .field("posOffset", &G::posOffset)
        .field("verticalScrollBar", &G::verticalScrollBar)
        .field("scrollWeapons", &G::scrollWeapons)
        .field("hoverImage", &G::hoverImage)
        .field("slectBtn", &G::slectBtn)
        .field("buyBtn", &G::buyBtn)
        .field("lockImage", &G::lockImage)
        .field("buySuretyPopUp", &G::buySuretyPopUp)
        .field("buySuretyInfoTxt", &G::buySuretyInfoTxt)
        .field("buyAlertPopUp", &G::buyAlertPopUp)
        .field("buyAlertInfoTxt", &G::buyAlertInfoTxt)
        .field("buySuccessMessage", &G::buySuccessMessage)
        .field("buyFailMessage", &G::buyFailMessage)
        .field("buySuccessMessageColor", &G::buySuccessMessageColor)
        .field("buyFailMessageColor", &G::buyFailMessageColor)
        .field("buyAlertPopUpDelay", &G::buyAlertPopUpDelay)
        .field("speedOfFillBarChange", &G::speedOfFillBarChange)
        .field("damageFillImage", &G::damageFillImage)
        .field("poweryFillImage", &G::poweryFillImage)
        .field("accuracyFillImage", &G::accuracyFillImage)
        .field("rangeFillImage", &G::rangeFillImage)
        .field("currentGun", &G::currentGun)
        .field("lastGun", &G::lastGun)
        .field("leftRightClicked", &G::leftRightClicked)
        .field("lockOthers", &G::lockOthers)
        .property("pendingPurchase", &G::pendingPurchase)
        .operation("SelectGunByRightClick", &G::SelectGunByRightClick)
        .operation("SelectGunByLeftClick", &G::SelectGunByLeftClick)
        .operation("SelectGunByIndex", &G::SelectGunByIndex)
        .operation("SelectWeapon", &G::SelectWeapon)
        .operation("ShowSureBuyPanle", &G::ShowSureBuyPanle)
        .operation("BuyGun", &G::BuyGun)
        .operation("SelectBtn", &G::SelectBtn)
        .operation("HideCurrentItem", &G::HideCurrentItem)
        .operation("ShowCurretItem", &G::ShowCurretItem)
        .operation("SetHover", &G::SetHover)
        .operation("SelectScrollBarValue", &G::SelectScrollBarValue)
        .operation("GetPercentageForSCBar", &G::GetPercentageForSCBar);
}

}  // namespace furrow
