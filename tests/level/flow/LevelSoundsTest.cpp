// The level's event sounds at their moments, heard through the sound manager: a task done as it
// completes, the won jingle with the complete panel, a coin tick per step of the reward counters,
// the lost jingle with the fail panel, audible although that panel mutes the game.
#include "tests/level/flow/FlowFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/SoundManager.h"
#include "game/level/CounnterEffect.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace furrow::flowtest {
namespace {

constexpr float quarterSecond = 0.25f;

class LevelSoundsTest : public FlowTest {
protected:
    void loadAndListen() {
        loadLevel();
        SoundManager::instance(world()).onEffectPlayed = [this](const std::string& clip) {
            played.emplace_back(world().time().gameTime(), clip);
        };
    }
    int count(const std::string& clip) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.second == clip; }));
    }
    double when(const std::string& clip) const {
        for (const auto& [t, c] : played)
            if (c == clip) return t;
        return -1;
    }
    CounnterEffect& counter(std::string_view path) { return *at(path)->get<CounnterEffect>(); }

    std::vector<std::pair<double, std::string>> played;
};

TEST_F(LevelSoundsTest, TaskDoneThenTheWonJingleWithThePanelThenCoinTicks) {
    loadAndListen();
    GamePlayHandler& h = handler();
    h.GameCompleteDelay = 0;
    h.CurrentTime = 179;
    h.StartGame();
    frames(1, quarterSecond);
    completeTasks();
    EXPECT_GE(count("task_done"), 1) << "each task is heard as it completes";
    EXPECT_EQ(count("level_won"), 0) << "not before the panel";

    ASSERT_TRUE(runUntil([&] { return active("Panels/LevelComplete"); }, 2, quarterSecond));
    EXPECT_EQ(count("level_won"), 1);
    EXPECT_DOUBLE_EQ(when("level_won"), world().time().gameTime()) << "with the panel";
    EXPECT_GT(when("level_won"), when("task_done"));

    advance(15);  // the stars, then both counters count up, in frames of 1/60 s
    EXPECT_EQ(text("Panels/LevelComplete/TotalReward/Value"), "300");
    for (const char* value : {"Panels/LevelComplete/TimeBonus/Value", "Panels/LevelComplete/TotalReward/Value"}) {
        const int ticks = counter(value).ticksPlayed();
        EXPECT_GE(ticks, 6) << value << ": a patter of ticks through the half-second count";
        EXPECT_LE(ticks, 10) << value << ": at most one per tick interval";
    }
    EXPECT_EQ(count("level_lost"), 0);
}

TEST_F(LevelSoundsTest, ACounterTicksOncePerStepOfASlowCount) {
    loadAndListen();
    for (const char* path : {"Panels", "Panels/LevelComplete", "Panels/LevelComplete/TimeBonus"}) at(path)->setActive(true);
    CounnterEffect& c = counter("Panels/LevelComplete/TimeBonus/Value");
    struct Case {
        int target;
        int ticks;
    };
    int before = c.ticksPlayed();
    for (const Case k : {Case{3, 3}, Case{1, 1}, Case{0, 0}}) {
        c.StartCounnterEffect(k.target, false);
        advance(1);
        EXPECT_EQ(c.score, k.target);
        EXPECT_EQ(c.ticksPlayed() - before, k.ticks) << "a count to " << k.target;
        before = c.ticksPlayed();
    }
}

TEST_F(LevelSoundsTest, TheLostJingleSoundsWithTheFailPanelThroughTheMute) {
    loadAndListen();
    GamePlayHandler& h = handler();
    h.CurrentTime = 1.9f;
    h.StartGame();
    advance(2, quarterSecond);
    frames(1, quarterSecond);  // the clock runs out
    ASSERT_TRUE(h.isComleted);
    EXPECT_EQ(count("level_lost"), 0) << "the notice first";
    ASSERT_TRUE(runUntil([&] { return active("Panels/LevelFail"); }, 2, quarterSecond));
    EXPECT_EQ(count("level_lost"), 1);
    EXPECT_DOUBLE_EQ(when("level_lost"), world().time().gameTime());
    EXPECT_FLOAT_EQ(globalVolume(), 0) << "the fail panel mutes the game";
    advance(0.75, quarterSecond);  // the pop-up is over, the jingle still sounds
    EXPECT_GT(lastPeak(), 0.01f) << "the jingle is heard";
    EXPECT_EQ(count("level_won"), 0);
}

}  // namespace
}  // namespace furrow::flowtest
