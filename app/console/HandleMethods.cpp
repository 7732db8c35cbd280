/*
 * Defines what happens when a script reads, assigns, calls, compares or prints a handle. Reads and
 * writes look the key up in the type registry and move the value across with pushValue and
 * toValue. Calling takes two steps: handleIndex returns a closure that remembers only the
 * operation's name, and callOperation then picks the overload from the arguments. A handle is
 * resolved anew on each of these uses except comparison, so a target that has gone is noticed
 * before its memory is touched.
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

// ---- handle metamethods ----

int callOperation(lua_State* L) {
    Impl& c = Impl::of(L);
    // The name is the closure's upvalue, set by handleIndex. The target is not stored with it: it
    // comes from argument 1, which the colon supplies.
    const std::string name = luaString(L, lua_upvalueindex(1));
    HandleData* h = testHandle(L, 1);
    if (!h) throw ScriptError("call " + name + " with a colon: handle:" + name + "(...)");
    const Impl::Target t = c.resolve(*h);
    // The handle is argument 1, so h:move(3, 4) has a stack of 3, a count of 2, and its arguments
    // at 2 and 3.
    const int count = lua_gettop(L) - 1;
    std::vector<Value> args;
    args.reserve(static_cast<std::size_t>(count));
    // No parameter types are known yet, so this first conversion goes by the Lua values alone and
    // serves to choose the overload.
    for (int i = 0; i < count; ++i) args.push_back(c.toValue(L, i + 2, nullptr));
    std::string error;
    const OperationInfo* op = c.registry.chooseOperation(*t.info, name, args, error);
    if (!op) throw ScriptError(error);
    // Convert again now that the parameter types are known, so tables become the right kind.
    for (int i = 0; i < count; ++i) args[static_cast<std::size_t>(i)] = c.toValue(L, i + 2, op->parameters[static_cast<std::size_t>(i)]);
    Value result = op->invoke(t.self, args, c.registry, error);
    // invoke reports failure through error, which must be checked before result is used.
    if (!error.empty()) throw ScriptError(t.info->name + "." + name + ": " + error);
    if (!op->result) return 0;
    c.pushValue(L, result);
    return 1;
}

int objectGet(lua_State* L) {
    Impl& c = Impl::of(L);
    HandleData& h = checkHandle(L, 1, "get");
    // Checked before resolving, because t.object is used below without a null test.
    if (h.kind != HandleKind::Object) throw ScriptError("get: call it on an object, as object:get(type)");
    const ClassInfo& type = c.componentClass(checkString(L, 2, "get"));
    const Impl::Target t = c.resolve(h);
    Component* found = nullptr;
    t.object->visitAll<Component>([&](Component* comp) {
        // The visit does not stop at a match, so the test of found is what keeps the first one.
        if (!found && c.registry.isInstance(*comp, type)) found = comp;
    });
    if (found) c.pushComponent(L, found);
    else lua_pushnil(L);
    return 1;
}

int handleIndex(lua_State* L) {
    Impl& c = Impl::of(L);
    HandleData& h = checkHandle(L, 1, "index");
    if (lua_type(L, 2) != LUA_TSTRING) throw ScriptError("handles are indexed by field names, got a " + typeName(L, 2));
    const std::string key = luaString(L, 2);
    // Resolved before the key is examined, so even fetching a method from a handle whose target is
    // gone raises.
    const Impl::Target t = c.resolve(h);
    // The built-in names come first, then fields, then operations. A registered field called
    // "object" on a component would therefore be hidden, and a field hides an operation of the
    // same name.
    if (h.kind == HandleKind::Component && key == "object") {
        c.pushObject(L, &t.component->object());
        return 1;
    }
    if (h.kind == HandleKind::Object && key == "get") {
        lua_pushcfunction(L, guarded<objectGet>);
        return 1;
    }
    if (const FieldInfo* field = c.registry.findField(*t.info, key)) {
        c.pushValue(L, field->read(t.self, c.registry));
        return 1;
    }
    if (!c.registry.findOperations(*t.info, key).empty()) {
        lua_pushlstring(L, key.data(), key.size());
        // lua_pushcclosure pops the name and keeps it as upvalue 1, where callOperation reads it.
        lua_pushcclosure(L, guarded<callOperation>, 1);
        return 1;
    }
    throw ScriptError(t.info->name + " has no field or operation \"" + key + "\"");
}

int handleNewIndex(lua_State* L) {
    Impl& c = Impl::of(L);
    HandleData& h = checkHandle(L, 1, "assignment");
    if (lua_type(L, 2) != LUA_TSTRING) throw ScriptError("handles are indexed by field names, got a " + typeName(L, 2));
    const std::string key = luaString(L, 2);
    const Impl::Target t = c.resolve(h);
    // Refused here because "object" is served by handleIndex itself, and the field lookup below
    // would not explain that it can be read but not set.
    if (h.kind == HandleKind::Component && key == "object") throw ScriptError("a component's object is read-only");
    const FieldInfo* field = c.registry.findField(*t.info, key);
    if (!field) throw ScriptError(t.info->name + " has no field \"" + key + "\"");
    Value value;
    try {
        // Passing the field's type lets a table become the kind of value the field holds. The
        // catch adds the class and field name to the conversion error.
        value = c.toValue(L, 3, field->type);
    } catch (const ScriptError& e) {
        throw ScriptError("cannot set " + t.info->name + "." + key + ": " + e.what());
    }
    if (std::string error = field->write(t.self, value, c.registry); !error.empty())
        throw ScriptError("cannot set " + t.info->name + "." + key + ": " + error);
    return 0;
}

int handleEq(lua_State* L) {
    // Two handles are equal when kind and id match, though they are separate userdata. Nothing is
    // resolved, so handles to a target that has gone still compare equal; a userdata that is not a
    // handle gives false.
    HandleData* a = testHandle(L, 1);
    HandleData* b = testHandle(L, 2);
    lua_pushboolean(L, a && b && a->kind == b->kind && a->id == b->id);
    return 1;
}

int handleToString(lua_State* L) {
    Impl& c = Impl::of(L);
    HandleData& h = checkHandle(L, 1, "tostring");
    // Taken from the handle before resolving, so the name is still there for the "(gone)" text. A
    // handle without a class is shown as "game".
    const std::string type = h.info ? h.info->name : "game";
    std::string text;
    try {
        const Impl::Target t = c.resolve(h);
        if (t.component) text = t.info->name + " on " + t.component->object().path();
        else if (t.object) text = "SceneObject " + t.object->path();
        else text = t.info->name;
    } catch (const ScriptError&) {
        // A handle whose target is gone prints as such instead of raising, so scripts can log it.
        text = type + " (gone)";
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

}  // namespace

void openHandleMethods(lua_State* L) {
    // The registry keeps the metatable under this name after the pop below. It needs no __gc,
    // since HandleData has nothing to destroy.
    luaL_newmetatable(L, handleMetatable);
    static const luaL_Reg handleMethods[] = {{"__index", guarded<handleIndex>},
                                             {"__newindex", guarded<handleNewIndex>},
                                             {"__eq", handleEq},
                                             {"__tostring", guarded<handleToString>},
                                             {nullptr, nullptr}};
    setFunctions(L, handleMethods);
    lua_pop(L, 1);
}

}  // namespace console

}  // namespace furrow
