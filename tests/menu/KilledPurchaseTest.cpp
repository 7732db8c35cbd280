// A process killed right after a purchase or a claim: the next start finds the price paid and
// the thing owned, or neither; never paid and unrecorded, never recorded and unpaid.
#include "tests/menu/ShopFixture.h"

#include "game/menu/DailyReward.h"

#include <sys/wait.h>

#include <csignal>
#include <functional>

namespace furrow::menutest {
namespace {

struct KillCase {
    const char* name;
    std::function<std::function<void()>(ShopTest&)> setUp;  // builds the panel; returns the purchase
    // The purchase runs in the child, followed at once by SIGKILL.
    std::function<void(Preferences&)> check;      // on the store the next start reads
};


class KillTest : public ShopTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, TheNextStartFindsPriceAndThingTogether) {
    gm().SetCoins(1000);
    runtime.reset();  // an SQLite connection must not be shared with a child
    const pid_t pid = fork();
    if (pid == 0) {
        start();
        const auto purchase = GetParam().setUp(*this);
        purchase();
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    start();
    GetParam().check(prefs());
}

TEST_P(KillTest, EachIsOneSave) {
    gm().SetCoins(1000);
    const auto purchase = GetParam().setUp(*this);
    const auto before = GameManager::savesMade();
    purchase();
    EXPECT_EQ(GameManager::savesMade() - before, 1u) << "a kill between two saves would split it";
    GetParam().check(prefs());
}

INSTANTIATE_TEST_SUITE_P(
    Purchases, KillTest,
    ::testing::Values(
        KillCase{"Tractor",
                 [](ShopTest& t) {
                     GunSelection& s = t.tractorShop();
                     s.object().setActive(true);
                     s.SelectGunByRightClick();
                     s.ShowSureBuyPanle();
                     return [&s] { s.BuyGun(); };
                 },
                 [](Preferences& p) {
                     EXPECT_EQ(p.getInt("Gun1", 0), 1);
                     EXPECT_EQ(p.getInt("Coins", 0), 500);
                 }},
        KillCase{"Item",
                 [](ShopTest& t) {
                     Item_Selecter& s = t.itemShop();
                     s.object().setActive(true);
                     s.ViewItemByIndex(2);
                     return [&s] { s.BuyItem(); };
                 },
                 [](Preferences& p) {
                     EXPECT_EQ(p.getInt("Weapon2", 0), 1);
                     EXPECT_EQ(p.getInt("Coins", 0), 200);
                 }},
        KillCase{"DailyClaim",
                 [](ShopTest& t) {
                     SceneObject& panel = t.make("Reward", nullptr, false);
                     DailyReward& r = panel.add<DailyReward>();
                     r.dailyRewardCoins = {70};
                     r.dailyRewardCash = {1};
                     r.dailyRewardGrenade = {2};
                     panel.setActive(true);
                     return [&r] { r.ClaimDailyReward(); };
                 },
                 [](Preferences& p) {
                     EXPECT_EQ(p.getInt("Coins", 0), 1070);
                     EXPECT_EQ(p.getInt("Cash", 0), 1);
                     EXPECT_EQ(p.getInt(DailyReward::keyReceivedDays, 0), 1);
                     EXPECT_EQ(p.getString(DailyReward::keyLastReward), "2026-03-29 00:30:00");
                 }}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow::menutest
