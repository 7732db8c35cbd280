-- Drives levels of the gameplay scene with a plain waypoint pilot, to check that the layout can be
-- played and that the time limits leave room: for each level it prints whether it was completed,
-- the game time it took, the limit, and how fast the headless run was.
--
--   build/furrow --headless --script tools/scene/drive_check.lua
-- Some levels only: put CHECK_MODES = "Corn" and CHECK_LEVELS = "6 7" in front of a copy:
--   (echo 'CHECK_MODES = "Corn" CHECK_LEVELS = "6 7"'; cat drive_check.lua) > check.lua
--
-- It sees what a player sees: the current task (type, guide and destination objects), the field
-- highlight under the destination, and the tool on the vehicle. See README.md for the conventions
-- it relies on.

local function split(s)
  local out = {}
  for w in string.gmatch(s or "", "%S+") do out[#out + 1] = w end
  return out
end
local modes = split(rawget(_G, "CHECK_MODES"))
if #modes == 0 then modes = {"Wheat", "Corn", "SunFlower"} end
local levels = {}
for _, l in ipairs(split(rawget(_G, "CHECK_LEVELS"))) do levels[#levels + 1] = tonumber(l) end
if #levels == 0 then levels = {1, 2, 3, 4, 5, 6, 7} end
-- CHECK_SPEED = 0.5 plays a slow driver (half speed on the way, just above the tools' limits in
-- the fields), who should run out of time.
local pace = rawget(_G, "CHECK_SPEED") or 1

local function wrap(a)
  while a > 180 do a = a - 360 end
  while a < -180 do a = a + 360 end
  return a
end
local function clamp(x, lo, hi) return math.max(lo, math.min(hi, x)) end

local vehicle, tc, gp

local function pose()
  local o = vehicle.object
  local p, r = o.position, o.rotation
  -- Euler angles read back with x and z at 180 degrees once the heading passes a quarter turn
  local yaw = math.abs(r.x) > 90 and 180 - r.y or r.y
  return p.x, p.z, yaw
end

-- One frame of driving towards (tx, tz) at `kmh`; returns the distance left.
local function steer_to(tx, tz, kmh)
  local x, z, yaw = pose()
  local dx, dz = tx - x, tz - z
  local dist = math.sqrt(dx * dx + dz * dz)
  local err = wrap(math.deg(math.atan(dx, dz)) - yaw)
  local want = kmh
  if math.abs(err) > 50 then want = math.min(want, 10) end
  local speed = vehicle.signedSpeed
  local throttle = clamp((want - speed) / 4, 0, 1)
  local brake = speed > want + 3 and clamp((speed - want) / 6, 0, 1) or 0
  input.drive{throttle = throttle, brake = brake, steer = clamp(err / 20, -1, 1)}
  return dist
end

-- Brakes to a stand and then lets go (holding the brake at a stand would reverse).
local function stop()
  local speed = vehicle.signedSpeed
  input.drive{throttle = 0, brake = speed > 0.3 and 1 or 0, steer = 0}
end

local function task_id()
  return tc.taskCounter * 1000 + (tc.Counter > 0 and 1 or 0)
end

local function finished()
  return gp.isComleted or (tc.taskCounter >= #tc.task and tc:isCompleted())
end

-- Lanes over the working rectangle (destination plane: position = centre, scale = size).
local function lanes(goal, width)
  local c, s = goal.position, goal.localScale
  local along_z = s.z >= s.x
  local across, along = along_z and s.x or s.z, along_z and s.z or s.x
  local step = width * 0.85
  local n = math.max(1, math.floor(across / step + 0.999))
  local points = {}
  -- every other lane first, so each turn spans two lane widths
  local order = {}
  for i = 0, n - 1, 2 do order[#order + 1] = i end
  for i = (n - 1) - ((n - 1) % 2 == 0 and 1 or 0), 0, -2 do order[#order + 1] = i end
  local flip = false
  for _, i in ipairs(order) do
    local off = -across / 2 + step * (i + 0.5)
    local a, b = -along / 2 - 5, along / 2 + 5
    if flip then a, b = b, a end
    flip = not flip
    for _, t in ipairs({a, b}) do
      if along_z then points[#points + 1] = {c.x + off, c.z + t} else points[#points + 1] = {c.x + t, c.z + off} end
    end
  end
  return points
end

local function tool_width()
  local cols = tc.currentTool.colliders
  if cols and #cols > 0 then return cols[1].size.x end
  return 4
end

local function run_level(mode, n)
  local g = game()
  g.modeType = mode
  g.currentLevelNumber = n
  log.clear()
  load_scene("gameplay")
  frames(2)
  tc = find("ToolsController")
  gp = find("GamePlayHandler")
  vehicle = find("VehicleController")
  local button = find("EngineStartButton")
  button:PointerDown()
  seconds(3.1)
  button:PointerUp()
  local start = time.game
  local clock0 = os.clock()
  local frames0 = time.frame
  local current, plan, k, beyond = -1, nil, 1, nil
  local limit = gp.CurrentTime
  while not finished() and time.game - start < limit + 5 do
    local id = tc.taskCounter
    local t = tc.currentTask
    if id ~= current then
      if rawget(_G, "CHECK_TRACE") then
        local heaps = {}
        for _, h in ipairs(find_all("AutoScallingCrop")) do heaps[#heaps + 1] = string.format("%.2f", h.object.localScale.y) end
        print(string.format("  t=%5.1f begins %s (heaps %s)", time.game - start, t.taskType, table.concat(heaps, " ")))
      end
      current, plan, k, beyond = id, nil, 1, nil
      local dest, helper = t.taskDestination, t.taskHelper
      local kind = t.taskType
      if task_kind(kind).field then
        plan = lanes(dest, tool_width())
        plan.speed, plan.loop = math.max((kind == "Harvesting") and 15 * pace or 20 * pace, 10.5), true
      elseif kind == "Graining" and n == 7 then
        plan = {speed = 0}
      else
        plan = {}
        if helper then plan[#plan + 1] = {helper.position.x, helper.position.z} end
        local p = dest.position
        plan[#plan + 1] = {p.x, p.z}
        plan.speed = 22 * pace
        -- the trolley trails the tractor: keep going through the stop until it takes effect
        if kind == "Trolly_to_Harvester" or kind == "Trolly_to_WareHouse" or kind == "Graining" then
          local from = plan[#plan - 1] or {pose()}
          local dx, dz = p.x - from[1], p.z - from[2]
          local d = math.sqrt(dx * dx + dz * dz)
          beyond = {p.x + dx / d * 12, p.z + dz / d * 12}
          plan[#plan + 1] = beyond
          plan.slow = true
        end
      end
    end
    if plan.speed == 0 or k > #plan then
      stop()
      if plan.loop then k = 1 end
    else
      local wp = plan[k]
      local near = k == #plan and not plan.loop
      local kmh = plan.speed
      if plan.slow and k >= #plan - 1 then kmh = 9 end
      local d = steer_to(wp[1], wp[2], kmh)
      if near and d < 12 then steer_to(wp[1], wp[2], math.max(5, d)) end
      if d < 3 then k = k + 1 end
    end
    if rawget(_G, "CHECK_TRACE") and time.frame % 60 == 0 then
      local x, z, yaw = pose()
      local wp = plan[k] or {0, 0}
      if t.taskType == "Trolly_to_WareHouse" or t.taskType == "Graining" then
        for _, h in ipairs(find_all("AutoScallingCrop")) do
          print(string.format("    heap y %.3f reverse %s enabled %s last %.2f", h.object.localScale.y, tostring(h.reverse), tostring(h.enabled), h.lastValue))
        end
      end
      print(string.format("  t=%5.1f %-20s pos (%6.1f, %6.1f) yaw %4.0f speed %4.1f wp %d/%d (%6.1f, %6.1f) life %d/%d",
        time.game - start, t.taskType, x, z, yaw, vehicle.signedSpeed, k, #plan, wp[1], wp[2], tc.Counter,
        tc:GetMaxLife()))
    end
    frames(1)
  end
  stop()
  local used = time.game - start
  local cpu = os.clock() - clock0
  local ok = finished() and not gp.isComleted
  local frames_played = time.frame - frames0
  if ok then
    -- the completion sequence: the panel with its stars, the reward and the next level unlocked
    local coins = g:GetCoins()
    run_until(function() return gp.btnNext.active_in_hierarchy or gp.rateUsPanel.active_in_hierarchy end, 30)
    if gp.rateUsPanel.active_in_hierarchy then  -- after levels 2 and 4: "later"
      gp:HideRateUsPanel()
      run_until(function() return gp.btnNext.active_in_hierarchy end, 30)
    end
    ok = gp.LevelComplete.active_in_hierarchy and gp.start3.active_in_hierarchy and g:GetCoins() > coins
    if not ok then print("    the level-complete sequence did not finish") end
  end
  print(string.format("%-9s %d  %s  %5.1f s of %3d (%2.0f%% left)  task %d/%d %s  headless x%.0f", mode, n,
    ok and "done  " or "FAILED", used, math.floor(limit), 100 * (1 - used / limit), tc.taskCounter, #tc.task,
    tc.currentTask.taskType, frames_played / 60 / math.max(cpu, 1e-6)))
  local warnings = 0
  for _, line in ipairs(log.lines()) do
    if line:find("%[warning%]") or line:find("%[error%]") then
      warnings = warnings + 1
      if warnings <= 5 then print("    " .. line) end
    end
  end
  if warnings > 5 then print(string.format("    ... %d warnings in all", warnings)) end
  return ok
end

local failures = 0
for _, m in ipairs(modes) do
  for _, n in ipairs(levels) do
    if not run_level(m, n) then failures = failures + 1 end
  end
end
check(failures == 0, failures .. " level(s) not completed")
