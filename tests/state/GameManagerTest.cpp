// The game state: unlock rules, first-use guards, balances, settings, which writes are saved at
// once, and the link to the running level's flow controller.
#include "engine/app/Application.h"
#include "engine/app/LinkOpener.h"
#include "engine/core/Component.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/state/GameManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace furrow {
namespace {

namespace fs = std::filesystem;

// A fresh store on a temporary file for every test, attached to the game state.
class GameManagerTest : public ::testing::Test {
protected:
    // The game state is one object for the whole process, so each test has to attach its own store
    // and reset the fields, or it would see what the previous test left. Process id and counter
    // together keep the directories of parallel and successive tests apart. The directory is
    // emptied before the store opens its file in it.
    GameManagerTest()
        : dir(fs::temp_directory_path() /
              ("furrow-state-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))),
          file(dir / "preferences.sqlite") {
        fs::remove_all(dir);
        prefs.emplace(file);
        GameManager::attachPreferences(&*prefs);
        GameManager::attachWorld(nullptr);
        GameManager::resetForTests();
    }
    // The order matters: the game state lets go of the store before the store is destroyed, so it
    // never holds a dangling pointer, and the store is closed before its directory is deleted.
    ~GameManagerTest() override {
        GameManager::attachPreferences(nullptr);
        GameManager::attachWorld(nullptr);
        GameManager::resetForTests();
        prefs.reset();
        fs::remove_all(dir);
    }

    GameManager& gm() { return GameManager::Instance(); }
    // What a later run of the game would find: the file as last saved.
    Preferences reopened() const { return Preferences(file); }

    static inline std::atomic<int> counter{0};
    // dir must stay declared before file, because members are initialised in order of declaration
    // and file is built from dir.
    fs::path dir;
    fs::path file;
    // An optional lets the store open after the directory is emptied and close before the
    // directory is removed, which a plain member could not do.
    std::optional<Preferences> prefs;
};

TEST_F(GameManagerTest, OneInstanceWithItsInitialTransientState) {
    GameManager& a = GameManager::Instance();
    EXPECT_EQ(&a, &GameManager::Instance());
    EXPECT_EQ(a.currentLevelNumber, 1);
    EXPECT_EQ(a.WeaponsPrefsName, "Gun");
    EXPECT_EQ(a.modeType, ModeType::Wheat);
    EXPECT_EQ(a.playerType, PlayerType::Tractor);
    EXPECT_EQ(a.selectedWeapon, 0);
    EXPECT_FALSE(a.GameStoped);
    EXPECT_EQ(a.selectedPlayer, 0);
    EXPECT_EQ(a.GamePlayHandler(), nullptr);

    // These writes change fields in memory only. A reset is therefore enough to bring the initial
    // values back, and the store has nothing to save.
    a.currentLevelNumber = 4;
    a.modeType = ModeType::SunFlower;
    a.GameStoped = true;
    EXPECT_FALSE(prefs->hasUnsavedChanges()) << "transient fields are never stored";
    GameManager::resetForTests();
    // The reset works on the same object and does not replace it, so references taken earlier stay
    // valid.
    EXPECT_EQ(&a, &GameManager::Instance());
    EXPECT_EQ(a.currentLevelNumber, 1);
    EXPECT_EQ(a.modeType, ModeType::Wheat);
    EXPECT_FALSE(a.GameStoped);
}

TEST_F(GameManagerTest, PerModeUnlockKeysSpellTheEnumeratorName) {
    EXPECT_EQ(GameManager::levelUnlockKey(ModeType::Wheat), "LevelUnlockWheat");
    EXPECT_EQ(GameManager::levelUnlockKey(ModeType::Corn), "LevelUnlockCorn");
    EXPECT_EQ(GameManager::levelUnlockKey(ModeType::SunFlower), "LevelUnlockSunFlower");
    EXPECT_EQ(GameManager::levelUnlockKey(ModeType::None), "LevelUnlockNone");
    // A number without an enumerator is spelled as digits, so such a mode still gets a key of its
    // own and does not share one with a real mode.
    EXPECT_EQ(GameManager::levelUnlockKey(static_cast<ModeType>(3)), "LevelUnlock3");
}

TEST_F(GameManagerTest, FreshInstallUnlocksLevelOneOfEveryModeWithoutSaving) {
    for (ModeType mode : {ModeType::Wheat, ModeType::Corn, ModeType::SunFlower}) {
        const std::string key = GameManager::levelUnlockKey(mode);
        gm().modeType = mode;
        // This read has to come before GetCurrentChapterLevelUnlock(). Both answer 1 on a fresh
        // store, but the second also writes the key, after which the check for no write would
        // fail.
        EXPECT_EQ(gm().GetLevelUnlockForSelectedChapter(static_cast<int>(mode)), 1);
        EXPECT_FALSE(prefs->has(key)) << "reading another mode's progress writes nothing";
        EXPECT_EQ(gm().GetCurrentChapterLevelUnlock(), 1) << key;
        EXPECT_TRUE(prefs->has(key)) << key;
        // The fallback of -1 tells a stored 1 from a missing key, which a fallback of 1 would
        // hide.
        EXPECT_EQ(prefs->getInt(key, -1), 1) << key;
    }
    EXPECT_FALSE(reopened().has("LevelUnlockWheat")) << "the first-read write is not saved";
}

// One completed level: the stored keys before, the mode and level played, the keys after (and
// whether the store was saved).
struct UnlockCase {
    const char* name;
    std::map<std::string, int> before;
    ModeType mode;
    int level;
    // Keys left out of this map must be absent from the saved file, so a row also states what the
    // call must not create.
    std::map<std::string, int> after;
    bool saves;
};

TEST_F(GameManagerTest, CompletingALevelUnlocksTheNextOnlyFromTheHighest) {
    // The stored value grows by one when the level played is at least as high. With 3 stored,
    // level 3 gives 4, level 2 leaves 3, and level 5 gives 4 and not 6. A mode without a key
    // counts as 1, so finishing its level 1 stores 2.
    const UnlockCase cases[] = {
        {"highest Corn level", {{"LevelUnlockCorn", 3}}, ModeType::Corn, 3, {{"LevelUnlockCorn", 4}}, true},
        {"earlier Corn level", {{"LevelUnlockCorn", 3}}, ModeType::Corn, 2, {{"LevelUnlockCorn", 3}}, false},
        {"grows from the stored value, not the level", {{"LevelUnlockCorn", 3}}, ModeType::Corn, 5,
         {{"LevelUnlockCorn", 4}}, true},
        {"Wheat leaves Corn alone", {{"LevelUnlockCorn", 3}}, ModeType::Wheat, 3,
         {{"LevelUnlockCorn", 3}, {"LevelUnlockWheat", 2}}, true},
        {"no upper bound", {{"LevelUnlockSunFlower", 7}}, ModeType::SunFlower, 7, {{"LevelUnlockSunFlower", 8}}, true},
        {"fresh mode, level 1", {}, ModeType::Wheat, 1, {{"LevelUnlockWheat", 2}}, true},
        {"value without enumerator", {}, static_cast<ModeType>(3), 1, {{"LevelUnlock3", 2}}, true},
        {"None", {{"LevelUnlockNone", 2}}, ModeType::None, 2, {{"LevelUnlockNone", 3}}, true},
    };
    // The list also holds the plain "LevelUnlock" counter. No row expects it, so each row proves
    // that progress in a mode leaves that counter alone.
    const char* allKeys[] = {"LevelUnlockWheat", "LevelUnlockCorn", "LevelUnlockSunFlower",
                             "LevelUnlockNone",  "LevelUnlock3",    "LevelUnlock"};
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        prefs->removeAll();
        for (const auto& [key, value] : c.before) prefs->setInt(key, value);
        // Saving the starting state puts the old values into the file. If the call then forgot to
        // save, the reopened store would show the old number and the row would fail.
        prefs->save();
        gm().modeType = c.mode;
        gm().currentLevelNumber = c.level;

        gm().SetCurrentChapterLevelUnlock();

        // A second store on the same file sees only what was saved, not what is still pending in
        // prefs.
        Preferences saved = reopened();
        for (const char* key : allKeys) {
            auto expected = c.after.find(key);
            if (expected == c.after.end()) {
                EXPECT_FALSE(saved.has(key)) << key;
            } else if (c.saves) {
                EXPECT_EQ(saved.getInt(key, -1), expected->second) << key;
            } else {
                // A row that does not save is checked in the live store, where an unwanted change
                // would show even though it never reached the file.
                EXPECT_EQ(prefs->getInt(key, -1), expected->second) << key;
            }
        }
        EXPECT_EQ(gm().currentLevelNumber, c.level) << "the level number is the next-level action's business";
    }
}

TEST_F(GameManagerTest, DirectUnlockWritesAndTheModeIndependentCounterSave) {
    gm().modeType = ModeType::Corn;
    // This form writes the number it is given, whatever was stored and whatever level is being
    // played: Corn goes straight to 6.
    gm().SetLevelNumberUnlockForCurrentChapter(6);
    EXPECT_EQ(reopened().getInt("LevelUnlockCorn", -1), 6);
    EXPECT_EQ(gm().GetLevelUnlockForSelectedChapter(1), 6);
    // Argument 1 is Corn and 0 is Wheat, so writing one mode's progress leaves the other at its
    // default of 1.
    EXPECT_EQ(gm().GetLevelUnlockForSelectedChapter(0), 1);

    EXPECT_EQ(gm().GetLevelUnlock(), 1);
    gm().currentLevelNumber = 1;
    // The counter reads 1 and level 1 was played, so it moves to 2. The second call further down
    // plays level 1 again with 2 stored, and the value stays.
    gm().SetLevelUnlock();
    EXPECT_EQ(reopened().getInt("LevelUnlock", -1), 2);
    gm().currentLevelNumber = 1;
    gm().SetMusicOnOff(0);  // leaves a pending write behind
    gm().SetLevelUnlock();
    EXPECT_EQ(gm().GetLevelUnlock(), 2) << "replaying level 1 unlocks nothing";
    EXPECT_FALSE(prefs->hasUnsavedChanges()) << "but still saves";
    gm().SetLevelNumberUnlock(9);
    EXPECT_EQ(reopened().getInt("LevelUnlock", -1), 9);
    // The plain counter went up to 9 while the key of the Wheat mode was never created, so the two
    // kinds of progress are separate.
    EXPECT_FALSE(reopened().has("LevelUnlockWheat"));
}

TEST_F(GameManagerTest, FirstTractorIsOwnedAndSavedOnFirstRead) {
    // The question is about tractor 2, yet the read first makes sure that tractor 0 is owned. A
    // getter can therefore write and save, which matters to code that expects reads to leave the
    // store alone.
    EXPECT_EQ(gm().GetGunUnlock("2"), 0);
    EXPECT_EQ(reopened().getInt("Gun0", -1), 1) << "the guard saves";
    EXPECT_EQ(gm().GetGunUnlock("0"), 1);

    gm().SetGunUnlock("2");
    EXPECT_EQ(reopened().getInt("Gun2", -1), 1);
    EXPECT_EQ(gm().GetGunUnlock("2"), 1);

    // The two-argument forms: the getter appends the digits, the setter writes the number under
    // the key exactly as given.
    EXPECT_EQ(gm().GetGunUnlock("Gun", 2), 1);
    EXPECT_EQ(gm().GetGunUnlock("Gun", 5), 0);
    // The key is already complete here, and 3 is the value stored under it. If the setter added
    // the digits as the getter does, the result would be a key "Gun53".
    gm().SetGunUnlock("Gun5", 3);
    EXPECT_EQ(reopened().getInt("Gun5", -1), 3);
    EXPECT_EQ(gm().GetGunUnlock("Gun", 5), 3);
    EXPECT_FALSE(prefs->has("Gun53"));
}

TEST_F(GameManagerTest, TractorGuardFollowsThePrefixAndAppliesToBothReaders) {
    gm().WeaponsPrefsName = "Truck";
    // The guard uses WeaponsPrefsName and not the prefix passed in: asking about "Other" creates
    // "Truck0". Changing the field thus moves the starting tractor to the new prefix, and "Gun0"
    // is not written.
    EXPECT_EQ(gm().GetGunUnlock("Other", 1), 0);
    EXPECT_EQ(reopened().getInt("Truck0", -1), 1);
    EXPECT_FALSE(prefs->has("Gun0"));
    EXPECT_EQ(gm().GetGunUnlock("0"), 1);
}

TEST_F(GameManagerTest, FirstItemAndCharacterAreBoughtOnFirstReadWithoutSaving) {
    struct Pair {
        const char* prefix;
        std::function<bool(int)> is;
        std::function<void(int)> set;
    };
    // The prefixes are the keys as stored, spelling included. Correcting "Charactor" in the game
    // code would make purchases already on a device unreadable.
    const Pair pairs[] = {
        {"Weapon", [&](int i) { return gm().IsWeaponBought(i); }, [&](int i) { gm().SetWeaponBought(i); }},
        {"Charactor", [&](int i) { return gm().IsCharactorBought(i); }, [&](int i) { gm().SetCharactorBought(i); }},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.prefix);
        const std::string first = std::string(p.prefix) + "0";
        // Item 3 is read first on purpose of the order: the guard has to create item 0 even when
        // another item is asked for.
        EXPECT_FALSE(p.is(3));
        EXPECT_EQ(prefs->getInt(first, -1), 1);
        EXPECT_TRUE(p.is(0));
        p.set(3);
        EXPECT_TRUE(p.is(3));
        // The file is still empty at this point, so a purchase would be lost if the game ended
        // now. The caller has to save, or rely on a later operation that does.
        EXPECT_FALSE(reopened().has(first)) << "neither the guard nor the setter saves";
        EXPECT_FALSE(reopened().has(std::string(p.prefix) + "3"));
    }
    prefs->save();
    EXPECT_EQ(reopened().getInt("Charactor3", -1), 1) << "durable with the next save";
}

// The add and subtract operations of every balance, from its default, with no floor at zero.
TEST_F(GameManagerTest, BalancesAddAndSubtractWithoutFloorAndSave) {
    // The functions let one sequence run over each balance, so a new balance needs only a row with
    // its key and its default.
    struct Balance {
        const char* key;
        int fallback;
        std::function<int()> get;
        std::function<void(int)> add, deduct;
    };
    const Balance balances[] = {
        {"Coins", 0, [&] { return gm().GetCoins(); }, [&](int v) { gm().SetCoins(v); }, [&](int v) { gm().DeductCoins(v); }},
        {"Cash", 0, [&] { return gm().GetCash(); }, [&](int v) { gm().SetCash(v); }, [&](int v) { gm().DeductCash(v); }},
        {"Grenades", 5, [&] { return gm().GetGrenades(); }, [&](int v) { gm().SetGrenades(v); },
         [&](int v) { gm().DeductGrenades(v); }},
        {"Drink", 0, [&] { return gm().GetDrink(); }, [&](int v) { gm().SetDrink(v); }, [&](int v) { gm().DeductDrink(v); }},
        {"InjectionPref", 0, [&] { return gm().GetInjection(); }, [&](int v) { gm().SetInjection(v); },
         [&](int v) { gm().DeductInjection(v); }},
    };
    for (const Balance& b : balances) {
        SCOPED_TRACE(b.key);
        EXPECT_EQ(b.get(), b.fallback);
        // The setters add to the balance and do not replace it. Grenades begin at 5, so 25 is
        // added to reach 30, and the rest of the sequence is then the same for each row.
        b.add(30 - b.fallback);
        EXPECT_EQ(reopened().getInt(b.key, -1), 30);
        b.add(-50);
        EXPECT_EQ(b.get(), -20);
        EXPECT_EQ(reopened().getInt(b.key, -1), -20);
        b.add(50);
        // The balance is back at 30 after the +50, so taking 40 gives -10: a caller must check
        // that there is enough before it deducts. Deducting -15 then adds 15 and gives 5.
        b.deduct(40);
        EXPECT_EQ(b.get(), -10);
        EXPECT_EQ(reopened().getInt(b.key, -1), -10);
        b.deduct(-15);
        EXPECT_EQ(b.get(), 5);
    }
    // This form replaces the value. The loop left grenades at 5, so the result is 2, where adding
    // would give 7.
    gm().SetGrenadesOnce(2);
    EXPECT_EQ(reopened().getInt("Grenades", -1), 2);
}

TEST_F(GameManagerTest, BalancesStopAtThe32BitLimitsInsteadOfWrapping) {
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    // Adding 100 to max - 10 would pass the limit by 90, and signed overflow is undefined in C++,
    // so the sum has to be limited before it is stored as an int.
    gm().SetCoins(max - 10);
    gm().SetCoins(100);
    EXPECT_EQ(gm().GetCoins(), max);
    // Subtracting the smallest int means adding 2147483648, which has no positive int of its own.
    // Turning the sign first and then adding would already overflow.
    gm().DeductCoins(min);
    EXPECT_EQ(gm().GetCoins(), max);
    // From a balance of 0 this reaches the lower limit exactly, and taking one more has to leave
    // it there.
    gm().SetCash(min);
    gm().DeductCash(1);
    EXPECT_EQ(gm().GetCash(), min);
    gm().modeType = ModeType::Corn;
    // With max stored and level max played, the unlock rule asks for one more, which does not
    // exist, so the value stays.
    gm().SetLevelNumberUnlockForCurrentChapter(max);
    gm().currentLevelNumber = max;
    gm().SetCurrentChapterLevelUnlock();
    EXPECT_EQ(gm().GetCurrentChapterLevelUnlock(), max);
}

TEST_F(GameManagerTest, StartingCoinsAreGrantedOnceAndAgainAfterDeleteAllPrefs) {
    EXPECT_EQ(gm().GetCoins(), 0);
    gm().SetCoinsOnStart(500);
    EXPECT_EQ(gm().GetCoins(), 500);
    // The second grant is stopped by the stored "StartCoins" mark and not by the balance, so a
    // player who has spent the coins does not get them again.
    gm().SetCoinsOnStart(500);
    EXPECT_EQ(gm().GetCoins(), 500);
    {
        // The block closes the second store before the test goes on writing to the same file
        // through prefs.
        Preferences saved = reopened();
        EXPECT_EQ(saved.getInt("StartCoins", -1), 1);
        EXPECT_EQ(saved.getInt("Coins", -1), 500);
    }

    prefs->setInt("AdsAccept", 1);  // a key owned elsewhere goes too
    prefs->setString("PlayerName", "Ann");
    gm().DeleteAllPrefs();
    EXPECT_FALSE(prefs->has("Coins"));
    EXPECT_FALSE(prefs->has("AdsAccept"));
    EXPECT_FALSE(reopened().has("StartCoins")) << "the erase is saved";

    // The erase removed the mark too, so this counts as a first start. The balance is 250 and not
    // 750, because the old coins went with it.
    gm().SetCoinsOnStart(250);
    EXPECT_EQ(gm().GetCoins(), 250);
    EXPECT_EQ(reopened().getInt("Coins", -1), 250);
}

// These getters supply their defaults without storing them, unlike the reads that guard the first
// tractor, item and level. A changed default would thus reach players who never touched the
// setting.
TEST_F(GameManagerTest, SettingsDefaultsOnAFreshInstall) {
    EXPECT_TRUE(gm().IsMusicOn());
    EXPECT_TRUE(gm().IsSoundOn());
    EXPECT_TRUE(gm().IsRainOn());
    EXPECT_FALSE(gm().IsInvertControle());
    EXPECT_FLOAT_EQ(gm().GetSensitivity(), 0.05f);
    EXPECT_FLOAT_EQ(gm().GetSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(gm().GetMusicVolume(), 0.5f);
    EXPECT_EQ(gm().GetAutoFire(), 1);
    EXPECT_EQ(gm().GetGrenades(), 5);
    EXPECT_EQ(gm().GetLastKill(), 0);
    EXPECT_EQ(gm().GetPlayerName(), "");
    EXPECT_FALSE(gm().IsStartUpPanelCalled());
    EXPECT_FALSE(gm().IsTutorialCalled());
    EXPECT_FALSE(gm().IsRateUsCalled());
    EXPECT_FALSE(prefs->hasUnsavedChanges()) << "reading settings writes nothing";
}

TEST_F(GameManagerTest, SettingsSettersWriteWithoutSaving) {
    gm().SetSensitivity(0.2f);
    gm().SetInvertControle(1);
    gm().SetMusicOnOff(0);
    // A negative value is used because a test for non-zero would take -1 as on.
    gm().SetSoundOnOff(-1);
    gm().SetSoundVolume(0.1f);
    gm().SetMusicVolume(0.9f);
    gm().SetAutoFire(7);
    gm().SetRainOnOff(0);

    EXPECT_FLOAT_EQ(gm().GetSensitivity(), 0.2f);
    EXPECT_TRUE(gm().IsInvertControle());
    EXPECT_FALSE(gm().IsMusicOn());
    EXPECT_FALSE(gm().IsSoundOn()) << "only a value greater than 0 means on";
    EXPECT_FLOAT_EQ(gm().GetSoundVolume(), 0.1f);
    EXPECT_FLOAT_EQ(gm().GetMusicVolume(), 0.9f);
    EXPECT_EQ(gm().GetAutoFire(), 7);
    EXPECT_FALSE(gm().IsRainOn());

    const char* keys[] = {"Sensitivity", "InvertControle", "Music",    "Sound",
                          "SoundVolume", "MusicVolume",    "AutoFire", "Rain"};
    {
        Preferences saved = reopened();
        // The setters above left their values pending, so none of the eight keys may be in the
        // file yet. A setting changed just before the game ends can be lost.
        for (const char* key : keys) EXPECT_FALSE(saved.has(key)) << key;
    }
    gm().SetTutorialCalled();  // any saving operation makes them durable
    Preferences saved = reopened();
    // One save writes all pending changes, not just the key of the operation that asked for it.
    for (const char* key : keys) EXPECT_TRUE(saved.has(key)) << key;
    EXPECT_FLOAT_EQ(saved.getFloat("Sensitivity", 0), 0.2f);
}

TEST_F(GameManagerTest, CountersNamesAndOneTimeFlagsSaveAtOnce) {
    struct Write {
        const char* key;
        std::function<void()> write;
        std::function<bool()> check;
    };
    const Write writes[] = {
        {"LastKill", [&] { gm().SetLastKill(12); }, [&] { return gm().GetLastKill() == 12; }},
        {"PlayerName", [&] { gm().SetPlayerName("Farmer Jo"); }, [&] { return gm().GetPlayerName() == "Farmer Jo"; }},
        {"startUP", [&] { gm().SetStartUpPanelCalled(); }, [&] { return gm().IsStartUpPanelCalled(); }},
        {"tutorial", [&] { gm().SetTutorialCalled(); }, [&] { return gm().IsTutorialCalled(); }},
        {"rateus", [&] { gm().SetRateUsCalled(); }, [&] { return gm().IsRateUsCalled(); }},
        {"Grenades", [&] { gm().SetGrenadesOnce(9); }, [&] { return gm().GetGrenades() == 9; }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.key);
        w.write();
        EXPECT_TRUE(w.check());
        // The file is checked after each write and before the next, so no later operation can have
        // saved the key on its behalf.
        EXPECT_TRUE(reopened().has(w.key));
    }
    EXPECT_EQ(reopened().getString("PlayerName", ""), "Farmer Jo");
}

TEST_F(GameManagerTest, PopUpFlagsUseTheCallersKeyUnchanged) {
    EXPECT_FALSE(gm().IsPopUpCalled("ShopIntro"));
    gm().SetPopUpCalled("ShopIntro");
    EXPECT_TRUE(gm().IsPopUpCalled("ShopIntro"));
    // Keys are compared exactly, with letter case, and a longer key with the same beginning is a
    // different pop-up. The caller's key goes into the shared store without a prefix, so it must
    // not equal a key such as "Coins".
    EXPECT_FALSE(gm().IsPopUpCalled("shopintro"));
    EXPECT_FALSE(gm().IsPopUpCalled("ShopIntro2"));
    EXPECT_EQ(reopened().getInt("ShopIntro", -1), 1);
    // The key exists but holds 0, which reads as not called: the value decides, not the presence
    // of the key.
    prefs->setInt("ShopIntro", 0);
    EXPECT_FALSE(gm().IsPopUpCalled("ShopIntro"));
}

TEST_F(GameManagerTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithOneWarning) {
    // The store itself stays open and is only detached, so the last check can prove that nothing
    // reached it.
    GameManager::attachPreferences(nullptr);
    log::clear();
    gm().SetCoins(100);
    gm().SetMusicOnOff(0);
    gm().SetGunUnlock("3");
    gm().DeleteAllPrefs();
    EXPECT_EQ(gm().GetCoins(), 0);
    EXPECT_TRUE(gm().IsMusicOn());
    // Tractor 0 reads as not owned here, because the guard that would grant it has nowhere to
    // write. The level read still gives 1, since that is its fallback and needs no write.
    EXPECT_EQ(gm().GetGunUnlock("0"), 0);
    EXPECT_EQ(gm().GetCurrentChapterLevelUnlock(), 1);
    EXPECT_EQ(gm().GetPlayerName(), "");
    auto lines = log::lines();
    // Several writes were dropped above, yet the log holds one warning, so a game without a store
    // does not flood its log.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no preferences store") != std::string::npos; }),
              1);
    EXPECT_FALSE(prefs->hasUnsavedChanges());
}

// ---- the level flow controller and the application service, through a world ----

class GamePlayHandlerStandIn : public Component {};

// This adds a real world to the store of the base fixture. The base constructor has already reset
// the game state with no world attached, so attaching comes last.
class GameManagerWorldTest : public GameManagerTest {
protected:
    GameManagerWorldTest() : world(registry) {
        registerCoreTypes(registry);
        registry.component<GamePlayHandlerStandIn>("GamePlayHandler");
        GameManager::attachWorld(&world);
    }
    // The world is a member of this class and is destroyed before the base destructor runs. It has
    // to be detached here, or the game state would point to a dead world in between.
    ~GameManagerWorldTest() override { GameManager::attachWorld(nullptr); }

    // Loads a scene; with a controller, it sits on an object after an object without one.
    Component* load(const char* name, bool withController, bool controllerActive = true) {
        auto scene = world.makeScene(name);
        scene->createObject("Sun");
        Component* handler = nullptr;
        if (withController) {
            SceneObject& o = scene->createObject("GamePlay");
            handler = &o.add<GamePlayHandlerStandIn>();
            o.setActive(controllerActive);
        }
        // The scene is completed, with the controller's object already active or inactive, before
        // the world switches to it. The old scene and its controller go with the switch.
        world.switchScene(std::move(scene));
        return handler;
    }

    // The registry must be declared before the world, which is constructed from it and has to be
    // destroyed first.
    TypeRegistry registry;
    World world;
};

TEST_F(GameManagerWorldTest, GamePlayHandlerIsNoneInTheMenuAndTheLiveOneAfterAReload) {
    load("Menu", false);
    EXPECT_EQ(gm().GamePlayHandler(), nullptr);

    Component* first = load("GamePlay", true);
    world.runFrame(1.f / 60);
    EXPECT_EQ(gm().GamePlayHandler(), first);
    // The cache is a handle and not a plain pointer, so it can tell when the controller has been
    // destroyed. The reload below depends on that.
    EXPECT_EQ(gm()._gamePlayHandler.get(), first) << "found once, then cached";

    Component* second = load("GamePlay", true);
    world.runFrame(1.f / 60);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(gm().GamePlayHandler(), second) << "the cache of a destroyed controller is refreshed";

    load("Menu", false);
    // The second controller was cached and then destroyed with its scene. The result must be null,
    // not the old address.
    EXPECT_EQ(gm().GamePlayHandler(), nullptr);
}

TEST_F(GameManagerWorldTest, AControllerOnAnInactiveObjectIsNotFoundButAWrittenOneIsKept) {
    Component* hidden = load("GamePlay", true, false);
    // The search passes over inactive objects, so a level whose controller is switched off looks
    // the same as the menu.
    EXPECT_EQ(gm().GamePlayHandler(), nullptr);

    gm().GamePlayHandler(hidden);
    // A controller passed in goes straight into the cache and skips the search, so its inactive
    // object no longer matters.
    EXPECT_EQ(gm().GamePlayHandler(), hidden) << "a controller that registered itself stays until destroyed";
    gm().GamePlayHandler(nullptr);
    // Writing null only empties the cache. The next read searches again, and it finds nothing
    // because the controller's object is still inactive.
    EXPECT_EQ(gm().GamePlayHandler(), nullptr);
}

TEST_F(GameManagerWorldTest, InternetIsAvailableUnlessThePlatformSaysNotReachable) {
    EXPECT_TRUE(gm().IsInternetAvailable()) << "no application service: nothing says otherwise";
    RecordingLinkOpener opener;
    Application app(opener);
    world.provide<Application>(&app);
    const std::pair<Reachability, bool> cases[] = {
        {Reachability::NotReachable, false},
        {Reachability::ViaCarrierData, true},
        {Reachability::ViaLocalAreaNetwork, true},
    };
    for (auto [reachability, available] : cases) {
        app.setReachabilityOverride(reachability);
        EXPECT_EQ(gm().IsInternetAvailable(), available) << reachabilityName(reachability);
    }
    // The application is a local of this test while the world lives on in the fixture, so the
    // service has to be withdrawn before the local goes out of scope.
    world.provide<Application>(nullptr);
}

}  // namespace
}  // namespace furrow
