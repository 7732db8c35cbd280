/*
 * Gives scripts their free functions: loading scenes, running frames, finding objects and
 * components, and checking results. A body reads its arguments from the Lua stack, reaches the
 * engine through the ScriptConsoleState kept with the lua_State, and throws on failure, which
 * guarded turns into a Lua error. The functions that wait advance the game through runFrame, so
 * waiting draws on the same instruction limit as computing. openGlobals installs them all in a new
 * Lua state.
 */
#include "app/console/ConsoleState.h"

#include "game/state/TaskKinds.h"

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

// ---- globals ----

int loadScene(lua_State* L) {
    Impl& c = Impl::of(L);
    std::string scene;
    // A scene may be given by number: load_scene(2) asks the loader for "2".
    if (lua_type(L, 1) == LUA_TNUMBER) scene = std::to_string(checkInteger(L, 1, "load_scene"));
    else scene = checkString(L, 1, "load_scene");
    std::string error;
    if (!c.runtime.scenes().loadNow(scene, &error)) throw ScriptError("load_scene(\"" + scene + "\"): " + error);
    c.runFrame();  // every active component has now been created, enabled and had its first frame
    return 0;
}

int frames(lua_State* L) {
    // A count of 0 runs nothing. Each frame is paid for before it runs, so a huge count ends with
    // the budget error instead of running on.
    const std::int64_t n = checkInteger(L, 1, "frames");
    if (n < 0) throw ScriptError("frames: expected a count of 0 or more, got " + std::to_string(n));
    Impl::of(L).runFrames(n);
    return 0;
}

// Frames are whole: seconds(s) runs the fewest frames that cover s. The slack absorbs the
// rounding of float frame times summed in double.
constexpr double clockSlack = 1e-6;

int seconds(lua_State* L) {
    Impl& c = Impl::of(L);
    const double s = checkNumber(L, 1, "seconds");
    // Written as !(s >= 0) so that NaN, for which every comparison is false, is refused too.
    if (!(s >= 0) || !std::isfinite(s)) throw ScriptError("seconds: expected a finite number of seconds, 0 or more");
    // From 10.0, seconds(0.5) aims at 10.499999. With frames of 0.1 the fifth ends near 10.5 and
    // the loop stops, even if rounding left the sum a hair short; without the slack a sixth would
    // run. seconds(0) runs no frame.
    const double end = c.world.time().realTime() + s - clockSlack;
    while (c.world.time().realTime() < end) c.runFrame();
    return 0;
}

int runUntil(lua_State* L) {
    Impl& c = Impl::of(L);
    if (lua_type(L, 1) != LUA_TFUNCTION) throw ScriptError("run_until: expected a function, got a " + typeName(L, 1));
    const double limit = checkNumber(L, 2, "run_until");
    if (!(limit >= 0) || !std::isfinite(limit))
        throw ScriptError("run_until: expected a finite number of seconds, 0 or more");
    // The condition is tested before the first frame, so one that already holds returns without
    // advancing the game.
    const double start = c.world.time().realTime();
    for (;;) {
        lua_pushvalue(L, 1);
        // The condition is the script's own code: engine calls are open to it.
        leaveEngineCall(L);
        // lua_pcall keeps an error in the condition from jumping past this function's C++ frames.
        // It also pops the function, which is why a fresh copy is pushed on each round.
        const int status = lua_pcall(L, 0, 1, 0);
        // The call must count as running again before anything below touches the world or throws,
        // since guarded ends it with leaveEngineCall.
        if (const char* refusal = enterEngineCall(L)) throw ScriptError(refusal);
        // The condition's own error value is on top of the stack, and RaisePending passes it on
        // unchanged, even if it is a table.
        if (status != LUA_OK) throw RaisePending{};
        const bool done = lua_toboolean(L, -1);
        lua_pop(L, 1);
        const double elapsed = c.world.time().realTime() - start;
        if (done) {
            lua_pushnumber(L, elapsed);
            return 1;
        }
        // Tested after the condition, so a condition that comes true on the last frame still
        // succeeds. With a limit of 1 and frames of 0.25 it is tried at 0, 0.25, 0.5, 0.75 and 1
        // before this raises; a limit of 0 tries it once.
        if (elapsed >= limit - clockSlack)
            throw ScriptError(fmt::format("run_until: the condition did not hold within {} seconds", limit));
        c.runFrame();
    }
}

// find(type [, i]) and find_any(type [, i]): the i-th component of the type in scene order.
int findNth(lua_State* L, const char* what, bool inactiveToo) {
    Impl& c = Impl::of(L);
    const ClassInfo& type = c.componentClass(checkString(L, 1, what));
    const std::int64_t i = lua_isnoneornil(L, 2) ? 1 : checkInteger(L, 2, what);
    // Must come before the cast to size_t, which would turn -1 into a huge index.
    if (i < 1) throw ScriptError(std::string(what) + ": the index counts from 1, got " + std::to_string(i));
    c.pushComponent(L, c.nthComponentOf(type, static_cast<std::size_t>(i), inactiveToo));
    return 1;
}

int find(lua_State* L) { return findNth(L, "find", false); }
// Over every object of the loaded scenes, active or not (a closed panel's components).
int findAny(lua_State* L) { return findNth(L, "find_any", true); }

int findAll(lua_State* L) {
    Impl& c = Impl::of(L);
    const ClassInfo& type = c.componentClass(checkString(L, 1, "find_all"));
    // Only components active in the hierarchy, as with find; find_any is the one that sees the
    // others.
    const std::vector<Component*> all = c.componentsOf(type);
    lua_createtable(L, static_cast<int>(all.size()), 0);
    for (std::size_t i = 0; i < all.size(); ++i) {
        c.pushComponent(L, all[i]);
        // Lua lists count from 1, so all[0] goes to slot 1. lua_rawseti pops the handle and leaves
        // the table on top; no match gives an empty table, not nil.
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int objectAt(lua_State* L) {
    Impl& c = Impl::of(L);
    c.pushObject(L, c.world.findByPath(checkString(L, 1, "object")));
    return 1;
}

int game(lua_State* L) {
    Impl::of(L).pushGame(L);
    return 1;
}

int alive(lua_State* L) {
    Impl& c = Impl::of(L);
    // Outside the try, so an argument that is not a handle is still an error rather than false.
    HandleData& h = checkHandle(L, 1, "alive");
    bool live = true;
    try {
        // resolve throws when the target is gone, and that exception is the whole answer; the
        // target itself is not needed.
        c.resolve(h);
    } catch (const ScriptError&) {
        live = false;
    }
    lua_pushboolean(L, live);
    return 1;
}

int check(lua_State* L) {
    // Lua's truth rules apply: only false and nil fail, so check(0) passes.
    if (lua_toboolean(L, 1)) return 0;
    if (lua_isnoneornil(L, 2)) throw ScriptError("check failed");
    if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER)
        throw ScriptError("check failed (the message is a " + typeName(L, 2) + ")");
    // guarded puts the script position of the check call in front of this message.
    throw ScriptError(luaString(L, 2));
}

// task_kind("Plowing") -> {field = true, tag = "plowing", speed = 5}: the row of the task kinds' table.
int taskKindOf(lua_State* L) {
    const std::string name = checkString(L, 1, "task_kind");
    // The name must match exactly, including case; an unknown one falls out of the loop to the
    // error.
    for (const EnumeratorName& e : taskTypeNames) {
        if (name != e.name) continue;
        const TaskKind& kind = taskKind(static_cast<TaskType>(e.value));
        lua_createtable(L, 0, 3);
        lua_pushboolean(L, kind.fieldWork);
        lua_setfield(L, -2, "field");
        lua_pushstring(L, kind.workedTag);
        lua_setfield(L, -2, "tag");
        lua_pushnumber(L, kind.speed);
        lua_setfield(L, -2, "speed");
        return 1;
    }
    throw ScriptError("task_kind: \"" + name + "\" is not a kind of task");
}

int clock(lua_State* L) {
    // Processor time used by the process, not time of day. The cast comes first so the division
    // keeps its fraction: 1500000 ticks at 1000000 a second give 1.5.
    lua_pushnumber(L, static_cast<lua_Number>(std::clock()) / CLOCKS_PER_SEC);
    return 1;
}

}  // namespace

void openGlobals(lua_State* L) {
    // The global os becomes a new table holding clock alone, so os.execute and the like are not
    // found under that name. clock needs no guarded: it neither throws nor touches the engine.
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, clock);
    lua_setfield(L, -2, "clock");
    lua_setglobal(L, "os");

    static const luaL_Reg globals[] = {{"load_scene", guarded<loadScene>}, {"frames", guarded<frames>},
                                       {"seconds", guarded<seconds>},      {"run_until", guarded<runUntil>},
                                       {"find", guarded<find>},            {"find_all", guarded<findAll>},
                                       {"find_any", guarded<findAny>},
                                       {"object", guarded<objectAt>},      {"game", guarded<game>},
                                       {"alive", guarded<alive>},          {"check", guarded<check>},
                                       {"task_kind", guarded<taskKindOf>},
                                       {nullptr, nullptr}};
    // setFunctions fills the table on top of the stack, here the globals themselves; the pop
    // afterwards leaves the stack as it was.
    lua_pushglobaltable(L);
    setFunctions(L, globals);
    lua_pop(L, 1);
}

}  // namespace console

}  // namespace furrow
