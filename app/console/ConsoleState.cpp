/*
 * The ground on which Lua scripts meet the engine: argument checks, handles to engine objects,
 * searches for components and the instruction budget. A handle carries an id rather than an object
 * pointer, and resolve() looks the target up again, so a script holding on to a vanished object
 * gets an error. Engine calls are bracketed by enterEngineCall() and leaveEngineCall(), which
 * share the engineCalls counter. Failed checks throw ScriptError, while the budget hook raises a
 * Lua error.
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
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <vector>

namespace furrow {

namespace console {

// Removes the noise of a float widened to double: 0.1f arrives as 0.10000000149011612, its
// shortest text is "0.1", and reading that back gives 0.1. A double that no float matches exactly
// is returned as it is.
double tidy(double d) {
    if (!std::isfinite(d)) return d;
    const float f = static_cast<float>(d);
    if (static_cast<double>(f) != d) return d;
    const std::string text = fmt::format("{}", f);
    return std::strtod(text.c_str(), nullptr);
}

// The explicit length preserves embedded zero bytes. lua_tolstring turns a number into a string in
// its stack slot, so do not use this on a key during lua_next. Values that are neither give an
// empty string.
std::string luaString(lua_State* L, int index) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return s ? std::string(s, n) : std::string();
}

std::string typeName(lua_State* L, int index) { return luaL_typename(L, index); }

namespace {

// A finalizer runs as a "__gc" metamethod at whatever moment Lua collects garbage.
bool inFinalizer(lua_State* L) {
    lua_Debug ar;
    // Looks through the whole call stack, because the finalizer may have called other functions on
    // the way here.
    for (int level = 0; lua_getstack(L, level, &ar) != 0; ++level) {
        if (lua_getinfo(L, "n", &ar) == 0) continue;
        if (ar.namewhat && std::strcmp(ar.namewhat, "metamethod") == 0 && ar.name && std::strcmp(ar.name, "__gc") == 0)
            return true;
    }
    return false;
}

}  // namespace

// Returns null when the call may go ahead, otherwise the message to report. The counter rises only
// in the first case, so leaveEngineCall() belongs only after a null.
const char* enterEngineCall(lua_State* L) {
    Impl& c = Impl::of(L);
    if (c.engineCalls > 0)
        return "an engine call cannot be made while another one is running (a __gc finalizer ran in the middle "
               "of it); keep engine calls out of finalizers";
    if (inFinalizer(L))
        return "engine calls cannot be made from a __gc finalizer: it runs whenever Lua collects garbage, "
               "perhaps in the middle of another engine call";
    ++c.engineCalls;
    return nullptr;
}

void countHook(lua_State* L, lua_Debug*) {
    Impl& c = Impl::of(L);
    if (c.spend(hookStep)) return;
    {
        // The inner block destroys the string before lua_error, which may leave by longjmp and
        // skip destructors. Lua has its own copy of the text by then.
        const std::string message = c.budgetMessage();
        lua_pushlstring(L, message.data(), message.size());
    }
    lua_error(L);
}

void leaveEngineCall(lua_State* L) {
    Impl& c = Impl::of(L);
    if (c.engineCalls > 0) --c.engineCalls;
}

HandleData* testHandle(lua_State* L, int index) {
    return static_cast<HandleData*>(luaL_testudata(L, index, handleMetatable));
}

HandleData& checkHandle(lua_State* L, int index, const char* what) {
    HandleData* h = testHandle(L, index);
    if (!h) throw ScriptError(std::string(what) + ": expected a component, object or game handle, got a " + typeName(L, index));
    return *h;
}

std::string checkString(lua_State* L, int index, const char* what) {
    // Tests the exact type because lua_isstring would accept numbers too.
    if (lua_type(L, index) != LUA_TSTRING)
        throw ScriptError(std::string(what) + ": expected a string, got a " + typeName(L, index));
    return luaString(L, index);
}

double checkNumber(lua_State* L, int index, const char* what) {
    // Text such as "12" is refused, although Lua itself would convert it.
    if (lua_type(L, index) != LUA_TNUMBER)
        throw ScriptError(std::string(what) + ": expected a number, got a " + typeName(L, index));
    return lua_tonumber(L, index);
}

std::int64_t checkInteger(lua_State* L, int index, const char* what) {
    if (lua_type(L, index) == LUA_TNUMBER) {
        if (lua_isinteger(L, index)) return lua_tointeger(L, index);
        const double d = lua_tonumber(L, index);
        // Accepts a float with a whole value, so 3.0 gives 3 and 3.5 is an error. The bound stays
        // below 2^53, up to which a double holds every integer exactly; it also turns away
        // infinities.
        if (std::floor(d) == d && std::abs(d) < 9.0e15) return static_cast<std::int64_t>(d);
    }
    throw ScriptError(std::string(what) + ": expected an integer, got " +
                      (lua_type(L, index) == LUA_TNUMBER ? luaString(L, index) : "a " + typeName(L, index)));
}

int checkInt32(lua_State* L, int index, const char* what) {
    const std::int64_t v = checkInteger(L, index, what);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw ScriptError(std::string(what) + ": " + std::to_string(v) + " does not fit in a 32-bit integer");
    return static_cast<int>(v);
}

// Raw lookup of t[key]; leaves the value on the stack and returns its type.
int rawField(lua_State* L, int t, const char* key) {
    // The key is pushed before the table is read, so a negative t would then point at another
    // slot; pass an absolute index.
    lua_pushstring(L, key);
    return lua_rawget(L, t);
}

bool hasField(lua_State* L, int t, const char* key) {
    // A field holding false counts as present; only nil is absent. The pop restores the stack.
    const bool present = rawField(L, t, key) != LUA_TNIL;
    lua_pop(L, 1);
    return present;
}

void setFunctions(lua_State* L, const luaL_Reg* functions) { luaL_setfuncs(L, functions, 0); }

// A table whose reads and writes go through `index` and `newIndex`.
void setAccessorTable(lua_State* L, const char* name, lua_CFunction index, lua_CFunction newIndex) {
    // This table has to stay empty: Lua consults __index and __newindex only for keys that are
    // absent, so a value stored here directly would bypass both functions.
    lua_newtable(L);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, newIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_setglobal(L, name);
}

}  // namespace console

using namespace console;

// ------------------------------------------------------------------------------------ handles

Impl::Target Impl::resolve(const HandleData& h) const {
    auto gone = [&] {
        return ScriptError("the object is gone (a " + (h.info ? h.info->name : std::string("game")) + " handle)");
    };
    Target t;
    switch (h.kind) {
        case HandleKind::Component: {
            Handled* target = HandleTable::instance().lookup(h.id);
            auto* c = static_cast<Component*>(target);
            // The table may still know a component that is already destroyed, hence the second
            // test.
            if (!c || c->isDestroyed()) throw gone();
            t.component = c;
            t.self = c;
            t.info = registry.classOf(*c);
            break;
        }
        case HandleKind::Object: {
            auto* o = static_cast<SceneObject*>(HandleTable::instance().lookup(h.id));
            if (!o) throw gone();
            t.object = o;
            t.self = o;
            t.info = &objectClass();
            break;
        }
        case HandleKind::Game: {
            const auto& accessor = runtime.scriptHooks().gameState;
            // The accessor may be unset, or may have no game to give; both end in the same error.
            auto [self, info] = accessor ? accessor() : std::pair<void*, const ClassInfo*>{nullptr, nullptr};
            if (!self || !info) throw gone();
            t.self = self;
            t.info = info;
            break;
        }
    }
    assert(t.info);
    return t;
}

const ClassInfo& Impl::componentClass(const std::string& name) const {
    const ClassInfo* info = registry.find(name);
    if (!info) throw ScriptError("no registered type is named \"" + name + "\"");
    // Here castFrom is what tells component types from the other registered ones.
    if (!info->castFrom) throw ScriptError(name + " is not a component type");
    return *info;
}

void Impl::pushComponent(lua_State* L, Component* c) const {
    // A missing or destroyed component becomes nil, so exactly one value is pushed either way.
    if (!c || c->isDestroyed()) {
        lua_pushnil(L);
        return;
    }
    auto* h = static_cast<HandleData*>(lua_newuserdatauv(L, sizeof(HandleData), 0));
    *h = HandleData{HandleKind::Component, c->handleId(), registry.classOf(*c)};
    luaL_setmetatable(L, handleMetatable);
}

void Impl::pushObject(lua_State* L, SceneObject* o) const {
    if (!o) {
        lua_pushnil(L);
        return;
    }
    auto* h = static_cast<HandleData*>(lua_newuserdatauv(L, sizeof(HandleData), 0));
    *h = HandleData{HandleKind::Object, o->handleId(), &objectClass()};
    luaL_setmetatable(L, handleMetatable);
}

void Impl::pushGame(lua_State* L) const {
    const auto& accessor = runtime.scriptHooks().gameState;
    auto [self, info] = accessor ? accessor() : std::pair<void*, const ClassInfo*>{nullptr, nullptr};
    if (!self || !info) {
        lua_pushnil(L);
        return;
    }
    // The id is 0 because resolve() finds the game through the accessor and not through the handle
    // table.
    auto* h = static_cast<HandleData*>(lua_newuserdatauv(L, sizeof(HandleData), 0));
    *h = HandleData{HandleKind::Game, 0, info};
    luaL_setmetatable(L, handleMetatable);
}

// Components of `type` (or a subclass) on objects active in the hierarchy, in scene order.
std::vector<Component*> Impl::componentsOf(const ClassInfo& type, bool inactiveToo) const {
    std::vector<Component*> out;
    world.visitObjects([&](SceneObject& o) {
        // Returning false lets the visit go on; nthComponentOf() returns true to end it early.
        if (!inactiveToo && !o.activeInHierarchy()) return false;
        o.visitAll<Component>([&](Component* c) {
            if (registry.isInstance(*c, type)) out.push_back(c);
        });
        return false;
    });
    return out;
}

Component* Impl::nthComponentOf(const ClassInfo& type, std::size_t n, bool inactiveToo) const {
    Component* found = nullptr;
    world.visitObjects([&](SceneObject& o) {
        if (!inactiveToo && !o.activeInHierarchy()) return false;
        o.visitAll<Component>([&](Component* c) {
            // n counts from 1: with n = 2 the first match lowers it to 1 and the second to 0,
            // which is the one kept. Testing found first stops the count after that.
            if (!found && registry.isInstance(*c, type) && --n == 0) found = c;
        });
        return found != nullptr;
    });
    return found;
}


bool ScriptConsoleState::spend(std::uint64_t n) {
    instructionsUsed += n;
    if (overBudget) return false;
    // A limit of 0 means no limit. With a limit of 1000, the 1000th instruction still passes and
    // the 1001st does not.
    if (limits.instructions == 0 || instructionsUsed <= limits.instructions) return true;
    overBudget = true;
    // From now on the hook fires after each instruction, so a script that catches the error with
    // pcall is stopped again at once.
    lua_sethook(L, console::countHook, LUA_MASKCOUNT, 1);
    return false;
}

std::string ScriptConsoleState::budgetMessage() const {
    return fmt::format("the script ran past its limit of {} instructions (each frame counts {}); it may never "
                       "end: look for a loop without an exit, or raise the limit with --script-limit",
                       limits.instructions, ScriptLimits::frameCost);
}

}  // namespace furrow
