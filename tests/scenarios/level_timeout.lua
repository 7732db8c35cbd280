-- A level run out of time: the clock reaches zero before the tasks are done, the failure notice
-- and then the fail panel come up, the game goes silent, and nothing is paid or unlocked.
load_scene(script_dir .. "/../data/level/flow_level.json")
local h = find("GamePlayHandler")
local tc = find("ToolsController")
local function text(path) return object(path):get("Text").text end
local function shown(path) return object(path).active_in_hierarchy end

h.CurrentTime = 3  -- a short clock; the level's own limit is 185 s
run_until(function() return h.isGameStarted end, 2)
tc:UpdateLife()  -- one step of three: not enough
check(tc.taskCounter == 1, "still the first task")

run_until(function() return h.isComleted end, 4)
check(text("HUD/TimeText") == "00:00", "the clock shows zeros: " .. text("HUD/TimeText"))
check(game().GameStoped, "the level is over")
check(shown("Panels/PreLevelFailInfo") and not shown("Panels/LevelFail"), "the notice comes first")
check(not shown("HUD"), "the HUD goes")

run_until(function() return shown("Panels/LevelFail") end, 2)
check(not shown("Panels/PreLevelFailInfo"), "the notice gives way to the panel")
check(audio.volume == 0, "the game goes silent")
seconds(3)
check(shown("Panels/LevelFail") and not shown("Panels/LevelComplete"), "the fail panel stays")
check(game():GetCoins() == 0 and prefs.get_int("Coins") == 0, "nothing paid")
check(game():GetCurrentChapterLevelUnlock() == 1, "nothing unlocked")

-- Resume from the fail panel's pause is not offered; Replay leaves through the loading screen,
-- which this build list (without the level) refuses, so the fail panel simply stays.
print("level_timeout: failed at " .. h.CurrentTime)
