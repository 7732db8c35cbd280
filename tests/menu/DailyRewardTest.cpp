// The daily reward: its windows on the wall clock, the lost streak and its reset, the cycle after
// the last day, one payment per claim, the countdown text, and stored dates it cannot read.
#include "tests/menu/MenuFixture.h"

#include "game/menu/DailyReward.h"

namespace furrow::menutest {
namespace {

// Walks a reward panel through days of play by advancing a test clock and opening the panel again.
// Opening works out from the stored dates whether a day can be claimed, is still to come or was
// missed; claiming pays, counts the day and stores the new dates. open() builds the panel on first
// use and then switches it off and on, so the state is always worked out afresh. The pointers
// belong to the current world: after a restart, panel must be set to null before open() is called.
class DailyRewardTest : public MenuTest {
protected:
    // A panel of three days paying 100, 200, 300 coins (and 1, 2, 3 cash, 10, 20, 30 grenades).
    DailyReward& open() {
        if (!panel) build();
        panel->setActive(false);
        panel->setActive(true);
        return *reward;
    }
    void close() { panel->setActive(false); }
    void build() {
        SceneObject& menu = make("Menu");
        Button& badgeButton = button("RewardButton", &menu);
        // The badge hangs under the menu's button, outside the panel, and is not handed to the
        // reward, which has to reach it through mainDailyRewardBtn.
        badge = &make("Badge", &badgeButton.object(), false);
        panel = &make("DailyReward", &menu, false);
        reward = &panel->add<DailyReward>();
        reward->dailyRewardCoins = {100, 200, 300};
        reward->dailyRewardCash = {1, 2, 3};
        reward->dailyRewardGrenade = {10, 20, 30};
        for (int d = 0; d < 3; ++d) {
            Button& day = button("Day" + std::to_string(d + 1), panel);
            // Starts locked, so a day found interactable was unlocked by the reward itself.
            day.interactable = false;
            reward->dailyRewardButtons.emplace_back(&day);
            reward->dailyRewardEffect.emplace_back(&make("Glow" + std::to_string(d + 1), panel, false));
            reward->dailyRewardEffectPost.emplace_back(&make("Claimed" + std::to_string(d + 1), panel, false));
        }
        reward->mainDailyRewardBtn = &badgeButton;
        reward->textTimeDue = &text("Due", panel);
        reward->infoText = &make("StreakLost", panel, false);
    }
    // The text is refreshed as frames run, so one must pass before it is read.
    std::string due() {
        frames(1);
        return reward->textTimeDue->text;
    }
    void hours(double h) { clock().advance(h * 3600); }
    int days() { return prefs().getInt(DailyReward::keyReceivedDays, 0); }

    SceneObject* panel = nullptr;
    SceneObject* badge = nullptr;
    DailyReward* reward = nullptr;
};

TEST_F(DailyRewardTest, FirstOpeningOffersDayOneAtOnceAndAClaimStartsTheCountdown) {
    DailyReward& r = open();
    EXPECT_TRUE(r.readyToClaim);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_TRUE(r.dailyRewardButtons[0]->interactable);
    EXPECT_TRUE(r.dailyRewardEffect[0]->activeSelf());
    EXPECT_EQ(due(), "Your Reward Is Ready");

    r.ClaimDailyReward();
    EXPECT_EQ(gm().GetCoins(), 100);
    EXPECT_EQ(gm().GetCash(), 1);
    // The 5 is what the player holds before the claim; day one adds 10.
    EXPECT_EQ(gm().GetGrenades(), 5 + 10);
    EXPECT_EQ(days(), 1);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_FALSE(r.dailyRewardButtons[0]->interactable);
    EXPECT_TRUE(r.dailyRewardEffectPost[0]->activeSelf());
    EXPECT_EQ(prefs().getString(DailyReward::keyLastReward), "2026-03-29 00:30:00");
    // Exactly 24 hours after the claim. One second later the countdown therefore stands at
    // 23:59:59.
    EXPECT_EQ(prefs().getString(DailyReward::keyRewardDisplay), "2026-03-30 00:30:00");
    clock().advance(1);
    EXPECT_EQ(due(), "Your Reward Will Back on :23 :59: 59");
}

// One visit after a first claim: how far the clock moves, possibly backwards, and what the panel
// must then say. claimable and lost can both be false, while the next day is still to come.
struct WindowCase {
    double hoursLater;
    bool claimable;
    bool lost;
};

class RewardWindowTest : public DailyRewardTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RewardWindowTest, TheNextDayOpensAt24HoursAndTheStreakIsLostAt48) {
    open().ClaimDailyReward();
    close();
    hours(GetParam().hoursLater);
    DailyReward& r = open();
    EXPECT_EQ(r.readyToClaim, GetParam().claimable);
    EXPECT_EQ(r.dayPassed, GetParam().lost);
    EXPECT_EQ(r.infoText->activeSelf(), GetParam().lost);
    if (GetParam().lost) {
        EXPECT_NE(due(), "Your Reward Is Ready") << "nothing is ready while the streak is lost";
    }
    // Claimed in every case, also when nothing is due, to show that the call checks for itself:
    // day two brings the total to 300, otherwise it stays at 100.
    r.ClaimDailyReward();
    EXPECT_EQ(gm().GetCoins(), GetParam().claimable ? 100 + 200 : 100);
}

// The lower edge belongs to the window and the upper one does not: a minute before 24 hours is too
// early, 24 is open, 47.99 (36 seconds short of 48) is still open, and 48 is lost. A clock set
// back by 5 hours neither pays nor breaks the streak.
INSTANTIATE_TEST_SUITE_P(Windows, RewardWindowTest,
                         ::testing::Values(WindowCase{23 + 59.0 / 60, false, false}, WindowCase{24, true, false},
                                           WindowCase{47.99, true, false}, WindowCase{48, false, true},
                                           WindowCase{-5, false, false}));

TEST_F(DailyRewardTest, ALostStreakStartsAgainThroughResetAll) {
    open().ClaimDailyReward();
    close();
    hours(50);
    DailyReward& r = open();
    ASSERT_TRUE(r.dayPassed);
    r.ResetAll();  // the control beside the info text
    EXPECT_TRUE(r.readyToClaim);
    EXPECT_FALSE(r.infoText->activeSelf());
    EXPECT_FALSE(r.dailyRewardEffectPost[0]->activeSelf());
    EXPECT_EQ(due(), "Your Reward Is Ready");
    r.ClaimDailyReward();
    // 200 in all; had the streak gone on, day two would have made it 300.
    EXPECT_EQ(gm().GetCoins(), 100 + 100) << "day 1 again";
}

// The first claim ends the readiness at once, without a frame or a reopening in between, so the
// second finds nothing to pay.
TEST_F(DailyRewardTest, TwoTapsPayOnce) {
    DailyReward& r = open();
    r.ClaimDailyReward();
    r.ClaimDailyReward();
    EXPECT_EQ(gm().GetCoins(), 100);
    EXPECT_EQ(days(), 1);
}

// Steps of 25 hours stay inside the window from 24 to 48, so no streak is lost. The five claims
// pay 100, 200, 300, 100 and 200, which makes 900.
TEST_F(DailyRewardTest, AfterTheLastDayTheCycleStartsAgainAtDayOne) {
    int paid = 0;
    for (int claim = 0; claim < 5; ++claim) {
        DailyReward& r = open();
        ASSERT_TRUE(r.readyToClaim) << "claim " << claim;
        EXPECT_TRUE(r.dailyRewardButtons[static_cast<std::size_t>(claim % 3)]->interactable);
        r.ClaimDailyReward();
        paid += 100 * (claim % 3 + 1);
        EXPECT_EQ(gm().GetCoins(), paid);
        close();
        hours(25);
    }
    // The stored count runs on past the third day; the day to pay is its remainder by three. After
    // five claims the second cycle has marked days one and two, and day three's mark from the
    // first cycle must be gone.
    EXPECT_EQ(days(), 5);
    EXPECT_TRUE(reward->dailyRewardEffectPost[1]->activeSelf());
    EXPECT_FALSE(reward->dailyRewardEffectPost[2]->activeSelf()) << "the marks of the last cycle went";
}

// Hours are not wrapped at 24: 30 * 3600 seconds read as 30 hours, not 6. Each part is padded to
// two digits.
TEST(RewardCountdownTest, CountsTotalHours) {
    EXPECT_EQ(rewardCountdownText(45 * 60), "Your Reward Will Back on :00 :45: 00");
    EXPECT_EQ(rewardCountdownText(5 * 3600 + 3 * 60 + 9), "Your Reward Will Back on :05 :03: 09");
    EXPECT_EQ(rewardCountdownText(30 * 3600), "Your Reward Will Back on :30 :00: 00") << "a whole day is not dropped";
}

TEST_F(DailyRewardTest, AnUnreadableStoredDateStartsTheCycleAfreshWithOneLogLine) {
    open().ClaimDailyReward();
    close();
    prefs().setString(DailyReward::keyLastReward, "29.03.2026 01:30:00");  // a date of another language
    log::clear();
    // Only three hours have passed, so with a readable date the panel would still be counting
    // down. Being ready shows that the cycle was started again.
    hours(3);
    DailyReward& r = open();
    EXPECT_TRUE(r.readyToClaim) << "never a reward lost to a date the game cannot read";
    EXPECT_EQ(days(), 0);
    // Opening already replaces the bad date with the current time, 00:30 plus three hours, before
    // anything is claimed. A later opening then has a date it can read.
    EXPECT_EQ(prefs().getString(DailyReward::keyLastReward), "2026-03-29 03:30:00");
    const auto lines = log::lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("cannot be read") != std::string::npos; }),
              1);
    r.ClaimDailyReward();
    EXPECT_EQ(gm().GetCoins(), 200);
}

TEST_F(DailyRewardTest, AClaimOutlivesARestartWithoutQuitting) {
    open().ClaimDailyReward();
    restart();  // as after a kill: only what was saved is there
    EXPECT_EQ(gm().GetCoins(), 100);
    EXPECT_EQ(days(), 1);
    // The old panel went with the world that restart() replaced. Null makes open() build a new one
    // and set the other pointers again.
    panel = nullptr;
    hours(1);
    // One hour is far short of 24, so a ready panel here would mean the coins were saved without
    // the date.
    EXPECT_FALSE(open().readyToClaim) << "the claim was recorded with its pay";
}

}  // namespace
}  // namespace furrow::menutest
