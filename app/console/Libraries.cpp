/*
 * Fills the tables through which scripts reach preferences, time, the log, simulated input, audio
 * volume and the game's wall clock. Most functions check their arguments and pass them straight to
 * the engine object concerned. Input and audio go instead through the runtime's ScriptHooks, and
 * raise "not available yet" while the hook they need is empty. time and audio are accessor tables,
 * so each read asks the engine for the current value and each write is checked. openLibraries
 * registers everything.
 */
#include "app/console/ConsoleState.h"

#include "app/Runtime.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"

#include <lua.hpp>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <vector>

namespace furrow {

namespace console {

namespace {

// ---- prefs ----

int prefsGetInt(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.get_int");
    // An omitted or nil fallback counts as 0, and the one given must pass checkInt32, as the value
    // for set_int must.
    const int fallback = lua_isnoneornil(L, 2) ? 0 : checkInt32(L, 2, "prefs.get_int");
    lua_pushinteger(L, p.getInt(key, fallback));
    return 1;
}

int prefsGetFloat(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.get_float");
    // Narrowed to float, the type preferences keep, so the fallback is rounded just as a stored
    // value is.
    const float fallback = lua_isnoneornil(L, 2) ? 0.f : static_cast<float>(checkNumber(L, 2, "prefs.get_float"));
    // 0.1 held as a float widens to about 0.100000001490116; tidy turns it back into 0.1, so a
    // script's comparison with 0.1 holds.
    lua_pushnumber(L, tidy(p.getFloat(key, fallback)));
    return 1;
}

int prefsGetString(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.get_string");
    std::string fallback = lua_isnoneornil(L, 2) ? std::string() : checkString(L, 2, "prefs.get_string");
    const std::string value = p.getString(key, std::move(fallback));
    // Pushed with its length, so a zero byte inside the text does not cut it short.
    lua_pushlstring(L, value.data(), value.size());
    return 1;
}

int prefsHas(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    lua_pushboolean(L, p.has(checkString(L, 1, "prefs.has")));
    return 1;
}

int prefsSetInt(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.set_int");
    // Out-of-order arguments are caught here: the key is checked first, then the value, and
    // nothing is set unless both pass.
    p.setInt(key, checkInt32(L, 2, "prefs.set_int"));
    return 0;
}

int prefsSetFloat(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.set_float");
    // Digits beyond float precision are lost: 0.123456789 is passed on as the float nearest to it,
    // which tidy shows as 0.12345679.
    p.setFloat(key, static_cast<float>(checkNumber(L, 2, "prefs.set_float")));
    return 0;
}

int prefsSetString(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.set_string");
    p.setString(key, checkString(L, 2, "prefs.set_string"));
    return 0;
}

int prefsDelete(lua_State* L) {
    // Like the setters, this does not call save; a script that wants the change saved at a known
    // point calls prefs.save.
    Impl::of(L).runtime.preferences().remove(checkString(L, 1, "prefs.delete"));
    return 0;
}

int prefsDeleteAll(lua_State* L) {
    Impl::of(L).runtime.preferences().removeAll();
    return 0;
}

int prefsSave(lua_State* L) {
    // The outcome is returned as a boolean, not raised, so a script that cares must test it.
    lua_pushboolean(L, Impl::of(L).runtime.preferences().save());
    return 1;
}

// ---- time ----

int timeIndex(lua_State* L) {
    const Time& t = Impl::of(L).world.time();
    // A key that is not a string matches none of the names below and ends in the same error as an
    // unknown one.
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? luaString(L, 2) : std::string();
    // scale and delta are floats and go through tidy; game and real are pushed as they are.
    if (key == "scale") lua_pushnumber(L, tidy(t.scale()));
    else if (key == "game") lua_pushnumber(L, t.gameTime());
    else if (key == "real") lua_pushnumber(L, t.realTime());
    else if (key == "frame") lua_pushinteger(L, static_cast<lua_Integer>(t.frameCount()));
    else if (key == "delta") lua_pushnumber(L, tidy(t.delta()));
    else throw ScriptError("time has no \"" + key + "\" (it has scale, game, real, frame and delta)");
    return 1;
}

int timeNewIndex(lua_State* L) {
    Time& t = Impl::of(L).world.time();
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? luaString(L, 2) : std::string();
    // The accessor table sends every assignment here, so this test is what keeps game, real, frame
    // and delta read-only.
    if (key != "scale") throw ScriptError("time." + key + " is read-only (only time.scale can be set)");
    const double scale = checkNumber(L, 3, "time.scale");
    // The negated form refuses NaN as well as negative numbers; 0 is allowed.
    if (!(scale >= 0)) throw ScriptError("time.scale: expected 0 or more");
    t.setScale(static_cast<float>(scale));
    return 0;
}

// ---- log ----

int logLines(lua_State* L) {
    // A copy of the lines, so the table the script receives is a snapshot: later logging or
    // log.clear does not change it.
    const std::vector<std::string> lines = log::lines();
    lua_createtable(L, static_cast<int>(lines.size()), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lua_pushlstring(L, lines[i].data(), lines[i].size());
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int logClear(lua_State*) {
    log::clear();
    return 0;
}

// ---- input and audio: served by hooks ----

ScriptHooks& hooks(lua_State* L) { return Impl::of(L).runtime.scriptHooks(); }

int inputKeyDown(lua_State* L) {
    // The hook is tested before the argument is read, so a script learns first that the feature is
    // absent, whatever it passed.
    auto& hook = hooks(L).keyDown;
    if (!hook) throw ScriptError("input.key_down is not available yet");
    hook(checkString(L, 1, "input.key_down"));
    return 0;
}

int inputClick(lua_State* L) {
    Impl& c = Impl::of(L);
    auto& hook = hooks(L).click;
    if (!hook) throw ScriptError("input.click is not available yet");
    HandleData& h = checkHandle(L, 1, "input.click");
    // Object and game handles have no component to click, so they are refused before the
    // dereference below.
    if (h.kind != HandleKind::Component) throw ScriptError("input.click: expected a component handle");
    // resolve throws if the component is gone, so the hook is not reached with a dead target.
    hook(*c.resolve(h).component);
    return 0;
}

int inputDrive(lua_State* L) {
    auto& hook = hooks(L).drive;
    if (!hook) throw ScriptError("input.drive is not available yet");
    if (lua_type(L, 1) != LUA_TTABLE) throw ScriptError("input.drive: expected a table {throttle=, brake=, steer=}");
    // Each control is optional: {throttle = 1} leaves brake and steer unset, which the hook can
    // tell apart from 0.
    DriveCommand command;
    // lua_next takes the previous key from the stack and pushes the next pair; nil starts the
    // walk.
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        // The key is read as text only if it already is a string. lua_tolstring would change a
        // number key in place, and lua_next would then lose its way.
        const std::string key = lua_type(L, -2) == LUA_TSTRING ? luaString(L, -2) : std::string();
        std::optional<float>* slot = key == "throttle" ? &command.throttle
                                   : key == "brake"    ? &command.brake
                                   : key == "steer"    ? &command.steer
                                                       : nullptr;
        // An unknown key raises rather than being skipped, so a misspelt "throtle" does not pass
        // unnoticed.
        if (!slot) throw ScriptError("input.drive: unknown key \"" + key + "\" (use throttle, brake and steer)");
        *slot = static_cast<float>(checkNumber(L, -1, ("input.drive: " + key).c_str()));
        // Drops the value but keeps the key, which the next lua_next needs.
        lua_pop(L, 1);
    }
    // Called once, after the whole table has been accepted, so a bad entry means no part of the
    // command is sent.
    hook(command);
    return 0;
}

int audioIndex(lua_State* L) {
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? luaString(L, 2) : std::string();
    if (key != "volume") throw ScriptError("audio has no \"" + key + "\" (it has volume)");
    auto& hook = hooks(L).audioVolume;
    if (!hook) throw ScriptError("audio.volume is not available yet");
    // The hook is asked on every read and nothing is cached here, so the script sees the current
    // volume.
    lua_pushnumber(L, tidy(hook()));
    return 1;
}

int audioNewIndex(lua_State* L) {
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? luaString(L, 2) : std::string();
    if (key != "volume") throw ScriptError("audio has no \"" + key + "\" (it has volume)");
    // Writing uses a different hook from reading, so either may be available without the other.
    auto& hook = hooks(L).setAudioVolume;
    if (!hook) throw ScriptError("audio.volume is not available yet");
    hook(static_cast<float>(checkNumber(L, 3, "audio.volume")));
    return 0;
}

// ---- the wall clock the game reads (daily rewards) ----

int clockNow(lua_State* L) {
    // This is the world's own clock, which clock.advance can shift; os.clock, by contrast,
    // measures processor time.
    const std::string now = Impl::of(L).world.wallClock().nowText();
    lua_pushlstring(L, now.data(), now.size());
    return 1;
}

int clockAdvance(lua_State* L) {
    const double s = checkNumber(L, 1, "clock.advance");
    // Only infinity and NaN are refused here. A negative number is passed on to the clock as it
    // is.
    if (!std::isfinite(s)) throw ScriptError("clock.advance: expected a number of seconds");
    Impl::of(L).world.wallClock().advance(s);
    return 0;
}

}  // namespace

// Runs once for a new Lua state. The luaL_Reg lists must stay real arrays, because luaL_newlib
// takes the table's size from the array type. Each lua_setglobal pops the table just built, so the
// stack ends as it began.
void openLibraries(lua_State* L) {
    static const luaL_Reg clockFunctions[] = {{"now", guarded<clockNow>}, {"advance", guarded<clockAdvance>},
                                              {nullptr, nullptr}};
    luaL_newlib(L, clockFunctions);
    lua_setglobal(L, "clock");

    static const luaL_Reg prefsFunctions[] = {
        {"get_int", guarded<prefsGetInt>},       {"get_float", guarded<prefsGetFloat>},
        {"get_string", guarded<prefsGetString>}, {"has", guarded<prefsHas>},
        {"set_int", guarded<prefsSetInt>},       {"set_float", guarded<prefsSetFloat>},
        {"set_string", guarded<prefsSetString>}, {"delete", guarded<prefsDelete>},
        {"delete_all", guarded<prefsDeleteAll>}, {"save", guarded<prefsSave>},
        {nullptr, nullptr}};
    luaL_newlib(L, prefsFunctions);
    lua_setglobal(L, "prefs");

    static const luaL_Reg logFunctions[] = {{"lines", guarded<logLines>}, {"clear", guarded<logClear>}, {nullptr, nullptr}};
    luaL_newlib(L, logFunctions);
    lua_setglobal(L, "log");

    static const luaL_Reg inputFunctions[] = {{"key_down", guarded<inputKeyDown>},
                                              {"click", guarded<inputClick>},
                                              {"drive", guarded<inputDrive>},
                                              {nullptr, nullptr}};
    luaL_newlib(L, inputFunctions);
    lua_setglobal(L, "input");

    // Plain tables would hold fixed values. Going through functions keeps reads current and lets
    // writes be refused or checked.
    setAccessorTable(L, "time", guarded<timeIndex>, guarded<timeNewIndex>);
    setAccessorTable(L, "audio", guarded<audioIndex>, guarded<audioNewIndex>);
}

}  // namespace console

}  // namespace furrow
