-- The script console end to end against a scene of its own: queries, fields, operations,
-- handles to destroyed objects, time, run_until, a refused load, prefs and the log.
load_scene(script_dir .. "/console_scene.json")

-- The first scene's ad manager is kept across loads: its component is found after the scene's own.
local kept = object("AdsManager") and 1 or 0
local all = find_all("Component")
check(#all == 3 + kept, "components on active objects only, got " .. #all)
local farm = object("Farm")
check(all[1].object == farm and farm.tag == "Player", "scene order starts at Farm")
check(find("Component", 2).object.name == "Barn" and find("Component", 3).object.name == "Field", "depth first")
check(find("Component", 4 + kept) == nil, "no fourth one")

local barn = object("Farm/Barn")
check(barn:get("Component").enabled == false, "the barn's component starts disabled")
barn:get("Component").enabled = true
check(barn:get("Component").enabled, "enabled through its property")
local p = barn.position
check(math.abs(p.x - 1) < 1e-4 and math.abs(p.z - 5) < 1e-4, "world position: " .. p.x .. ", " .. p.z)
check(math.abs(barn.rotation.y - 30) < 1e-3, "rotation in Euler degrees")
barn.position = {x = 0, y = 1, z = 0}
check(math.abs(barn.position.y - 1) < 1e-4, "position writes")

local shed = object("Farm/Shed")
check(shed ~= nil and not shed.active and not shed.active_in_hierarchy, "inactive objects are found by path")
shed.active = true
check(shed.active_in_hierarchy and #find_all("Component") == 4 + kept, "activated")
farm.active = false
check(not shed.active_in_hierarchy and #find_all("Component") == 1 + kept, "deactivating a parent hides its subtree")
check(find_any("Component", 2).object.name == "Shed" and find("Component", 2 + kept) == nil,
      "find_any reaches what the inactive farm holds, in scene order")
check(find_any("Component", 5 + kept) == nil, "find_any: no fifth one")
farm:setActive(true)

local field = object("Field")
local fieldComponent = field:get("Component")
field:destroy()  -- outside a frame: at once
check(object("Field") == nil and not alive(field) and not alive(fieldComponent), "destroyed")
local ok, message = pcall(function() return field.name end)
check(not ok and message:find("the object is gone"), "a gone handle: " .. tostring(message))

time.scale = 2
local g0, r0 = time.game, time.real
seconds(1)
check(math.abs(time.game - g0 - 2) < 1e-3 and math.abs(time.real - r0 - 1) < 1e-3, "time scale")
time.scale = 1

local start = time.frame
run_until(function() return time.frame >= start + 5 end, 1)
check(time.frame == start + 5, "run_until")
ok, message = pcall(run_until, function() return false end, 0.1)
check(not ok and message:find("did not hold within 0.1 seconds"), tostring(message))

ok, message = pcall(load_scene, "no_such_scene")
check(not ok and message:find("no_such_scene"), "a refused load says why: " .. tostring(message))
check(object("Farm") ~= nil, "the running scene stays after a refused load")

check(prefs.get_int("console.runs") == 0, "a fresh data directory")
prefs.set_int("console.runs", 1)
prefs.set_string("console.farmer", "Ada")
check(prefs.save(), "prefs save")

-- The wall clock the game reads: stored dates are "YYYY-MM-DD HH:MM:SS".
local function at(text)  -- seconds since 1970 (days from the civil date)
    local y, m, d, h, mi, se = text:match("^(%d%d%d%d)-(%d%d)-(%d%d) (%d%d):(%d%d):(%d%d)$")
    check(y ~= nil, "clock.now format: " .. text)
    y, m = tonumber(y), tonumber(m)
    if m <= 2 then y = y - 1 end
    local era = y // 400
    local yoe = y - era * 400
    local doy = (153 * (m + (m > 2 and -3 or 9)) + 2) // 5 + tonumber(d) - 1
    local days = era * 146097 + yoe * 365 + yoe // 4 - yoe // 100 + doy - 719468
    return ((days * 24 + tonumber(h)) * 60 + tonumber(mi)) * 60 + tonumber(se)
end
local before = at(clock.now())
clock.advance(2 * 86400 + 30)
local moved = at(clock.now()) - before
check(moved >= 2 * 86400 + 30 and moved <= 2 * 86400 + 31, "advanced two days and 30 s: " .. moved)
clock.advance(-86400)
check(at(clock.now()) - before <= 86400 + 31, "and back one day")
ok, message = pcall(clock.advance, "soon")
check(not ok, "clock.advance wants seconds")

log.clear()
check(#log.lines() == 0, "log cleared")

print("console scenario: " .. time.frame .. " frames")
