#pragma once
// The daily reward panel of the main menu: a row of day buttons, a badge on the menu button that
// opens the panel, and a countdown. The first reward is claimable at once; each further one from
// 24 hours after the previous claim until 48 hours after it. Past 48 hours the streak is lost:
// nothing is offered and the info text shows until ResetAll (a control beside that text) starts
// the cycle again. After the last day of the lists the cycle starts again at day 1.
//
// Times come from the world's wall clock and are stored as "YYYY-MM-DD HH:MM:SS" in UTC. A stored
// date that cannot be read starts the cycle afresh, as ResetAll does, with one log line: the
// player never loses a reward to a date the game cannot read. A claim pays the day's coins, cash
// and grenades and records the claim in one save, so a kill never pays a day twice or records an
// unpaid one.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/WallClock.h"

#include <string>
#include <vector>

namespace furrow {

class Button;
class SceneObject;
class Text;
class TypeRegistry;

// The countdown text for `seconds` left: "Your Reward Will Back on :HH :MM: SS", with the total
// hours (a span of 30 hours shows 30, not 06).
std::string rewardCountdownText(long long seconds);

class DailyReward : public Component {
public:
    static constexpr const char* keyLastReward = "LastRewardTimeAndDate";
    static constexpr const char* keyRewardDisplay = "RewardDisPlayTimeAndDate";
    static constexpr const char* keyReceivedDays = "RecievedRewardDays";
    static constexpr const char* readyText = "Your Reward Is Ready";

    std::vector<int> dailyRewardCoins;
    std::vector<int> dailyRewardCash;
    std::vector<int> dailyRewardGrenade;
    std::vector<Ref<Button>> dailyRewardButtons;
    std::vector<Ref<SceneObject>> dailyRewardEffect;
    std::vector<Ref<SceneObject>> dailyRewardEffectPost;
    Ref<Button> mainDailyRewardBtn;
    Ref<Text> textTimeDue;
    Ref<SceneObject> infoText;

    bool readyToClaim = false;
    bool dayPassed = false;
    // Seconds until the next reward is due (negative once it is).
    long long disPlayTime = 0;

    void ClaimDailyReward();
    void ResetAll();
    void UpdateUi();
    void CheckingDailyReward();
    void InitializeDailyRewardTimeandDate();
    void DisplayTimeDifference();
    std::string GetFormattedTime(long long span) const { return rewardCountdownText(span); }
    float GetHoursPassed();
    int GetRecievedRewardDays() const;
    void SetRecievedRewardDays();
    void SetLastRewardTimeAndDate();
    WallClock::TimePoint GetLastRewardTimeAndDate() const { return lastRewardTime_; }
    std::string GetLastRewardTimeAndDateInString() const;
    void SetRewardDisPlayTimeAndDate();
    WallClock::TimePoint GetRewardDisPlayTimeAndDate() const { return displayTime_; }
    void InitDisPlayRewardTime();
    void RefreshTime();
    void SetClaimedCurrency();
    void UpdateClaimedPrefs();
    void ShowClaimedEffeect();

    // The days of one cycle: the length of the shortest reward list.
    int cycleLength() const;
    // The day of the cycle offered next, 0-based (day 1 = 0).
    int currentDay() const;
    std::string nowText() const { return WallClock::format(now_); }
    std::string lastRewardText() const { return WallClock::format(lastRewardTime_); }
    float disPlayTimeSeconds() const { return static_cast<float>(disPlayTime); }

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    // Reads both stored dates; false (and one log line) when one is there but unreadable.
    bool readStoredDates();
    long long secondsPassed();
    void forgetCycle();

    WallClock::TimePoint now_{};
    WallClock::TimePoint lastRewardTime_{};
    WallClock::TimePoint displayTime_{};
};

}  // namespace furrow
