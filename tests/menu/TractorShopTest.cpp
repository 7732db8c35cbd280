// The tractor shop: what a fresh install owns, buying with exactly enough and one coin too few, a
// purchase never charged twice, the confirmation buying what it showed, a purchase that outlives
// a restart, level-given vehicles, and the showroom left as it should be.
#include "tests/menu/ShopFixture.h"

#include "game/menu/TouchToRotate.h"

namespace furrow::menutest {
namespace {

TEST_F(ShopTest, AFreshInstallOwnsVehicleZeroOnly) {
    tractorShop();
    openShop();
    EXPECT_EQ(price(), "Equiped");
    EXPECT_TRUE(shop->slectBtn->activeSelf());
    EXPECT_FALSE(shop->buyBtn->activeSelf());
    // One step right reaches vehicle 1, which costs 500 and is not owned, so the text turns from a
    // status into a price.
    shop->SelectGunByRightClick();
    EXPECT_EQ(price(), "500");
    EXPECT_TRUE(shop->lockImage->activeSelf());
    EXPECT_TRUE(shop->buyBtn->activeSelf());
}

TEST_F(ShopTest, OpeningShowsOneModelOnlyThatOfTheSelectedVehicle) {
    tractorShop();
    openShop();
    EXPECT_TRUE(tractor(0).object().activeSelf());
    EXPECT_FALSE(tractor(2).object().activeSelf()) << "the model of an earlier visit is hidden";
}

// One purchase of vehicle 1: the balance before, whether the sale goes through, and the balance
// after.
struct BuyCase {
    int coins;
    bool bought;
    int coinsAfter;
};

class TractorBuyTest : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(TractorBuyTest, BuysWithExactlyEnoughAndNotWithOneCoinLess) {
    tractorShop();
    gm().SetCoins(GetParam().coins);
    openShop();
    shop->SelectGunByRightClick();
    shop->ShowSureBuyPanle();
    // The question shows the name in capitals, although the fixture stores it as "Tractor 1".
    EXPECT_EQ(shop->buySuretyInfoTxt->text, "Are you sure to buy  'TRACTOR 1' for 500 ?");
    shop->BuyGun();
    EXPECT_EQ(gm().GetCoins(), GetParam().coinsAfter);
    EXPECT_EQ(tractor(1).isBought, GetParam().bought);
    // The key is "Gun" followed by the vehicle's GunPlayerPrefID. The default of 0 makes a missing
    // entry count as not bought, which is what a refused sale leaves.
    EXPECT_EQ(onDisk().getInt("Gun1", 0), GetParam().bought ? 1 : 0);
    // An owned vehicle reads "Equiped" whether or not it is the selected one; here the selection
    // is still vehicle 0.
    EXPECT_EQ(price(), GetParam().bought ? "Equiped" : "500");
    EXPECT_EQ(shop->buyAlertInfoTxt->text, GetParam().bought ? "Bought" : "Not enough coins");
    EXPECT_FALSE(shop->buySuretyPopUp->activeSelf());
    EXPECT_EQ(gm().selectedPlayer, 0) << "buying does not select";
}

// The two balances sit on either side of the price: 500 - 500 leaves 0, while 499 is refused and
// stays 499.
INSTANTIATE_TEST_SUITE_P(Balances, TractorBuyTest, ::testing::Values(BuyCase{500, true, 0}, BuyCase{499, false, 499}));

// Repeats the purchase both directly and through a fresh confirmation. One charge leaves 2000 -
// 500 = 1500; a second would leave 1000.
TEST_F(ShopTest, ABoughtVehicleIsNeverChargedAgain) {
    tractorShop();
    gm().SetCoins(2000);
    openShop();
    shop->SelectGunByRightClick();
    shop->BuyGun();
    shop->BuyGun();
    shop->ShowSureBuyPanle();
    shop->BuyGun();
    EXPECT_EQ(gm().GetCoins(), 1500);
}

// The vehicle is fixed when the question is asked, not when it is answered. Buying the one on the
// stand instead would cost 900 and leave 1100, not 1500.
TEST_F(ShopTest, TheConfirmationBuysTheVehicleItAskedAbout) {
    tractorShop();
    gm().SetCoins(2000);
    openShop();
    shop->SelectGunByRightClick();
    shop->ShowSureBuyPanle();        // "... 'TRACTOR 1' for 500 ?"
    shop->SelectGunByRightClick();   // the stand moves on to vehicle 2 meanwhile
    shop->BuyGun();
    EXPECT_TRUE(tractor(1).isBought);
    EXPECT_FALSE(tractor(2).isBought);
    EXPECT_EQ(gm().GetCoins(), 1500);
}

TEST_F(ShopTest, APurchaseOutlivesARestartAndSelectingStartsAgainAtVehicleZero) {
    tractorShop();
    gm().SetCoins(600);
    openShop();
    shop->SelectGunByRightClick();
    shop->BuyGun();
    // Selecting is a step of its own after buying, and unlike the purchase it does not survive the
    // restart below.
    shop->SelectBtn();
    EXPECT_EQ(gm().selectedPlayer, 1);
    restart();  // no quit: what the purchase saved is all there is
    // The shop is built anew, so ownership of vehicle 1 can come from the saved data alone. The
    // balance is 600 - 500 = 100.
    tractorShop();
    openShop();
    EXPECT_EQ(gm().GetCoins(), 100);
    EXPECT_EQ(price(), "Equiped") << "vehicle 0 shown";
    EXPECT_EQ(gm().selectedPlayer, 0);
    shop->SelectGunByRightClick();
    EXPECT_EQ(price(), "Equiped");
    shop->SelectBtn();
    EXPECT_EQ(gm().selectedPlayer, 1);
}

TEST_F(ShopTest, AVehicleNotOwnedIsNeverSelected) {
    tractorShop();
    openShop();
    // The stand may show a vehicle that is not owned; it is SelectBtn() that must leave the
    // selection at 0.
    shop->SelectGunByIndex(2);
    shop->SelectBtn();
    EXPECT_EQ(gm().selectedPlayer, 0);
}

TEST_F(ShopTest, ALevelGivenVehicleIsShownSelectedOwnedAndLocked) {
    tractorShop();
    // These fields have to be set before openShop(), because opening is what compares the level
    // list with the current level and gives the vehicle away.
    tractor(2).specificUnlock = true;
    tractor(2).pecificlevels = {6};
    tractor(2).lockOthers = true;
    gm().currentLevelNumber = 6;
    openShop();
    EXPECT_EQ(shop->currentGun, 2);
    EXPECT_EQ(gm().selectedPlayer, 2) << "the level's vehicle is the one it uses";
    EXPECT_EQ(onDisk().getInt("Gun2", 0), 1) << "given for good";
    // Without the lock, the left arrow would show vehicle 1 and the list call vehicle 0.
    shop->SelectGunByLeftClick();
    shop->SelectGunByRightClick();
    shop->SelectGunByIndex(0);
    EXPECT_EQ(shop->currentGun, 2) << "neither the arrows nor the list move away";

    // Level 3 is not in the vehicle's list, so reopening lifts the lock, yet the vehicle given at
    // level 6 stays owned.
    gm().currentLevelNumber = 3;
    openShop();
    EXPECT_FALSE(shop->lockOthers);
    shop->SelectGunByIndex(0);
    EXPECT_EQ(shop->currentGun, 0);
    EXPECT_TRUE(tractor(2).isBought);
}

// Each showing of a vehicle adds the offset to its model again. Opening and the two list calls
// make 3 along x; the left arrow at vehicle 0 shows nothing new, or the sum would be 4.
TEST_F(ShopTest, ArrowsStopAtBothEndsAndOffsetsAddUp) {
    tractorShop();
    shop->startPosOffset = true;
    shop->posOffset = {1, 0, 0};
    openShop();  // shows vehicle 0 once
    shop->SelectGunByLeftClick();
    EXPECT_EQ(shop->currentGun, 0);
    shop->SelectGunByIndex(0);
    shop->SelectGunByIndex(0);
    EXPECT_FLOAT_EQ(tractor(0).object().transform().position().x, 3);
    shop->SelectGunByIndex(2);
    shop->SelectGunByRightClick();
    EXPECT_EQ(shop->currentGun, 2);
}

// Positions are spaced evenly by count minus one, so the middle of three sits at 1 - 1/2 = 0.5. A
// count of one would make that divisor zero, and it and an empty list both give 1.
TEST(VehicleListTest, PositionsRunFromTopToBottomAndASingleVehicleSitsAtTheTop) {
    EXPECT_FLOAT_EQ(vehicleListPosition(0, 3), 1);
    EXPECT_FLOAT_EQ(vehicleListPosition(1, 3), 0.5f);
    EXPECT_FLOAT_EQ(vehicleListPosition(2, 3), 0);
    EXPECT_FLOAT_EQ(vehicleListPosition(0, 1), 1) << "no division by zero";
    EXPECT_FLOAT_EQ(vehicleListPosition(0, 0), 1);
}

TEST(ShowroomArcTest, AnglesOutsideTheArcMoveOntoItsNearerEnd) {
    struct Case {
        float angle, min, max, kept;
    };
    // Nearness is measured around the circle: 170 is 110 degrees from 60 but 130 from -60, so it
    // moves to 60, and -170 mirrors it. The last two cases use an arc that does not contain zero.
    for (const Case c : {Case{10, -60, 60, 10}, Case{70, -60, 60, 60}, Case{-75, -60, 60, -60}, Case{170, -60, 60, 60},
                         Case{-170, -60, 60, -60}, Case{100, 30, 90, 90}, Case{20, 30, 90, 30}})
        EXPECT_NEAR(clampAngleIntoArc(c.angle, c.min, c.max), c.kept, 1e-4) << c.angle << " in " << c.min << ".." << c.max;
}

}  // namespace
}  // namespace furrow::menutest
