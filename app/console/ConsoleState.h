#pragma once
// The script console's state and the helpers its library shares. The library lies beside this file:
//   ConsoleState.cpp   argument checks, and handles to objects, components and the game
//   ValueBridge.cpp    field values to Lua and back
//   HandleMethods.cpp  what a handle does when a script reads, writes or calls through it
//   Globals.cpp        load_scene, frames, find and the other global functions
//   Libraries.cpp      the prefs, time, log, input and audio tables
//
// Lua reports errors by longjmp, which must not cross live C++ objects. So every C function the
// console gives Lua is wrapped by `guarded`: its body reports failures by throwing ScriptError,
// the wrapper catches it and raises the Lua error only once the body's objects are gone. Bodies
// use only Lua calls that cannot raise (raw table access, lua_pcall, luaL_testudata), apart from
// running out of memory.
#include "app/Runtime.h"
#include "app/ScriptConsole.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <lua.hpp>

#include <cassert>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace furrow {

namespace console {

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The error value to raise is already on top of the Lua stack (an error from a Lua callback).
struct RaisePending {};

constexpr const char* handleMetatable = "furrow.handle";

enum class HandleKind : int { Object, Component, Game };

// Lua frees userdata without running destructors, so this stays trivial. Handles are weak: they
// keep the target's handle id and look it up on every use.
struct HandleData {
    HandleKind kind;
    HandleId id;
    const ClassInfo* info;  // the registered class when the handle was made (for messages)
};
static_assert(std::is_trivially_destructible_v<HandleData>);

// Engine calls do not nest: one made from a __gc finalizer (which runs whenever Lua collects
// garbage, perhaps in the middle of another call walking the scene) or from inside another is
// refused. Gives the reason, or nullptr and counts the call as running.
const char* enterEngineCall(lua_State* L);
void leaveEngineCall(lua_State* L);

// Counts the script's instructions (every `hookStep`); raises once the limit is passed.
constexpr int hookStep = 1000;
void countHook(lua_State* L, lua_Debug* ar);

template <int (*Body)(lua_State*)>
int guarded(lua_State* L) {
    if (const char* refusal = enterEngineCall(L)) {
        luaL_where(L, 1);
        lua_pushstring(L, refusal);
        lua_concat(L, 2);
        return lua_error(L);
    }
    int results = 0;
    bool pending = false;
    try {
        results = Body(L);
    } catch (const RaisePending&) {
        pending = true;
    } catch (const std::exception& e) {
        luaL_where(L, 1);
        lua_pushstring(L, e.what());
        lua_concat(L, 2);
        pending = true;
    } catch (...) {
        luaL_where(L, 1);
        lua_pushstring(L, "an unknown C++ exception");
        lua_concat(L, 2);
        pending = true;
    }
    leaveEngineCall(L);
    if (pending) return lua_error(L);
    return results;
}

// A float field read back as the shortest decimal that gives the same float, so that a field

// A float field read back as the shortest decimal that gives the same float, so that a field
// set to 0.1 compares equal to 0.1 in a script.
double tidy(double d);
std::string luaString(lua_State* L, int index);
std::string typeName(lua_State* L, int index);

}  // namespace console

using console::HandleData;

struct ScriptConsoleState {
    using Impl = ScriptConsoleState;
    ScriptConsoleState(Runtime& r, ScriptLimits l) : runtime(r), registry(r.registry()), world(r.world()), limits(l) {}
    ~ScriptConsoleState() {
        if (L) lua_close(L);
    }

    Runtime& runtime;
    TypeRegistry& registry;
    World& world;
    lua_State* L = nullptr;

    // ---- limits ----
    ScriptLimits limits;
    std::uint64_t instructionsUsed = 0;
    bool overBudget = false;
    std::size_t memoryUsed = 0;
    int engineCalls = 0;  // 1 while an engine call runs (0 again inside run_until's condition)
    std::string warning;  // a Lua warning being put together
    // Counts `n` instructions; false past the limit, after which every Lua instruction raises,
    // so a script cannot catch the error and go on.
    bool spend(std::uint64_t n);
    std::string budgetMessage() const;

    static Impl& of(lua_State* L) { return **static_cast<Impl**>(lua_getextraspace(L)); }

    void open();
    bool run(int loadStatus, std::string* error);

    // ---- handles ----
    struct Target {
        void* self = nullptr;
        const ClassInfo* info = nullptr;
        Component* component = nullptr;
        SceneObject* object = nullptr;
    };
    Target resolve(const HandleData& h) const;
    const ClassInfo& objectClass() const {
        const ClassInfo* info = registry.find(typeid(SceneObject));
        assert(info && "SceneObject is registered by registerCoreTypes");
        return *info;
    }
    const ClassInfo& componentClass(const std::string& name) const;
    void pushComponent(lua_State* L, Component* c) const;
    void pushObject(lua_State* L, SceneObject* o) const;
    void pushGame(lua_State* L) const;
    // In scene order; objects inactive in the hierarchy only with `inactiveToo`.
    std::vector<Component*> componentsOf(const ClassInfo& type, bool inactiveToo = false) const;
    // The n-th of those (from 1), or nullptr; the walk stops there and builds no list.
    Component* nthComponentOf(const ClassInfo& type, std::size_t n, bool inactiveToo = false) const;

    // ---- values ----
    static constexpr int maxValueDepth = 32;
    mutable int valueDepth = 0;
    void pushValue(lua_State* L, const Value& v) const;
    Value toValue(lua_State* L, int index, const TypeDesc* target) const;
    Value tableToValue(lua_State* L, int t, const TypeDesc* target) const;
    Value vectorFromTable(lua_State* L, int t, TypeKind kind) const;
    Value listFromTable(lua_State* L, int t, const TypeDesc* element) const;
    Value recordFromTable(lua_State* L, int t, const ClassInfo* type) const;

    // Every frame a script runs counts against its instruction limit.
    void runFrame() {
        if (!spend(ScriptLimits::frameCost)) throw console::ScriptError(budgetMessage());
        runtime.runFrame();
    }
    void runFrames(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) runFrame();
    }
};

namespace console {

using Impl = ScriptConsoleState;

HandleData* testHandle(lua_State* L, int index);
HandleData& checkHandle(lua_State* L, int index, const char* what);
std::string checkString(lua_State* L, int index, const char* what);
double checkNumber(lua_State* L, int index, const char* what);
std::int64_t checkInteger(lua_State* L, int index, const char* what);
int checkInt32(lua_State* L, int index, const char* what);
// Raw lookup of t[key]; leaves the value on the stack and returns its type.
int rawField(lua_State* L, int t, const char* key);
bool hasField(lua_State* L, int t, const char* key);

void setFunctions(lua_State* L, const luaL_Reg* functions);
// A table whose reads and writes go through `index` and `newIndex`.
void setAccessorTable(lua_State* L, const char* name, lua_CFunction index, lua_CFunction newIndex);

// Each part of the library adds its functions to a fresh Lua state.
void openHandleMethods(lua_State* L);
void openGlobals(lua_State* L);
void openLibraries(lua_State* L);

}  // namespace console
}  // namespace furrow
