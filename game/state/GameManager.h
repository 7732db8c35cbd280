#pragma once
// The one game state object of the process. It carries the menu choices (mode, level, vehicle,
// item) into the gameplay scene, keeps a link to the running level's flow controller, and wraps
// every stored value of progress and settings so that no other class spells those keys.
//
// It is a plain object, created on first use and never destroyed, so its transient fields
// survive scene loads. Coin, cash, unlock, ownership, counter and one-time-flag setters save the
// store at once; the settings setters and the item and character "bought" setters only write, and
// their values become durable with the next save of the store.
#include "engine/base/Ref.h"
#include "game/state/GameplayEnums.h"

#include <cstdint>
#include <string>

namespace furrow {

class Component;
class GamePlayHandler;
class Preferences;
class TypeRegistry;
class World;

class GameManager {
public:
    static GameManager& Instance();

    // Start-up wiring: the store every operation reads and writes, and the world searched for
    // the level flow controller, whose application service also tells network reachability.
    // Without a store, reads give their defaults and writes are dropped (with one warning);
    // without a world there is no controller to find and the network counts as reachable.
    static void attachPreferences(Preferences* preferences);
    static void attachWorld(World* world);
    static Preferences* attachedPreferences();
    // Tests only: the transient fields go back to their initial values.
    static void resetForTests();

    static void reflect(TypeRegistry& r);
    // "LevelUnlock" followed by the mode's enumerator name (or its digits when it has none).
    static std::string levelUnlockKey(ModeType mode);

    // Gathers the saves of every operation made while it lives into one save when the outermost
    // scope ends, so that related values (a price paid and what it bought, a reward and its day)
    // reach the disk together or not at all. Unsaved writes made meanwhile go with that save.
    class OneSave {
    public:
        OneSave();
        ~OneSave();
        OneSave(const OneSave&) = delete;
        OneSave& operator=(const OneSave&) = delete;
    };

    // How many saves the game state has asked of the store since the process began; tests check
    // with it that related writes share one save.
    static std::uint64_t savesMade();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // ---- transient state, never stored ----
    Ref<Component> _gamePlayHandler;
    std::string WeaponsPrefsName = "Gun";
    int currentLevelNumber = 1;
    ModeType modeType = ModeType::Wheat;
    PlayerType playerType = PlayerType::Tractor;
    int selectedWeapon = 0;
    bool GameStoped = false;
    int selectedPlayer = 0;

    // The running level's flow controller: the cached one while it lives, otherwise the first
    // one found in the loaded scenes (nullptr when there is none, as in the menu).
    Component* GamePlayHandler();
    void GamePlayHandler(Component* handler);
    bool IsInternetAvailable() const;
    void DeleteAllPrefs();

    // ---- coins and cash (all save) ----
    int GetCoins() const;
    void SetCoins(int coins);
    void DeductCoins(int coins);
    void SetCoinsOnStart(int amount);
    int GetCash() const;
    void SetCash(int Cash);
    void DeductCash(int Cash);

    // ---- level unlocks ----
    int GetCurrentChapterLevelUnlock();
    void SetCurrentChapterLevelUnlock();
    void SetLevelNumberUnlockForCurrentChapter(int number);
    int GetLevelUnlockForSelectedChapter(int chapterNumber) const;
    int GetLevelUnlock() const;
    void SetLevelUnlock();
    void SetLevelNumberUnlock(int number);

    // ---- vehicles, items and characters ----
    int GetGunUnlock(const std::string& index);
    void SetGunUnlock(const std::string& index);
    int GetGunUnlock(const std::string& playerPrefId, int index);
    void SetGunUnlock(const std::string& playePrefID, int index);
    bool IsWeaponBought(int currentItem);
    void SetWeaponBought(int currentItem);
    bool IsCharactorBought(int currentItem);
    void SetCharactorBought(int currentItem);

    // ---- settings (setters do not save) ----
    void SetSensitivity(float SensitivityValue);
    float GetSensitivity() const;
    void SetInvertControle(int InvValue);
    bool IsInvertControle() const;
    void SetMusicOnOff(int value);
    bool IsMusicOn() const;
    void SetSoundOnOff(int value);
    bool IsSoundOn() const;
    void SetSoundVolume(float value);
    float GetSoundVolume() const;
    void SetMusicVolume(float value);
    float GetMusicVolume() const;
    void SetAutoFire(int value);
    int GetAutoFire() const;
    void SetRainOnOff(int value);
    bool IsRainOn() const;

    // ---- counters, names and one-time flags (every writer saves) ----
    int GetLastKill() const;
    void SetLastKill(int LastKill);
    int GetGrenades() const;
    void SetGrenades(int grenadeAmount);
    void SetGrenadesOnce(int grenadeAmount);
    void DeductGrenades(int grenadeAmount);
    int GetDrink() const;
    void SetDrink(int drinkAmount);
    void DeductDrink(int drinkAmount);
    int GetInjection() const;
    void SetInjection(int injectionAmount);
    void DeductInjection(int injectionAmount);
    std::string GetPlayerName() const;
    void SetPlayerName(const std::string& playerName);
    bool IsStartUpPanelCalled() const;
    void SetStartUpPanelCalled();
    bool IsTutorialCalled() const;
    void SetTutorialCalled();
    bool IsRateUsCalled() const;
    void SetRateUsCalled();
    bool IsPopUpCalled(const std::string& poupType) const;
    void SetPopUpCalled(const std::string& poupType);

private:
    GameManager() = default;
    GameManager& operator=(GameManager&&) = default;

    static GameManager* instance;
};

}  // namespace furrow
