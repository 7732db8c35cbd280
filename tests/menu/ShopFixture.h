/*
 * Builds two shops from bare scene objects, so a test can drive them without loading a scene file.
 * tractorShop() and itemShop() each make an inactive panel, attach the shop component, fill its
 * list and widgets, and keep the component in shop or items. The small accessors dereference those
 * pointers unchecked, so the matching builder has to run first. The tractor panel stays closed
 * until openShop(), which leaves a test room to set coins, the level number or vehicle fields
 * before the shop reads them.
 */
#pragma once
// A tractor shop of three vehicles ("0" free, "1" for 500, "2" for 900) and an item shop of three
// items (0 owned, 1 for 300, 2 for 800), built on the menu fixture.
#include "tests/menu/MenuFixture.h"

#include "game/menu/GunInfo.h"
#include "game/menu/GunSelection.h"
#include "game/menu/Item_Selecter.h"

namespace furrow::menutest {

class ShopTest : public MenuTest {
public:  // the kill tests act on the fixture from a table
    GunSelection& tractorShop() {
        SceneObject& panel = make("TractorShop", nullptr, false);
        SceneObject& models = make("Models", nullptr, false);
        shop = &panel.add<GunSelection>();
        shop->modelParent = &models;
        const int prices[] = {0, 500, 900};
        for (int i = 0; i < 3; ++i) {
            SceneObject& model = make("Tractor" + std::to_string(i), &models, i == 2);  // 2 left on show
            GunInfo& g = model.add<GunInfo>();
            g.GunPlayerPrefID = std::to_string(i);
            g.GunName = "Tractor " + std::to_string(i);
            g.GunPrice = prices[i];
            g.damageSliderVal = 0.25f * static_cast<float>(i + 1);
            shop->Guns.emplace_back(&g);
        }
        shop->txtGunName = &text("Name", &panel);
        shop->txtGunPrice = &text("Price", &panel);
        shop->slectBtn = &make("Select", &panel);
        shop->buyBtn = &make("Buy", &panel);
        shop->lockImage = &make("Lock", &panel);
        shop->buySuretyPopUp = &make("Sure", &panel, false);
        shop->buySuretyInfoTxt = &text("Question", &panel);
        shop->buyAlertPopUp = &make("Alert", &panel, false);
        shop->buyAlertInfoTxt = &text("Result", &panel);
        shop->buySuccessMessage = "Bought";
        shop->buyFailMessage = "Not enough coins";
        return *shop;
    }
    // Switching the panel off first makes the second call a real change to active even when the
    // shop is already open, so a test can reopen it after changing the level.
    void openShop() {
        shop->object().setActive(false);
        shop->object().setActive(true);
    }
    // The index is not checked and must be 0 to 2.
    GunInfo& tractor(int i) { return *shop->Guns[static_cast<std::size_t>(i)]; }
    std::string price() { return shop->txtGunPrice->text; }

    Item_Selecter& itemShop() {
        // The current item is static and would carry over from an earlier test in the same
        // process, so it goes back to 0 before the shop is built.
        Item_Selecter::currentItem = 0;
        SceneObject& panel = make("ItemShop", nullptr, false);
        items = &panel.add<Item_Selecter>();
        const int prices[] = {0, 300, 800};
        for (int i = 0; i < 3; ++i) {
            Buyable_Items item;
            item.item = &make("Item" + std::to_string(i), &panel, false);
            item.item_Name = " Item " + std::to_string(i) + " ";
            item.itemName_Text = &text("ItemName" + std::to_string(i), &panel);
            item.itemPrice_Text = &text("ItemPrice" + std::to_string(i), &panel);
            item.itemPrice = prices[i];
            items->Items.push_back(item);
        }
        items->BuyButton = &make("ItemBuy", &panel);
        items->SelectButton = &make("ItemSelect", &panel);
        return *items;
    }
    std::string itemPrice(int i) { return items->Items[static_cast<std::size_t>(i)].itemPrice_Text->text; }

    GunSelection* shop = nullptr;
    Item_Selecter* items = nullptr;
};

}  // namespace furrow::menutest
