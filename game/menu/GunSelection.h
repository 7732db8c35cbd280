#pragma once
// The tractor shop: one vehicle (GunInfo) at a time in the showroom, its name and description
// typed out, four stat bars, and either its price with a buy button or "Equiped" with a select
// button. Select makes the shown vehicle the one the next level uses (GameManager.selectedPlayer).
//
// A purchase is one save (the bought flag and the coins together), a bought vehicle is never
// charged again, and the confirmation buys the vehicle it asked about, even if the shown one
// changed meanwhile. A vehicle given by the picked level is shown and selected on opening; with
// its lockOthers set, neither the arrows nor the list move away from it.
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace furrow {

class Button;
class GunInfo;
class Image;
class ScrollBar;
class SceneObject;
class Text;
class TypeRegistry;

// The list position of vehicle `current` among `vehicles`: 1 at the first, 0 at the last; 1 when
// there is only one.
float vehicleListPosition(int current, int vehicles);

class GunSelection : public Component {
public:
    Ref<Text> txtGunName;
    Ref<Text> txtGunDesc;
    Ref<Text> txtGunPrice;
    Ref<SceneObject> modelParent;
    std::vector<Ref<GunInfo>> Guns;
    bool startPosOffset = false;
    glm::vec3 posOffset{0};
    Ref<ScrollBar> verticalScrollBar;
    std::vector<Ref<Button>> scrollWeapons;
    Ref<SceneObject> hoverImage;
    Ref<SceneObject> slectBtn;
    Ref<SceneObject> buyBtn;
    Ref<SceneObject> lockImage;
    Ref<SceneObject> buySuretyPopUp;
    Ref<Text> buySuretyInfoTxt;
    Ref<SceneObject> buyAlertPopUp;
    Ref<Text> buyAlertInfoTxt;
    std::string buySuccessMessage;
    std::string buyFailMessage;
    Color buySuccessMessageColor{0, 1, 0, 1};
    Color buyFailMessageColor{1, 0, 0, 1};
    float buyAlertPopUpDelay = 2;
    float speedOfFillBarChange = 0.7f;
    Ref<Image> damageFillImage;
    Ref<Image> poweryFillImage;
    Ref<Image> accuracyFillImage;
    Ref<Image> rangeFillImage;

    int currentGun = 0;
    int lastGun = 0;
    bool leftRightClicked = false;
    bool lockOthers = false;

    void SelectGunByRightClick();
    void SelectGunByLeftClick();
    void SelectGunByIndex(int i);
    void SelectWeapon(int index);
    void ShowSureBuyPanle();
    void BuyGun();
    void SelectBtn();
    void HideCurrentItem();
    void ShowCurretItem();
    void SetHover(const Ref<SceneObject>& pos);
    void SelectScrollBarValue();
    float GetPercentageForSCBar() const;

    // The vehicle the open confirmation asks about (-1 when none is open).
    int pendingPurchase() const { return pendingPurchase_; }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    GunInfo* gun(int index) const;
    int gunCount() const { return static_cast<int>(Guns.size()); }
    void showModel(int index, bool shown);
    Routine resultPopUp(bool success);

    int pendingPurchase_ = -1;
};

}  // namespace furrow
