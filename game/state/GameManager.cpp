/*
 * Keeps the player's progress, balances and settings in a preferences store, and a little
 * transient state in one process-wide object. Getters read the store directly with a default, so
 * no second copy of a stored value can go stale. Setters go through the small helpers below: some
 * only write, others write and save, and an open OneSave scope holds the saves back until it
 * closes. The store and the world are attached from outside; without a store the getters give
 * their defaults and the setters warn once.
 */
#include "game/state/GameManager.h"

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/LateBinding.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace furrow {

// Created by the first call of Instance(); attachWorld tests it directly so as not to create the
// manager.
GameManager* GameManager::instance = nullptr;

namespace {

// Borrowed, not owned: it must outlive its use here or be detached with
// attachPreferences(nullptr).
Preferences* store = nullptr;
World* world = nullptr;
// Limits the missing-store warning to one; attaching a store rearms it.
bool warnedNoStore = false;

// Keys of this object; every other key belongs to the class that owns it.
constexpr std::string_view kCoins = "Coins";
// Holds 1 once the starting coins have been granted.
constexpr std::string_view kStartCoins = "StartCoins";
constexpr std::string_view kCash = "Cash";
// Serves twice: alone it is the key of the counter shared by all modes, and with a mode name
// appended it is the key of that mode's counter.
constexpr std::string_view kLevelUnlock = "LevelUnlock";
constexpr std::string_view kSensitivity = "Sensitivity";
constexpr std::string_view kInvertControle = "InvertControle";
constexpr std::string_view kMusic = "Music";
constexpr std::string_view kSound = "Sound";
constexpr std::string_view kSoundVolume = "SoundVolume";
constexpr std::string_view kMusicVolume = "MusicVolume";
constexpr std::string_view kAutoFire = "AutoFire";
constexpr std::string_view kRain = "Rain";
constexpr std::string_view kLastKill = "LastKill";
constexpr std::string_view kGrenades = "Grenades";
constexpr std::string_view kDrink = "Drink";
constexpr std::string_view kInjection = "InjectionPref";
constexpr std::string_view kPlayerName = "PlayerName";
constexpr std::string_view kStartUp = "startUP";
constexpr std::string_view kTutorial = "tutorial";
constexpr std::string_view kRateUs = "rateus";
// A prefix: the item number is appended. These keys are separate from the ones built on
// WeaponsPrefsName.
constexpr std::string_view kWeapon = "Weapon";
constexpr std::string_view kCharactor = "Charactor";

void warnNoStore() {
    if (warnedNoStore) return;
    warnedNoStore = true;
    log::warn("game state: no preferences store is attached; progress and settings are not kept");
}

// Without a store each read gives the fallback, so a getter's default is also its value when
// nothing is attached.
int readInt(std::string_view key, int fallback) { return store ? store->getInt(key, fallback) : fallback; }
float readFloat(std::string_view key, float fallback) { return store ? store->getFloat(key, fallback) : fallback; }
bool exists(std::string_view key) { return store && store->has(key); }

// Changes the value in the store but does not save; that is left to saveStore.
void writeInt(std::string_view key, int value) {
    if (store) store->setInt(key, value);
    else warnNoStore();
}
void writeFloat(std::string_view key, float value) {
    if (store) store->setFloat(key, value);
    else warnNoStore();
}
int saveScopes = 0;  // open GameManager::OneSave scopes; their saves wait for the outermost

// Counts the saves requested outside any open scope, also when no store is attached.
std::uint64_t saves = 0;

// Inside a OneSave scope this returns at once, uncounted; the outermost scope's destructor makes
// the save instead.
void saveStore() {
    if (saveScopes > 0) return;
    ++saves;
    if (store) store->save();
    else warnNoStore();
}

// Balances and counters are plain 32-bit values; a sum beyond their range stops at the limit
// instead of wrapping round to the opposite sign.
int clampedSum(int value, std::int64_t delta, std::string_view key) {
    // Added in 64 bits so that the sum itself cannot overflow: 2147483600 + 100 gives 2147483700,
    // which is above 2147483647 and is stored as that limit.
    const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    if (sum < lo || sum > hi) {
        log::warn("game state: \"{}\" would leave the 32-bit range ({} + {}); kept at the limit", key, value, delta);
        return static_cast<int>(sum < lo ? lo : hi);
    }
    return static_cast<int>(sum);
}

// The fallback must equal the getter's default. For grenades it is 5, so adding 3 before anything
// is stored gives 8, in line with what GetGrenades showed.
void addAndSave(std::string_view key, int fallback, std::int64_t delta) {
    writeInt(key, clampedSum(readInt(key, fallback), delta, key));
    saveStore();
}

void writeAndSave(std::string_view key, int value) {
    writeInt(key, value);
    saveStore();
}

// indexed("Weapon", 2) gives "Weapon2".
std::string indexed(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

}  // namespace

// Scopes nest by counting. Three saving setters called inside one scope lead to a single save when
// it ends.
GameManager::OneSave::OneSave() { ++saveScopes; }

std::uint64_t GameManager::savesMade() { return saves; }

GameManager::OneSave::~OneSave() {
    // Only the scope that brings the count back to 0 saves, and it does so even if nothing was
    // written meanwhile.
    if (--saveScopes == 0) saveStore();
}

// ---- access and transient state ----

GameManager& GameManager::Instance() {
    // Never destroyed: the state lives until the process ends.
    if (!instance) instance = new GameManager();
    return *instance;
}

// Passing null detaches the store. No save is made here, so unsaved values of the old store have
// to be saved beforehand.
void GameManager::attachPreferences(Preferences* preferences) {
    store = preferences;
    if (store) warnedNoStore = false;
}

void GameManager::attachWorld(World* w) {
    world = w;
    // The cached handler belongs to the previous world; clearing it makes the next
    // GamePlayHandler() call search the new one.
    if (instance) instance->_gamePlayHandler = nullptr;
}

Preferences* GameManager::attachedPreferences() { return store; }

void GameManager::resetForTests() {
    // Assigns fresh state to the existing object, so references obtained from Instance() stay
    // valid. The attached store and world, the save count and open scopes are left as they are.
    Instance() = GameManager();
    warnedNoStore = false;
}

// The key contains the enumerator's name, not its number, so renaming an entry of modeTypeNames
// would cut players off from their stored progress in that mode.
std::string GameManager::levelUnlockKey(ModeType mode) {
    return std::string(kLevelUnlock) + enumeratorName(modeTypeNames, static_cast<std::int32_t>(mode));
}

// Returns the cached handler while it lives, and otherwise searches the world by class name and
// caches the result. A failed search caches null, so the next call searches again; without a world
// the result is null.
Component* GameManager::GamePlayHandler() {
    Component* cached = _gamePlayHandler.get();
    if (cached && !cached->isDestroyed()) return cached;
    _gamePlayHandler = world ? findComponentByClass(*world, "GamePlayHandler") : nullptr;
    return _gamePlayHandler.get();
}

// Sets the cache directly. The handler is used until it is destroyed, replaced, or another world
// is attached.
void GameManager::GamePlayHandler(Component* handler) { _gamePlayHandler = handler; }

bool GameManager::IsInternetAvailable() const {
    // Carrier data and a local network both count; without an application service nothing
    // reports the network as unreachable.
    const Application* app = world ? world->service<Application>() : nullptr;
    return !app || app->reachability() != Reachability::NotReachable;
}

// Clears the whole store, including keys owned by other classes, but not this object's fields. The
// starting-coins mark goes too, so SetCoinsOnStart will grant again.
void GameManager::DeleteAllPrefs() {
    if (store) store->removeAll();
    saveStore();
}

// ---- coins and cash ----

int GameManager::GetCoins() const { return readInt(kCoins, 0); }
// Adds to the balance and does not replace it: SetCoins(50) on 100 stores 150.
void GameManager::SetCoins(int coins) { addAndSave(kCoins, 0, coins); }
// Widened before the minus sign, because negating the smallest int would overflow. Zero is no
// lower limit: 30 less 50 stores -20.
void GameManager::DeductCoins(int coins) { addAndSave(kCoins, 0, -static_cast<std::int64_t>(coins)); }

// Grants the amount once per store, using the StartCoins mark.
void GameManager::SetCoinsOnStart(int amount) {
    if (readInt(kStartCoins, 0) != 1) {
        // Written before SetCoins, whose save then covers both the mark and the coins.
        writeInt(kStartCoins, 1);
        SetCoins(amount);
    }
    // Also runs when nothing was granted, so a first grant outside a OneSave scope saves twice.
    saveStore();
}

int GameManager::GetCash() const { return readInt(kCash, 0); }
// Adds, as SetCoins does.
void GameManager::SetCash(int Cash) { addAndSave(kCash, 0, Cash); }
void GameManager::DeductCash(int Cash) { addAndSave(kCash, 0, -static_cast<std::int64_t>(Cash)); }

// ---- level unlocks ----

int GameManager::GetCurrentChapterLevelUnlock() {
    const std::string key = levelUnlockKey(modeType);
    // Level 1 of every mode is playable without any set-up; the key appears on first read.
    if (!exists(key)) writeInt(key, 1);
    // The fallback of 1 still matters without a store, where the write above has no effect.
    return readInt(key, 1);
}

void GameManager::SetCurrentChapterLevelUnlock() {
    // Grows by one from the stored value, and only when the highest unlocked level (or one past
    // it) was just completed; no upper bound, the readers clamp.
    const int unlocked = GetCurrentChapterLevelUnlock();
    // With level 4 as the highest unlocked, completing 4 stores 5, while replaying 2 changes
    // nothing and saves nothing. A higher current level still moves the value by one only.
    if (currentLevelNumber < unlocked) return;
    const std::string key = levelUnlockKey(modeType);
    writeAndSave(key, clampedSum(unlocked, 1, key));
}

// Stores the number as given, so it can also lower the unlocked level.
void GameManager::SetLevelNumberUnlockForCurrentChapter(int number) { writeAndSave(levelUnlockKey(modeType), number); }

// The chapter number is taken as the numeric value of a ModeType. Being const, this reads 1 for a
// missing key without creating it, unlike GetCurrentChapterLevelUnlock.
int GameManager::GetLevelUnlockForSelectedChapter(int chapterNumber) const {
    return readInt(levelUnlockKey(static_cast<ModeType>(chapterNumber)), 1);
}

int GameManager::GetLevelUnlock() const { return readInt(kLevelUnlock, 1); }

// The counter shared by all modes, under the bare key. It advances by the same rule as the
// per-mode one, but saves even when the level stays the same.
void GameManager::SetLevelUnlock() {
    const int unlocked = GetLevelUnlock();
    if (currentLevelNumber >= unlocked) writeInt(kLevelUnlock, clampedSum(unlocked, 1, kLevelUnlock));
    saveStore();
}

void GameManager::SetLevelNumberUnlock(int number) { writeAndSave(kLevelUnlock, number); }

// ---- vehicles, items and characters ----

int GameManager::GetGunUnlock(const std::string& index) {
    // The first tractor is owned from the first start.
    if (!exists(WeaponsPrefsName + "0")) SetGunUnlock("0");
    // 1 means owned; an index never unlocked reads 0.
    return readInt(WeaponsPrefsName + index, 0);
}

void GameManager::SetGunUnlock(const std::string& index) { writeAndSave(WeaponsPrefsName + index, 1); }

// Reads the key made of the caller's prefix and the index, such as "Skin2" for ("Skin", 2). The
// check for item 0 concerns WeaponsPrefsName, not that prefix.
int GameManager::GetGunUnlock(const std::string& playerPrefId, int index) {
    if (!exists(WeaponsPrefsName + "0")) SetGunUnlock("0");
    return readInt(indexed(playerPrefId, index), 0);
}

void GameManager::SetGunUnlock(const std::string& playePrefID, int index) { writeAndSave(playePrefID, index); }

// Item 0 is owned by default: the first query writes "Weapon0" as 1, whichever item was asked
// about. That write waits for a later save.
bool GameManager::IsWeaponBought(int currentItem) {
    if (!exists(indexed(kWeapon, 0))) SetWeaponBought(0);
    return readInt(indexed(kWeapon, currentItem), 0) > 0;
}

// Writes without saving, unlike SetGunUnlock. A purchase made together with DeductCoins is saved
// by it if this call comes first.
void GameManager::SetWeaponBought(int currentItem) { writeInt(indexed(kWeapon, currentItem), 1); }

// Same scheme as IsWeaponBought, on the "Charactor" keys.
bool GameManager::IsCharactorBought(int currentItem) {
    if (!exists(indexed(kCharactor, 0))) SetCharactorBought(0);
    return readInt(indexed(kCharactor, currentItem), 0) > 0;
}

void GameManager::SetCharactorBought(int currentItem) { writeInt(indexed(kCharactor, currentItem), 1); }

// ---- settings ----

void GameManager::SetSensitivity(float SensitivityValue) { writeFloat(kSensitivity, SensitivityValue); }
// The setters in this group write without saving, so a change reaches the saved file with the next
// save made elsewhere or by a OneSave scope.
float GameManager::GetSensitivity() const { return readFloat(kSensitivity, 0.05f); }
void GameManager::SetInvertControle(int InvValue) { writeInt(kInvertControle, InvValue); }
// The on/off settings are stored as ints, and a value above 0 counts as on.
bool GameManager::IsInvertControle() const { return readInt(kInvertControle, 0) > 0; }
void GameManager::SetMusicOnOff(int value) { writeInt(kMusic, value); }
// Music, like sound and rain, is on until the player switches it off.
bool GameManager::IsMusicOn() const { return readInt(kMusic, 1) > 0; }
void GameManager::SetSoundOnOff(int value) { writeInt(kSound, value); }
bool GameManager::IsSoundOn() const { return readInt(kSound, 1) > 0; }
void GameManager::SetSoundVolume(float value) { writeFloat(kSoundVolume, value); }
float GameManager::GetSoundVolume() const { return readFloat(kSoundVolume, 0.5f); }
void GameManager::SetMusicVolume(float value) { writeFloat(kMusicVolume, value); }
float GameManager::GetMusicVolume() const { return readFloat(kMusicVolume, 0.5f); }
void GameManager::SetAutoFire(int value) { writeInt(kAutoFire, value); }
int GameManager::GetAutoFire() const { return readInt(kAutoFire, 1); }
void GameManager::SetRainOnOff(int value) { writeInt(kRain, value); }
bool GameManager::IsRainOn() const { return readInt(kRain, 1) > 0; }

// ---- counters, names and one-time flags ----

int GameManager::GetLastKill() const { return readInt(kLastKill, 0); }
// Replaces the stored value, unlike the setters of the consumables below.
void GameManager::SetLastKill(int LastKill) { writeAndSave(kLastKill, LastKill); }
int GameManager::GetGrenades() const { return readInt(kGrenades, 5); }
// Adds to the stock, which starts at 5: a first SetGrenades(2) stores 7.
void GameManager::SetGrenades(int grenadeAmount) { addAndSave(kGrenades, 5, grenadeAmount); }
// The replacing counterpart of SetGrenades: the stock becomes exactly this amount.
void GameManager::SetGrenadesOnce(int grenadeAmount) { writeAndSave(kGrenades, grenadeAmount); }
void GameManager::DeductGrenades(int grenadeAmount) { addAndSave(kGrenades, 5, -static_cast<std::int64_t>(grenadeAmount)); }
int GameManager::GetDrink() const { return readInt(kDrink, 0); }
// Adds to the stock, which starts at 0.
void GameManager::SetDrink(int drinkAmount) { addAndSave(kDrink, 0, drinkAmount); }
void GameManager::DeductDrink(int drinkAmount) { addAndSave(kDrink, 0, -static_cast<std::int64_t>(drinkAmount)); }
int GameManager::GetInjection() const { return readInt(kInjection, 0); }
void GameManager::SetInjection(int injectionAmount) { addAndSave(kInjection, 0, injectionAmount); }
void GameManager::DeductInjection(int injectionAmount) {
    addAndSave(kInjection, 0, -static_cast<std::int64_t>(injectionAmount));
}

std::string GameManager::GetPlayerName() const { return store ? store->getString(kPlayerName, "") : std::string(); }

void GameManager::SetPlayerName(const std::string& playerName) {
    // No warning is needed here for a missing store, because saveStore gives it.
    if (store) store->setString(kPlayerName, playerName);
    saveStore();
}

// The one-time flags read false until their setter stores 1 and saves.
bool GameManager::IsStartUpPanelCalled() const { return readInt(kStartUp, 0) > 0; }
void GameManager::SetStartUpPanelCalled() { writeAndSave(kStartUp, 1); }
bool GameManager::IsTutorialCalled() const { return readInt(kTutorial, 0) > 0; }
void GameManager::SetTutorialCalled() { writeAndSave(kTutorial, 1); }
bool GameManager::IsRateUsCalled() const { return readInt(kRateUs, 0) > 0; }
void GameManager::SetRateUsCalled() { writeAndSave(kRateUs, 1); }
// The caller's text is the complete key, with no prefix, so it must not coincide with another key:
// "Coins" would test the coin balance.
bool GameManager::IsPopUpCalled(const std::string& poupType) const { return readInt(poupType, 0) > 0; }
void GameManager::SetPopUpCalled(const std::string& poupType) { writeAndSave(poupType, 1); }

// ---- reflection ----

void GameManager::reflect(TypeRegistry& r) {
    using G = GameManager;
    // GetGunUnlock and SetGunUnlock are overloaded, so each form needs a static_cast to name the
    // member function meant. GamePlayHandler is registered as a computed value so that reading it
    // goes through the cache check and not straight to the stored reference.
    r.object<G>("GameManager")
        .field("WeaponsPrefsName", &G::WeaponsPrefsName)
        .field("currentLevelNumber", &G::currentLevelNumber)
        .field("modeType", &G::modeType)
        .field("playerType", &G::playerType)
        .field("selectedWeapon", &G::selectedWeapon)
        .field("GameStoped", &G::GameStoped)
        .field("selectedPlayer", &G::selectedPlayer)
        .computed<Ref<Component>>(
            "GamePlayHandler",
            // Reading may refresh the cache, as it does from code.
            [](const G& self) { return Ref<Component>(const_cast<G&>(self).GamePlayHandler()); },
            [](G& self, const Ref<Component>& handler) { self.GamePlayHandler(handler.get()); })
        .operation("IsInternetAvailable", &G::IsInternetAvailable)
        .operation("DeleteAllPrefs", &G::DeleteAllPrefs)
        .operation("GetCoins", &G::GetCoins)
        .operation("SetCoins", &G::SetCoins)
        .operation("DeductCoins", &G::DeductCoins)
        .operation("SetCoinsOnStart", &G::SetCoinsOnStart)
        .operation("GetCash", &G::GetCash)
        .operation("SetCash", &G::SetCash)
        .operation("DeductCash", &G::DeductCash)
        .operation("GetCurrentChapterLevelUnlock", &G::GetCurrentChapterLevelUnlock)
        .operation("SetCurrentChapterLevelUnlock", &G::SetCurrentChapterLevelUnlock)
        .operation("SetLevelNumberUnlockForCurrentChapter", &G::SetLevelNumberUnlockForCurrentChapter)
        .operation("GetLevelUnlockForSelectedChapter", &G::GetLevelUnlockForSelectedChapter)
        .operation("GetLevelUnlock", &G::GetLevelUnlock)
        .operation("SetLevelUnlock", &G::SetLevelUnlock)
        .operation("SetLevelNumberUnlock", &G::SetLevelNumberUnlock)
        .operation("GetGunUnlock", static_cast<int (G::*)(const std::string&)>(&G::GetGunUnlock))
        .operation("GetGunUnlock", static_cast<int (G::*)(const std::string&, int)>(&G::GetGunUnlock))
        .operation("SetGunUnlock", static_cast<void (G::*)(const std::string&)>(&G::SetGunUnlock))
        .operation("SetGunUnlock", static_cast<void (G::*)(const std::string&, int)>(&G::SetGunUnlock))
        .operation("IsWeaponBought", &G::IsWeaponBought)
        .operation("SetWeaponBought", &G::SetWeaponBought)
        .operation("IsCharactorBought", &G::IsCharactorBought)
        .operation("SetCharactorBought", &G::SetCharactorBought)
        .operation("SetSensitivity", &G::SetSensitivity)
        .operation("GetSensitivity", &G::GetSensitivity)
        .operation("SetInvertControle", &G::SetInvertControle)
        .operation("IsInvertControle", &G::IsInvertControle)
        .operation("SetMusicOnOff", &G::SetMusicOnOff)
        .operation("IsMusicOn", &G::IsMusicOn)
        .operation("SetSoundOnOff", &G::SetSoundOnOff)
        .operation("IsSoundOn", &G::IsSoundOn)
        .operation("SetSoundVolume", &G::SetSoundVolume)
        .operation("GetSoundVolume", &G::GetSoundVolume)
        .operation("SetMusicVolume", &G::SetMusicVolume)
        .operation("GetMusicVolume", &G::GetMusicVolume)
        .operation("SetAutoFire", &G::SetAutoFire)
        .operation("GetAutoFire", &G::GetAutoFire)
        .operation("SetRainOnOff", &G::SetRainOnOff)
        .operation("IsRainOn", &G::IsRainOn)
        .operation("GetLastKill", &G::GetLastKill)
        .operation("SetLastKill", &G::SetLastKill)
        .operation("GetGrenades", &G::GetGrenades)
        .operation("SetGrenades", &G::SetGrenades)
        .operation("SetGrenadesOnce", &G::SetGrenadesOnce)
        .operation("DeductGrenades", &G::DeductGrenades)
        .operation("GetDrink", &G::GetDrink)
        .operation("SetDrink", &G::SetDrink)
        .operation("DeductDrink", &G::DeductDrink)
        .operation("GetInjection", &G::GetInjection)
        .operation("SetInjection", &G::SetInjection)
        .operation("DeductInjection", &G::DeductInjection)
        .operation("GetPlayerName", &G::GetPlayerName)
        .operation("SetPlayerName", &G::SetPlayerName)
        .operation("IsStartUpPanelCalled", &G::IsStartUpPanelCalled)
        .operation("SetStartUpPanelCalled", &G::SetStartUpPanelCalled)
        .operation("IsTutorialCalled", &G::IsTutorialCalled)
        .operation("SetTutorialCalled", &G::SetTutorialCalled)
        .operation("IsRateUsCalled", &G::IsRateUsCalled)
        .operation("SetRateUsCalled", &G::SetRateUsCalled)
        .operation("IsPopUpCalled", &G::IsPopUpCalled)
        .operation("SetPopUpCalled", &G::SetPopUpCalled);
}

}  // namespace furrow
