// The item shop: what a fresh install owns, buying once with exactly enough, and only owned
// items ever equipped.
#include "tests/menu/ShopFixture.h"

namespace furrow::menutest {
namespace {

// Opens the item shop built by itemShop() and moves through its list, buying with a set number of
// coins. Viewing only changes the current item; owning it, by purchase or from the start, is what
// lets it be equipped. Coins are set before each purchase, so the balance afterwards shows whether
// the price was taken.
TEST_F(ShopTest, ItemZeroIsOwnedOnAFreshInstallAndTheOthersShowTheirPrices) {
    itemShop();
    items->object().setActive(true);
    EXPECT_EQ(itemPrice(0), "Purchased");
    EXPECT_EQ(itemPrice(1), "300");
    EXPECT_EQ(items->Items[1].itemName_Text->text, "Item 1") << "blanks around the name go";
    EXPECT_TRUE(items->SelectButton->activeSelf());
    EXPECT_FALSE(items->BuyButton->activeSelf());
}

TEST_F(ShopTest, BuyingWithExactlyEnoughEquipsTheItemAndNeverChargesAgain) {
    itemShop();
    gm().SetCoins(300);
    items->object().setActive(true);
    items->ViewNextCharacter();
    EXPECT_EQ(gm().selectedWeapon, 0) << "viewing an item not owned equips nothing";
    items->BuyItem();
    EXPECT_EQ(gm().GetCoins(), 0);
    EXPECT_EQ(itemPrice(1), "Purchased");
    EXPECT_EQ(gm().selectedWeapon, 1);
    EXPECT_EQ(onDisk().getInt("Weapon1", 0), 1) << "saved with the price";
    gm().SetCoins(1000);
    // The item is already owned, so the 1000 coins must stay whole.
    items->BuyItem();
    EXPECT_EQ(gm().GetCoins(), 1000);

    items->ViewNextCharacter();
    items->BuyItem();  // 800 of 1000
    // Item 2 is the last one, so a further step stays on it and does not wrap to item 0.
    items->ViewNextCharacter();
    EXPECT_EQ(Item_Selecter::currentItem, 2) << "the end of the list holds";
    EXPECT_EQ(gm().GetCoins(), 200);
}

TEST_F(ShopTest, TooFewCoinsBuyNothingAndOpeningNeverEquipsAnItemNotOwned) {
    itemShop();
    // One coin short of the price of 300.
    gm().SetCoins(299);
    items->object().setActive(true);
    items->ViewItemByIndex(1);
    items->BuyItem();
    EXPECT_EQ(gm().GetCoins(), 299);
    EXPECT_EQ(itemPrice(1), "300");
    items->object().setActive(false);
    // The current item is static and survives the closing, so opening has to check ownership
    // before it equips what is in view.
    items->object().setActive(true);  // reopened on item 1, still not owned
    EXPECT_EQ(gm().selectedWeapon, 0);
    EXPECT_TRUE(items->BuyButton->activeSelf());
}

}  // namespace
}  // namespace furrow::menutest
