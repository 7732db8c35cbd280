-- A level from the clock's start to the complete panel: the intro starts the clock, the tasks are
-- done through the work button's scene event and direct UpdateLife calls, the coins are paid and
-- the next level of the mode is unlocked.
load_scene(script_dir .. "/../data/level/flow_level.json")
local h = find("GamePlayHandler")
local tc = find("ToolsController")
check(h ~= nil and tc ~= nil, "the level scene has its level flow and task sequencer")
local function text(path) return object(path):get("Text").text end
local function shown(path) return object(path).active_in_hierarchy end

frames(1)
check(text("HUD/LevelInfo") == "1", "level number shown: " .. text("HUD/LevelInfo"))
check(not h.isGameStarted and h.CurrentTime == 185, "the clock waits for the start")
check(game():GetCoins() == 0 and game():GetCurrentChapterLevelUnlock() == 1, "a fresh install")

run_until(function() return h.isGameStarted end, 2)
check(shown("HUD/Controls"), "the intro's end switches the controls on")
seconds(1)
check(text("HUD/TimeText") == "03:04", "one second in: " .. text("HUD/TimeText"))

-- Task 1 (two steps) through the HUD button's scene event, task 2 (one step) directly.
local work = object("HUD/WorkBtn"):get("Button")
work:click()
check(tc.Counter == 1 and tc.taskCounter == 1, "one step of the first task")
work:click()
check(tc.taskCounter == 2 and tc.Counter == 0, "the second task began")
seconds(2)
tc:UpdateLife()
check(not shown("HUD"), "the HUD goes when the last task is done")
check(not game().GameStoped, "pre-completion: the clock still runs")

run_until(function() return shown("Panels/LevelComplete") end, 3)
local minutes = h.Minutes
check(minutes == 3, "three whole minutes left: " .. minutes)
local reward = 200 + minutes * 50
check(h.totallVal == reward, "reward " .. h.totallVal)
check(game():GetCoins() == reward and prefs.get_int("Coins") == reward, "paid at once, and saved")
check(game().GameStoped, "the clock has stopped")
local stopped = h.CurrentTime
check(game():GetCurrentChapterLevelUnlock() == 1, "not unlocked yet")

run_until(function() return game():GetCurrentChapterLevelUnlock() == 2 end, 9)
check(prefs.get_int("LevelUnlockWheat") == 2, "the next level is unlocked and saved")
check(shown("Panels/LevelComplete/Star1") and shown("Panels/LevelComplete/Star2")
      and shown("Panels/LevelComplete/Star3"), "three stars by then")

run_until(function() return shown("Panels/LevelComplete/BtnNext") end, 8)
check(text("Panels/LevelComplete/TimeBonus/Value") == tostring(minutes * 50), "time bonus counted up")
check(text("Panels/LevelComplete/TotalReward/Value") == tostring(reward), "total counted up")
seconds(5)
check(h.CurrentTime == stopped, "the clock stays stopped")
check(game():GetCoins() == reward, "paid once")
check(not shown("Panels/LevelFail"), "no fail panel")
print("level_complete: " .. reward .. " coins, unlock " .. game():GetCurrentChapterLevelUnlock())
