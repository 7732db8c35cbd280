-- A first launch from the first scene to a finished level and back home, through the shipped
-- scenes and their buttons only: consent, avatar, main menu, mode, level, garage, briefing,
-- loading, the level (its steps counted by the sequencer), the complete panel, Home.
local function tap(path) input.click(object(path):get("Button")) frames(2) end
local function shown(path) return object(path).active_in_hierarchy end
-- A scene loads in the background in wall-clock time, which headless frames hardly take.
local function wait_for(type)
    local start = os.clock()
    while find(type) == nil do
        check(os.clock() - start < 60, "no " .. type .. ": the scene did not load within a minute")
        frames(1)
    end
end

load_scene(0)
check(find("ConsentScript") ~= nil, "the build list starts with the first scene")
frames(2)
check(shown("Canvas/Consent/Dialog"), "a first launch shows the consent dialog")
tap("Canvas/Consent/Dialog/Window/AcceptBtn")
run_until(function() return find("GameMainMenu") ~= nil end, 2)
check(prefs.get_int("IsFirstTime") == 1, "the accepted consent is stored")

-- The menu: the avatar panel first (the name is proposed), then the main menu with the coins.
frames(2)
check(shown("MenuCanvas/AvatarPanel"), "a first start asks for a name")
local name = object("MenuCanvas/AvatarPanel/Window/NameField"):get("InputField").text
check(#name > 0, "a name is proposed")
tap("MenuCanvas/AvatarPanel/Window/OkBtn")
check(not shown("MenuCanvas/AvatarPanel"), "confirmed")
check(object("MenuCanvas/MainMenu/AvatarBlock/PlayerName"):get("Text").text == name, "the main menu shows the name")
check(game():GetCoins() == 500, "the starting coins: " .. game():GetCoins())
frames(1)
check(object("MenuCanvas/MainMenu/Coins/CoinText"):get("Text").text == "500", "the coin text")

tap("MenuCanvas/MainMenu/PlayBtn")
check(shown("MenuCanvas/ModeSelection") and not shown("MenuCanvas/MainMenu"), "mode selection")
tap("MenuCanvas/ModeSelection/CornBtn")
check(game().modeType == "Corn", "Corn chosen")
tap("MenuCanvas/ModeSelection/PlayBtn")
check(shown("MenuCanvas/LevelSelection/CornLevels") and not shown("MenuCanvas/LevelSelection/WheatLevels"),
      "the corn levels are shown")
local level2 = object("MenuCanvas/LevelSelection/CornLevels/CornLevelList/Content/Level2"):get("Button")
check(not level2.enabled, "level 2 is locked on a fresh install")
tap("MenuCanvas/LevelSelection/CornLevels/CornLevelList/Content/Level1")
check(game().currentLevelNumber == 1, "level 1 chosen")
tap("MenuCanvas/LevelSelection/NextBtn")
check(shown("MenuCanvas/TractorSelection") and shown("Garage/Tractors/Tractor0"), "the garage shows tractor 0")
tap("MenuCanvas/TractorSelection/Controls/SelectBtn")
check(game().selectedPlayer == 0, "tractor 0 selected")
check(shown("MenuCanvas/MissionBriefing"), "the briefing")
tap("MenuCanvas/MissionBriefing/Window/GoBtn")
wait_for("GamePlayHandler")

-- The level, its steps counted as the field work would count them.
frames(2)
local h, tc = find("GamePlayHandler"), find("ToolsController")
check(game().modeType == "Corn" and game().currentLevelNumber == 1, "the chosen level was built")
h:StartAfterStory()
run_until(function() return h.isGameStarted end, 3)
run_until(function()
    if not h.isComleted then tc:UpdateLife() end
    return shown("Panels/LevelComplete/Window/HomeBtn")
end, 40)
local coins = game():GetCoins()
check(coins > 500, "the level paid: " .. coins)
check(prefs.get_int("LevelUnlockCorn") == 2, "corn level 2 is unlocked")
tap("Panels/LevelComplete/Window/HomeBtn")
wait_for("GameMainMenu")
frames(2)
check(shown("MenuCanvas/MainMenu") and not shown("MenuCanvas/AvatarPanel"), "home: the main menu, no name asked")
check(game():GetCoins() == coins, "the coins are kept")
print("menu_walk: " .. name .. " finished corn level 1 with " .. coins .. " coins")
