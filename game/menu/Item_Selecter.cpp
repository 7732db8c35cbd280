/*
 * Runs the item shop from a shared index, currentItem, into each shop's own Items list. Enabling
 * copies ownership from GameManager into the entries and views the current item; stepping, direct
 * viewing and buying then pass through ItemIsBoughOrNot, which sets buttons, lock and price and
 * equips an owned item. The weapon on the character follows later, through a routine that waits
 * and then reads GameManager::selectedWeapon. Items, playerWeapons and the saved flags are matched
 * by position, so their order must agree.
 */
#include "game/menu/Item_Selecter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <algorithm>

namespace furrow {

namespace {

// The first and last non-blank positions give the length: "  ab " has first 2 and last 3, so 3 - 2
// + 1 = 2 characters. Blank text returns early, because substr with npos as its start would throw.
std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

void setText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.get()) t->text = value;
}

void showImage(const Ref<Image>& image, bool shown) {
    if (Image* i = image.get()) setActive(&i->object(), shown);
}

void moveFill(const Ref<Image>& bar, float target, float step) {
    if (Image* b = bar.get()) b->setFillAmount(b->fillAmount() + std::clamp(target - b->fillAmount(), -step, step));
}

}  // namespace

// Null when the list is empty (last() is then -1) or the shared index lies outside this shop's
// list, so callers test it first. The pointer goes into the Items vector and must not be kept
// across a resize.
Buyable_Items* Item_Selecter::current() {
    if (currentItem < 0 || currentItem > last()) return nullptr;
    return &Items[static_cast<std::size_t>(currentItem)];
}

void Item_Selecter::showItemModel(int index, bool shown) {
    if (index >= 0 && index <= last()) setActive(Items[static_cast<std::size_t>(index)].item, shown);
}

void Item_Selecter::onFirstFrame() { world().time().setScale(1); }

void Item_Selecter::onEnabled() {
    GameManager& gm = GameManager::Instance();
    // An index of 6 kept from a shop with seven items becomes 3 in a shop with four. An empty list
    // gives 0, and current() then returns null.
    currentItem = std::clamp(currentItem, 0, std::max(0, last()));  // another shop may have had more items
    // The routine waits before it reads selectedWeapon, so it picks up the weapon equipped further
    // down.
    EnablePlayerWeapon(true);
    for (int i = 0; i <= last(); ++i) {
        Buyable_Items& it = Items[static_cast<std::size_t>(i)];
        setText(it.itemName_Text, trimmed(it.item_Name));
        // The saved flag replaces the entry's own value. It is keyed by position, so inserting an
        // item in the middle of the list would shift ownership to other items.
        it.itemIsBought = gm.IsWeaponBought(i);
        showImage(it.itemLockImg, !it.itemIsBought);
        if (it.itemIsBought) it.itemPrice = 0;
        setText(it.itemPrice_Text, it.itemIsBought ? "Purchased" : std::to_string(it.itemPrice));
    }
    // Only an item that is owned is equipped.
    if (const Buyable_Items* it = current(); it && it->itemIsBought) gm.selectedWeapon = currentItem;
    ItemIsBoughOrNot();
    if (isShowItemName) ShowItemName();
    if (isShowItemPrice) ShowItemPrice();
    ViewItemByIndex(currentItem);
    setActive(gunParticlesEffect, true);
}

// Viewing an owned item is enough to equip it, because this runs on each change of item. An item
// not owned leaves the equipped weapon alone: viewing item 2 unowned while weapon 0 is equipped
// keeps selectedWeapon at 0.
void Item_Selecter::ItemIsBoughOrNot() {
    Buyable_Items* it = current();
    if (!it) return;
    setActive(SelectButton, it->itemIsBought);
    setActive(BuyButton, !it->itemIsBought);
    showImage(it->itemLockImg, !it->itemIsBought);
    setText(it->itemPrice_Text, it->itemIsBought ? "Purchased" : std::to_string(it->itemPrice));
    if (it->itemIsBought) GameManager::Instance().selectedWeapon = currentItem;
}

void Item_Selecter::ShowItemName() {
    if (const Buyable_Items* it = current()) setText(ItemName_Text, it->item_Name);
}

void Item_Selecter::ShowItemPrice() {
    if (const Buyable_Items* it = current())
        setText(it->itemPrice_Text, it->itemIsBought ? "Purchased" : std::to_string(it->itemPrice));
}

// An index outside the list is ignored here, whereas stepTo clamps it. Hiding precedes showing
// because lastindex can equal Index, and the model must end up visible.
void Item_Selecter::ViewItemByIndex(int Index) {
    if (Index < 0 || Index > last()) return;
    currentItem = Index;
    showItemModel(lastindex, false);
    lastindex = currentItem;
    showItemModel(currentItem, true);
    ItemIsBoughOrNot();
    if (isShowItemName) ShowItemName();
    if (isShowItemPrice) ShowItemPrice();
    menuSounds(world()).PlayButtonSound(false);
    EnablePlayerWeapon(true);
}

// Clamping stops the list at both ends: with four items, next from 3 asks for 4 and stays at 3.
// The same model is then hidden and shown again, which works only in that order.
void Item_Selecter::stepTo(int index) {
    if (last() < 0) return;
    lastindex = currentItem;
    currentItem = std::clamp(index, 0, last());
    showItemModel(lastindex, false);
    showItemModel(currentItem, true);
    ItemIsBoughOrNot();
    if (InteractButtonFalse) ButtonsInteractionFalse();
    if (isShowItemName) ShowItemName();
    if (isShowItemPrice) ShowItemPrice();
}

void Item_Selecter::ViewNextCharacter() { stepTo(currentItem + 1); }
void Item_Selecter::ViewPreviousCharacter() { stepTo(currentItem - 1); }

// Switches off the arrow that has nowhere to go; with a single item both go off. stepTo calls it
// only when InteractButtonFalse is set.
void Item_Selecter::ButtonsInteractionFalse() {
    if (Button* b = PreviousButton.get()) b->interactable = currentItem != 0;
    if (Button* b = NextButton.get()) b->interactable = currentItem != last();
}

void Item_Selecter::EnableDisableItemWeapon(bool enabled) {
    for (int i = 0; i <= last(); ++i) showItemModel(i, enabled);
}

void Item_Selecter::EnablePlayerWeapon(bool enableGun) { startRoutine(changeWeapon(enableGun)); }

Routine Item_Selecter::changeWeapon(bool enableGun) {
    if (Animator* a = playerAnim.get()) {
        a->resetTrigger("ChangeWeapon");
        a->setTrigger("ChangeWeapon");
    }
    co_await wait::seconds(0.65);
    // Hiding every weapon first leaves at most one visible, and none when enableGun is false.
    // selectedWeapon is read after the wait, not at the call, so a weapon equipped in the meantime
    // is the one that appears.
    for (const Ref<SceneObject>& w : playerWeapons) setActive(w, false);
    setActive(entry(playerWeapons, GameManager::Instance().selectedWeapon), enableGun);
    setActive(gunParticlesEffect, enableGun);
}

void Item_Selecter::BuyItem() {
    Buyable_Items* it = current();
    if (!it) return;
    GameManager& gm = GameManager::Instance();
    // Either flag counts as owned: if only the saved one is set, the entry is corrected instead of
    // the player being charged.
    if (it->itemIsBought || gm.IsWeaponBought(currentItem)) {  // owned: equipped, never charged again
        it->itemIsBought = true;
        it->itemPrice = 0;
        ItemIsBoughOrNot();
        return;
    }
    // Coins equal to the price are enough; a refusal changes neither the coins nor the flags.
    if (gm.GetCoins() < it->itemPrice) {
        ShowinfoText(false);
        return;
    }
    {
        GameManager::OneSave save;  // the item and its price reach the disk together
        it->itemIsBought = true;
        gm.SetWeaponBought(currentItem);
        gm.DeductCoins(it->itemPrice);
    }
    // Zeroed only after DeductCoins has read it; done earlier, the purchase would deduct nothing.
    it->itemPrice = 0;
    ShowinfoText(true);
    ItemIsBoughOrNot();
    menuSounds(world()).PlayAlertSound(false);
}

void Item_Selecter::ShowinfoText(bool success) { startRoutine(infoText(success)); }

Routine Item_Selecter::infoText(bool success) {
    if (Text* t = (success ? ItemSuccessInfo_Text : ItemFailedInfo_Text).get()) setActive(&t->object(), true);
    co_await wait::seconds(DelayTime);
    for (const Ref<Text>* t : {&ItemSuccessInfo_Text, &ItemFailedInfo_Text})
        if (Text* text = t->get()) setActive(&text->object(), false);
}

// Sets no weapon itself, since ItemIsBoughOrNot has already equipped the last owned item viewed or
// bought. It only clears the item models away.
void Item_Selecter::SlectGun() {
    EnableDisableItemWeapon(false);
    menuSounds(world()).PlayButtonSound(false);
    log::info("Slected weapon :{}", GameManager::Instance().selectedWeapon);
}

void Item_Selecter::Back() {
    setActive(gunParticlesEffect, false);
    log::info("Slected weapon :{}", GameManager::Instance().selectedWeapon);
}

// Marks the current item bought without a coin check or a deduction, and switches the two buttons
// directly.
void Item_Selecter::WatchVideoUnlockItemSuccess() {
    Buyable_Items* it = current();
    if (!it) return;
    {
        GameManager::OneSave save;
        GameManager::Instance().SetWeaponBought(currentItem);
    }
    it->itemIsBought = true;
    setActive(BuyButton, false);
    setActive(SelectButton, true);
    ShowinfoText(true);
}

void Item_Selecter::onFrame() {
    const Buyable_Items* it = current();
    if (!it) return;
    // One step serves all six bars. At the default speed 5 and a delta of 0.02 it is 0.1, so a
    // full sweep takes about ten frames.
    const float step = speedOfFillBarChange * time().smoothDelta();
    moveFill(magzineBar, it->itemMagzineBarFillRate, step);
    moveFill(damageBar, it->itemDamageBarFillRate, step);
    moveFill(rangeBar, it->itemRangeBarFillRate, step);
    moveFill(fireRateBar, it->itemFireRateBarFillRate, step);
    moveFill(accuracyBar, it->itemAccuracyBarFillRate, step);
    moveFill(aimAccuracyBar, it->itemAimAccuracyBarFillRate, step);
}

void Item_Selecter::reflect(TypeRegistry& r) {
    using B = Buyable_Items;
    r.record<B>("Buyable_Items")
        .field("item", &B::item)
        .field("item_Name", &B::item_Name)
        .field("itemName_Text", &B::itemName_Text)
        .field("itemPrice_Text", &B::itemPrice_Text)
        .field("itemLockImg", &B::itemLockImg)
        .field("itemMagzineBarFillRate", &B::itemMagzineBarFillRate)
        .field("itemDamageBarFillRate", &B::itemDamageBarFillRate)
        .field("itemRangeBarFillRate", &B::itemRangeBarFillRate)
        .field("itemFireRateBarFillRate", &B::itemFireRateBarFillRate)
        .field("itemAccuracyBarFillRate", &B::itemAccuracyBarFillRate)
        .field("itemAimAccuracyBarFillRate", &B::itemAimAccuracyBarFillRate)
        .field("itemPrice", &B::itemPrice)
        .field("itemIsBought", &B::itemIsBought);
    using I = Item_Selecter;
    // currentItem is static and so has no pointer to member to register as a field; the shownItem
    // getter exposes it as a property instead.
    r.component<I>("Item_Selecter")
        .field("Items", &I::Items)
        .field("playerWeapons", &I::playerWeapons)
        .field("playerAnim", &I::playerAnim)
        .field("gunParticlesEffect", &I::gunParticlesEffect)
        .field("ItemName_Text", &I::ItemName_Text)
        .field("ItemSuccessInfo_Text", &I::ItemSuccessInfo_Text)
        .field("ItemFailedInfo_Text", &I::ItemFailedInfo_Text)
        .field("magzineBar", &I::magzineBar)
        .field("damageBar", &I::damageBar)
        .field("rangeBar", &I::rangeBar)
        .field("fireRateBar", &I::fireRateBar)
        .field("accuracyBar", &I::accuracyBar)
        .field("aimAccuracyBar", &I::aimAccuracyBar)
        .field("speedOfFillBarChange", &I::speedOfFillBarChange)
        .field("DelayTime", &I::DelayTime)
        .field("isShowItemPrice", &I::isShowItemPrice)
        .field("isShowItemName", &I::isShowItemName)
        .field("BuyButton", &I::BuyButton)
        .field("SelectButton", &I::SelectButton)
        .field("InteractButtonFalse", &I::InteractButtonFalse)
        .field("NextButton", &I::NextButton)
        .field("PreviousButton", &I::PreviousButton)
        .field("lastindex", &I::lastindex)
        .property("currentItem", &I::shownItem)
        .operation("ViewNextCharacter", &I::ViewNextCharacter)
        .operation("ViewPreviousCharacter", &I::ViewPreviousCharacter)
        .operation("ViewItemByIndex", &I::ViewItemByIndex)
        .operation("BuyItem", &I::BuyItem)
        .operation("SlectGun", &I::SlectGun)
        .operation("Back", &I::Back)
        .operation("WatchVideoUnlockItembtn", &I::WatchVideoUnlockItembtn)
        .operation("WatchVideoUnlockItemSuccess", &I::WatchVideoUnlockItemSuccess)
        .operation("ShowDetailPanel", &I::ShowDetailPanel)
        .operation("ItemIsBoughOrNot", &I::ItemIsBoughOrNot)
        .operation("ShowItemName", &I::ShowItemName)
        .operation("ShowItemPrice", &I::ShowItemPrice)
        .operation("ButtonsInteractionFalse", &I::ButtonsInteractionFalse)
        .operation("EnableDisableItemWeapon", &I::EnableDisableItemWeapon)
        .operation("EnablePlayerWeapon", &I::EnablePlayerWeapon)
        .operation("ShowinfoText", &I::ShowinfoText);
}

}  // namespace furrow
