/*
 * Runs a daily reward cycle on three stored values: the date of the last claim, the date the next
 * reward is due and the number of claims made. On enable the dates are loaded or created, then the
 * claim state is worked out, then the buttons are set; each step reads what the one before it
 * left. A claim pays by the current count before it raises that count. The frame step refreshes
 * only the countdown.
 */
#include "game/menu/DailyReward.h"

#include "engine/app/LinkPolicy.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/menu/MenuSupport.h"
#include "game/state/GameManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace furrow {

namespace {

using namespace std::chrono;

// Added to a claim's time to give the due date. It has to match the 24 hours in
// CheckingDailyReward, or the countdown would run out at another moment than the claim window
// opens.
constexpr seconds rewardWait = hours(24);

}  // namespace

std::string rewardCountdownText(long long secondsLeft) {
    // A negative span shows as zero. Hours are not wrapped at 24, while minutes and seconds wrap
    // at 60: 93784 seconds give 26, 03 and 04.
    const long long s = std::max(0LL, secondsLeft);
    return fmt::format("Your Reward Will Back on :{:02} :{:02}: {:02}", s / 3600, s / 60 % 60, s % 60);
}

// ---- moments ----

void DailyReward::onEnabled() {
    InitializeDailyRewardTimeandDate();
    CheckingDailyReward();
    UpdateUi();
}

void DailyReward::onFrame() { DisplayTimeDifference(); }

// ---- the cycle ----

int DailyReward::cycleLength() const {
    return static_cast<int>(std::min({dailyRewardCoins.size(), dailyRewardCash.size(), dailyRewardGrenade.size()}));
}

int DailyReward::currentDay() const {
    // The claim count wraps round the cycle: with 7 days, 9 claims give index 2. An empty cycle
    // also gives 0, which is then no valid index, so SetClaimedCurrency checks cycleLength first.
    const int n = cycleLength();
    return n > 0 ? std::max(0, GetRecievedRewardDays()) % n : 0;
}

void DailyReward::RefreshTime() { now_ = world().wallClock().now(); }

bool DailyReward::readStoredDates() {
    const Preferences* p = GameManager::attachedPreferences();
    if (!p) return true;
    for (auto [key, into] : {std::pair{keyLastReward, &lastRewardTime_}, std::pair{keyRewardDisplay, &displayTime_}}) {
        const std::string text = p->getString(key);
        const auto moment = WallClock::parse(text);
        if (!moment) {
            log::warn("daily reward: the stored date \"{}\" of \"{}\" cannot be read; the reward cycle starts again at "
                      "day 1, claimable now",
                      printableForLog(text), key);
            // The first date may already be in lastRewardTime_ when the second one fails, so on
            // false the caller has to set both members again.
            return false;
        }
        *into = *moment;
    }
    return true;
}

void DailyReward::forgetCycle() {
    if (Preferences* p = GameManager::attachedPreferences()) {
        // Removing the claim count as well is what makes day 1 claimable at once: at a count of 0,
        // CheckingDailyReward does not look at the dates.
        p->remove(keyLastReward);
        p->remove(keyRewardDisplay);
        p->remove(keyReceivedDays);
    }
}

void DailyReward::InitializeDailyRewardTimeandDate() {
    RefreshTime();
    lastRewardTime_ = displayTime_ = now_;
    if (Preferences* p = GameManager::attachedPreferences()) {
        // Only a missing date is written. Overwriting one that is there would restart the wait
        // each time the panel is enabled.
        if (!p->has(keyLastReward)) p->setString(keyLastReward, WallClock::format(now_));
        if (!p->has(keyRewardDisplay)) p->setString(keyRewardDisplay, WallClock::format(now_));
        if (!readStoredDates()) {
            forgetCycle();
            p->setString(keyLastReward, WallClock::format(now_));
            p->setString(keyRewardDisplay, WallClock::format(now_));
            lastRewardTime_ = displayTime_ = now_;
        }
    }
    InitDisPlayRewardTime();
}

void DailyReward::InitDisPlayRewardTime() {
    RefreshTime();
    disPlayTime = (displayTime_ - now_).count();
}

long long DailyReward::secondsPassed() {
    RefreshTime();
    return (now_ - lastRewardTime_).count();
}

float DailyReward::GetHoursPassed() { return static_cast<float>(static_cast<double>(secondsPassed()) / 3600.0); }

// The order of the cases matters: an empty cycle is ruled out first, then a count of 0 is
// claimable with no time limit, and only then do the windows apply. After a claim, 86399 seconds
// is too early, 86400 to 172799 is claimable, and 172800 loses the streak. A clock set back gives
// a negative span, which counts as too early.
void DailyReward::CheckingDailyReward() {
    // Whole seconds, so the windows start exactly at 24 and 48 hours.
    const long long passed = secondsPassed();
    constexpr long long day = 24 * 3600;
    dayPassed = false;
    if (cycleLength() == 0) {
        readyToClaim = false;  // a panel without rewards offers nothing
    } else if (GetRecievedRewardDays() <= 0) {
        readyToClaim = true;
    } else if (passed >= day && passed < 2 * day) {
        readyToClaim = true;
    } else if (passed >= 2 * day) {
        readyToClaim = false;
        dayPassed = true;
    } else {
        readyToClaim = false;
    }
    setActive(infoText, dayPassed);
}

void DailyReward::UpdateUi() {
    if (Button* badgeButton = mainDailyRewardBtn.get(); badgeButton && badgeButton->object().childCount() > 0)
        setActive(badgeButton->object().child(0), readyToClaim);
    const int d = currentDay();
    if (Button* day = entry(dailyRewardButtons, d)) day->interactable = readyToClaim;
    setActive(entry(dailyRewardEffect, d), readyToClaim);
}

void DailyReward::DisplayTimeDifference() {
    Text* text = textTimeDue.get();
    // Runs before the null check so that disPlayTime stays current even when no text is assigned.
    InitDisPlayRewardTime();
    if (!text) return;
    if (dayPassed) {
        text->text.clear();  // the info text explains; nothing is ready while the streak is lost
        return;
    }
    text->text = disPlayTime <= 0 ? readyText : rewardCountdownText(disPlayTime);
}

// ---- claiming ----

void DailyReward::ClaimDailyReward() {
    if (!readyToClaim) return;
    readyToClaim = false;
    // Has to run before the count goes up: currentDay is still the day being claimed, so it is
    // that day's button and effect that go off.
    UpdateUi();
    {
        GameManager::OneSave save;  // the day's pay and its record reach the disk together
        // Pay comes first, because the amounts are picked by currentDay, which moves on as soon as
        // UpdateClaimedPrefs raises the count.
        SetClaimedCurrency();
        UpdateClaimedPrefs();
    }
    ShowClaimedEffeect();
    menuSounds(world()).PlayPopUpSound(false);
}

void DailyReward::SetClaimedCurrency() {
    if (cycleLength() == 0) return;
    const auto d = static_cast<std::size_t>(currentDay());
    GameManager& gm = GameManager::Instance();
    gm.SetCash(dailyRewardCash[d]);
    gm.SetCoins(dailyRewardCoins[d]);
    gm.SetGrenades(dailyRewardGrenade[d]);
}

void DailyReward::UpdateClaimedPrefs() {
    // The claim time has to be set first, since SetRewardDisPlayTimeAndDate adds the wait to
    // lastRewardTime_.
    SetLastRewardTimeAndDate();
    SetRecievedRewardDays();
    SetRewardDisPlayTimeAndDate();
}

void DailyReward::ShowClaimedEffeect() {
    const int n = cycleLength();
    if (n == 0) return;
    // Expects the count to be raised already, so the day just claimed is one less: in a 7-day
    // cycle a count of 8 gives 7 % 7 = 0, the first day again. The max keeps a count of 0 from
    // giving a negative index.
    const int claimed = (std::max(1, GetRecievedRewardDays()) - 1) % n;
    if (claimed == 0)  // a new cycle: the marks of the last one go
        for (const Ref<SceneObject>& mark : dailyRewardEffectPost) setActive(mark, false);
    setActive(entry(dailyRewardEffectPost, claimed), true);
}

void DailyReward::ResetAll() {
    {
        GameManager::OneSave save;
        forgetCycle();
        // Must follow forgetCycle: with the keys gone, it writes the present as both dates instead
        // of keeping the old ones.
        InitializeDailyRewardTimeandDate();
    }
    for (const Ref<SceneObject>& mark : dailyRewardEffectPost) setActive(mark, false);
    CheckingDailyReward();
    UpdateUi();
}

// ---- stored values ----

int DailyReward::GetRecievedRewardDays() const {
    const Preferences* p = GameManager::attachedPreferences();
    return p ? p->getInt(keyReceivedDays, 0) : 0;
}

void DailyReward::SetRecievedRewardDays() {
    if (Preferences* p = GameManager::attachedPreferences()) p->setInt(keyReceivedDays, GetRecievedRewardDays() + 1);
}

void DailyReward::SetLastRewardTimeAndDate() {
    RefreshTime();
    lastRewardTime_ = now_;
    if (Preferences* p = GameManager::attachedPreferences()) p->setString(keyLastReward, WallClock::format(now_));
}

std::string DailyReward::GetLastRewardTimeAndDateInString() const {
    const Preferences* p = GameManager::attachedPreferences();
    return p ? p->getString(keyLastReward) : WallClock::format(lastRewardTime_);
}

void DailyReward::SetRewardDisPlayTimeAndDate() {
    displayTime_ = lastRewardTime_ + rewardWait;
    if (Preferences* p = GameManager::attachedPreferences()) p->setString(keyRewardDisplay, WallClock::format(displayTime_));
    InitDisPlayRewardTime();
}

void DailyReward::reflect(TypeRegistry& r) {
    using D = DailyReward;
    r.component<D>("DailyReward")
        .field("dailyRewardCoins", &D::dailyRewardCoins)
        .field("dailyRewardCash", &D::dailyRewardCash)
        .field("dailyRewardGrenade", &D::dailyRewardGrenade)
        .field("dailyRewardButtons", &D::dailyRewardButtons)
        .field("dailyRewardEffect", &D::dailyRewardEffect)
        .field("dailyRewardEffectPost", &D::dailyRewardEffectPost)
        .field("mainDailyRewardBtn", &D::mainDailyRewardBtn)
        .field("textTimeDue", &D::textTimeDue)
        .field("infoText", &D::infoText)
        .field("readyToClaim", &D::readyToClaim)
        .field("dayPassed", &D::dayPassed)
        .property("now", &D::nowText)
        .property("lastRewardTime", &D::lastRewardText)
        .property("disPlayTime", &D::disPlayTimeSeconds)
        .operation("ClaimDailyReward", &D::ClaimDailyReward)
        .operation("ResetAll", &D::ResetAll)
        .operation("UpdateUi", &D::UpdateUi)
        .operation("CheckingDailyReward", &D::CheckingDailyReward)
        .operation("InitializeDailyRewardTimeandDate", &D::InitializeDailyRewardTimeandDate)
        .operation("DisplayTimeDifference", &D::DisplayTimeDifference)
        .operation("GetHoursPassed", &D::GetHoursPassed)
        .operation("GetRecievedRewardDays", &D::GetRecievedRewardDays)
        .operation("SetRecievedRewardDays", &D::SetRecievedRewardDays)
        .operation("SetLastRewardTimeAndDate", &D::SetLastRewardTimeAndDate)
        .operation("GetLastRewardTimeAndDateInString", &D::GetLastRewardTimeAndDateInString)
        .operation("SetRewardDisPlayTimeAndDate", &D::SetRewardDisPlayTimeAndDate)
        .operation("InitDisPlayRewardTime", &D::InitDisPlayRewardTime)
        .operation("RefreshTime", &D::RefreshTime)
        .operation("SetClaimedCurrency", &D::SetClaimedCurrency)
        .operation("UpdateClaimedPrefs", &D::UpdateClaimedPrefs)
        .operation("ShowClaimedEffeect", &D::ShowClaimedEffeect)
        .operation("cycleLength", &D::cycleLength)
        .operation("currentDay", &D::currentDay);
}

}  // namespace furrow
