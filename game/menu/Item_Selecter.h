#pragma once
// The item shop: one item of a list at a time (its model, name, price or "Purchased", six stat
// bars); the player steps through the list, buys the shown item with coins, and equips it on a
// character model that plays a change animation. A bought item is remembered by its position
// ("Weapon" + index); item 0 is owned from the start.
//
// Only a bought item is ever equipped (GameManager.selectedWeapon), a bought item is never
// charged again, and a purchase is one save.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace furrow {

class Animator;
class Button;
class Image;
class SceneObject;
class Text;
class TypeRegistry;

struct Buyable_Items {
    Ref<SceneObject> item;
    std::string item_Name;
    Ref<Text> itemName_Text;
    Ref<Text> itemPrice_Text;
    Ref<Image> itemLockImg;
    float itemMagzineBarFillRate = 0;
    float itemDamageBarFillRate = 0;
    float itemRangeBarFillRate = 0;
    float itemFireRateBarFillRate = 0;
    float itemAccuracyBarFillRate = 0;
    float itemAimAccuracyBarFillRate = 0;
    int itemPrice = 0;
    bool itemIsBought = false;
};

class Item_Selecter : public Component {
public:
    // The item shown, shared by every shop and kept while the app runs.
    static inline int currentItem = 0;

    std::vector<Buyable_Items> Items;
    std::vector<Ref<SceneObject>> playerWeapons;
    Ref<Animator> playerAnim;
    Ref<SceneObject> gunParticlesEffect;
    Ref<Text> ItemName_Text;
    Ref<Text> ItemSuccessInfo_Text;
    Ref<Text> ItemFailedInfo_Text;
    Ref<Image> magzineBar;
    Ref<Image> damageBar;
    Ref<Image> rangeBar;
    Ref<Image> fireRateBar;
    Ref<Image> accuracyBar;
    Ref<Image> aimAccuracyBar;
    float speedOfFillBarChange = 5;
    float DelayTime = 1;
    bool isShowItemPrice = false;
    bool isShowItemName = false;
    Ref<SceneObject> BuyButton;
    Ref<SceneObject> SelectButton;
    bool InteractButtonFalse = false;
    Ref<Button> NextButton;
    Ref<Button> PreviousButton;

    int lastindex = 0;
    int shownItem() const { return currentItem; }

    void ViewNextCharacter();
    void ViewPreviousCharacter();
    void ViewItemByIndex(int Index);
    void BuyItem();
    void SlectGun();
    void Back();
    void WatchVideoUnlockItembtn() {}
    void WatchVideoUnlockItemSuccess();
    void ShowDetailPanel() {}
    void ItemIsBoughOrNot();
    void ShowItemName();
    void ShowItemPrice();
    void ButtonsInteractionFalse();
    void EnableDisableItemWeapon(bool enabled);
    void EnablePlayerWeapon(bool enableGun);
    void ShowinfoText(bool success);

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;
    void onEnabled() override;
    void onFrame() override;

private:
    Buyable_Items* current();
    int last() const { return static_cast<int>(Items.size()) - 1; }
    void showItemModel(int index, bool shown);
    void stepTo(int index);
    Routine changeWeapon(bool enableGun);
    Routine infoText(bool success);
};

}  // namespace furrow
