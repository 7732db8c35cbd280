-- Level 7 gives the Blue Ox (tractor 2) and forces it: the garage shows it owned and selected,
-- the arrows do not leave it, and the level is played with it. Tractor 1 is bought with exactly
-- its price on the way, and the purchase is stored.
local function tap(path) input.click(object(path):get("Button")) frames(2) end
local function shown(path) return object(path).active_in_hierarchy end
local function wait_for(type)
    local start = os.clock()
    while find(type) == nil do
        check(os.clock() - start < 60, "no " .. type .. ": the scene did not load within a minute")
        frames(1)
    end
end

prefs.set_int("IsFirstTime", 1)
prefs.set_int("AvatarCalled", 1)
prefs.set_int("StartCoins", 1)      -- the starting coins were given on an earlier start
prefs.set_int("Coins", 1000)
prefs.set_int("LevelUnlockWheat", 7)
prefs.save()
load_scene("menu")
frames(2)
local shop = "MenuCanvas/TractorSelection/Controls/"

-- Level 1 first: browse to tractor 1 and buy it with exactly 1000 coins.
tap("MenuCanvas/MainMenu/PlayBtn")
tap("MenuCanvas/ModeSelection/WheatBtn")
tap("MenuCanvas/ModeSelection/PlayBtn")
tap("MenuCanvas/LevelSelection/WheatLevels/WheatLevelList/Content/Level1")
tap("MenuCanvas/LevelSelection/NextBtn")
tap(shop .. "NextBtn")
check(shown("Garage/Tractors/Tractor1") and not shown("Garage/Tractors/Tractor0"), "the next tractor is shown")
tap(shop .. "BuyBtn")
check(shown("MenuCanvas/TractorSelection/BuySurePopUp"), "the purchase asks first")
tap("MenuCanvas/TractorSelection/BuySurePopUp/Window/YesBtn")
check(game():GetCoins() == 0 and prefs.get_int("Gun1") == 1, "bought with exactly enough: " .. game():GetCoins())
tap(shop .. "BackBtn")

-- Level 7 forces the Blue Ox.
tap("MenuCanvas/LevelSelection/WheatLevels/WheatLevelList/Content/Level7")
check(game().currentLevelNumber == 7, "level 7 chosen")
tap("MenuCanvas/LevelSelection/NextBtn")
check(shown("Garage/Tractors/Tractor2"), "level 7 shows the Blue Ox")
check(prefs.get_int("Gun2") == 1 and game().selectedPlayer == 2, "given for good and selected")
tap(shop .. "PrevBtn")
check(shown("Garage/Tractors/Tractor2"), "the arrows do not leave it")
tap(shop .. "PlayBtn")
tap("MenuCanvas/MissionBriefing/Window/GoBtn")
wait_for("GamePlayHandler")
frames(2)
check(object("Vehicles/Tractor2") ~= nil and object("Vehicles/Tractor0") == nil, "level 7 is played with the Blue Ox")
print("menu_forced_tractor: level 7 with the Blue Ox")
