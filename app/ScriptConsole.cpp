#include "app/ScriptConsole.h"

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

// Lua reports errors by longjmp, which must not cross live C++ objects. So every C function the
// console gives Lua is wrapped by `guarded`: its body reports failures by throwing ScriptError,
// the wrapper catches it and raises the Lua error only once the body's objects are gone. Bodies
// use only Lua calls that cannot raise (raw table access, lua_pcall, luaL_testudata), apart from
// running out of memory.

namespace furrow {

namespace {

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

template <int (*Body)(lua_State*)>
int guarded(lua_State* L) {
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
    if (pending) return lua_error(L);
    return results;
}

// A float field read back as the shortest decimal that gives the same float, so that a field
// set to 0.1 compares equal to 0.1 in a script.
double tidy(double d) {
    if (!std::isfinite(d)) return d;
    const float f = static_cast<float>(d);
    if (static_cast<double>(f) != d) return d;
    const std::string text = fmt::format("{}", f);
    return std::strtod(text.c_str(), nullptr);
}

std::string luaString(lua_State* L, int index) {
    std::size_t n = 0;
    const char* s = lua_tolstring(L, index, &n);
    return s ? std::string(s, n) : std::string();
}

std::string typeName(lua_State* L, int index) { return luaL_typename(L, index); }

}  // namespace

struct ScriptConsoleState {
    using Impl = ScriptConsoleState;
    explicit ScriptConsoleState(Runtime& r) : runtime(r), registry(r.registry()), world(r.world()) {}
    ~ScriptConsoleState() {
        if (L) lua_close(L);
    }

    Runtime& runtime;
    TypeRegistry& registry;
    World& world;
    lua_State* L = nullptr;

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
    std::vector<Component*> componentsOf(const ClassInfo& type) const;

    // ---- values ----
    void pushValue(lua_State* L, const Value& v) const;
    Value toValue(lua_State* L, int index, const TypeDesc* target) const;
    Value tableToValue(lua_State* L, int t, const TypeDesc* target) const;
    Value vectorFromTable(lua_State* L, int t, TypeKind kind) const;
    Value listFromTable(lua_State* L, int t, const TypeDesc* element) const;
    Value recordFromTable(lua_State* L, int t, const ClassInfo* type) const;

    void runFrames(std::int64_t n) {
        for (std::int64_t i = 0; i < n; ++i) runtime.runFrame();
    }
};

namespace {

using Impl = ScriptConsoleState;

HandleData* testHandle(lua_State* L, int index) {
    return static_cast<HandleData*>(luaL_testudata(L, index, handleMetatable));
}

HandleData& checkHandle(lua_State* L, int index, const char* what) {
    HandleData* h = testHandle(L, index);
    if (!h) throw ScriptError(std::string(what) + ": expected a component, object or game handle, got a " + typeName(L, index));
    return *h;
}

std::string checkString(lua_State* L, int index, const char* what) {
    if (lua_type(L, index) != LUA_TSTRING)
        throw ScriptError(std::string(what) + ": expected a string, got a " + typeName(L, index));
    return luaString(L, index);
}

double checkNumber(lua_State* L, int index, const char* what) {
    if (lua_type(L, index) != LUA_TNUMBER)
        throw ScriptError(std::string(what) + ": expected a number, got a " + typeName(L, index));
    return lua_tonumber(L, index);
}

std::int64_t checkInteger(lua_State* L, int index, const char* what) {
    if (lua_type(L, index) == LUA_TNUMBER) {
        if (lua_isinteger(L, index)) return lua_tointeger(L, index);
        const double d = lua_tonumber(L, index);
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
    lua_pushstring(L, key);
    return lua_rawget(L, t);
}

bool hasField(lua_State* L, int t, const char* key) {
    const bool present = rawField(L, t, key) != LUA_TNIL;
    lua_pop(L, 1);
    return present;
}

}  // namespace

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
    if (!info->castFrom) throw ScriptError(name + " is not a component type");
    return *info;
}

void Impl::pushComponent(lua_State* L, Component* c) const {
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
    auto* h = static_cast<HandleData*>(lua_newuserdatauv(L, sizeof(HandleData), 0));
    *h = HandleData{HandleKind::Game, 0, info};
    luaL_setmetatable(L, handleMetatable);
}

// Components of `type` (or a subclass) on objects active in the hierarchy, in scene order.
std::vector<Component*> Impl::componentsOf(const ClassInfo& type) const {
    std::vector<Component*> out;
    world.visitObjects([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return false;
        for (Component* c : o.getAll<Component>())
            if (registry.isInstance(*c, type)) out.push_back(c);
        return false;
    });
    return out;
}

// ------------------------------------------------------------------------------------ values

namespace {
const char* const xyzw[] = {"x", "y", "z", "w"};
const char* const rgba[] = {"r", "g", "b", "a"};
}  // namespace

void Impl::pushValue(lua_State* L, const Value& v) const {
    struct Pusher {
        const Impl& console;
        lua_State* L;

        void vec(const float* p, const char* const* keys, int n) const {
            lua_createtable(L, 0, n);
            for (int i = 0; i < n; ++i) {
                lua_pushnumber(L, tidy(p[i]));
                lua_setfield(L, -2, keys[i]);
            }
        }
        void operator()(std::monostate) const { lua_pushnil(L); }
        void operator()(bool b) const { lua_pushboolean(L, b); }
        void operator()(std::int64_t i) const { lua_pushinteger(L, static_cast<lua_Integer>(i)); }
        void operator()(double d) const { lua_pushnumber(L, tidy(d)); }
        void operator()(const std::string& s) const { lua_pushlstring(L, s.data(), s.size()); }
        void operator()(glm::vec2 p) const { vec(&p[0], xyzw, 2); }
        void operator()(glm::vec3 p) const { vec(&p[0], xyzw, 3); }
        void operator()(glm::vec4 p) const { vec(&p[0], xyzw, 4); }
        void operator()(Color c) const { vec(&c.r, rgba, 4); }
        void operator()(glm::quat q) const {
            const glm::vec3 euler = glm::degrees(glm::eulerAngles(q));
            vec(&euler[0], xyzw, 3);
        }
        void operator()(EnumValue e) const {
            if (e.type) {
                const std::string name = e.type->format(e.value);
                lua_pushlstring(L, name.data(), name.size());
            } else {
                lua_pushinteger(L, static_cast<lua_Integer>(e.value));
            }
        }
        void operator()(const Ref<SceneObject>& r) const { console.pushObject(L, r.get()); }
        void operator()(const Ref<Component>& r) const { console.pushComponent(L, r.get()); }
        void operator()(const std::shared_ptr<ValueList>& list) const {
            const int n = list ? static_cast<int>(list->size()) : 0;
            lua_createtable(L, n, 0);
            for (int i = 0; i < n; ++i) {
                console.pushValue(L, (*list)[static_cast<std::size_t>(i)]);
                lua_rawseti(L, -2, i + 1);
            }
        }
        void operator()(const std::shared_ptr<RecordValue>& record) const {
            lua_createtable(L, 0, record ? static_cast<int>(record->fields.size()) : 0);
            if (!record) return;
            for (const auto& [name, value] : record->fields) {
                lua_pushlstring(L, name.data(), name.size());
                console.pushValue(L, value);
                lua_rawset(L, -3);
            }
        }
    };
    std::visit(Pusher{*this, L}, v.storage());
}

Value Impl::toValue(lua_State* L, int index, const TypeDesc* target) const {
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) return Value(static_cast<std::int64_t>(lua_tointeger(L, index)));
            return Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: return Value(luaString(L, index));
        case LUA_TTABLE: return tableToValue(L, index, target);
        case LUA_TUSERDATA:
            if (HandleData* h = testHandle(L, index)) {
                if (h->kind == HandleKind::Component) return Value(Ref<Component>::fromId(h->id));
                if (h->kind == HandleKind::Object) return Value(Ref<SceneObject>::fromId(h->id));
                throw ScriptError("the game state cannot be stored or passed as a value");
            }
            break;
        default: break;
    }
    throw ScriptError("a " + typeName(L, index) + " cannot be stored or passed as a value");
}

Value Impl::tableToValue(lua_State* L, int t, const TypeDesc* target) const {
    if (target) {
        switch (target->kind) {
            case TypeKind::Vec2:
            case TypeKind::Vec3:
            case TypeKind::Vec4:
            case TypeKind::Color:
            case TypeKind::Quat: return vectorFromTable(L, t, target->kind);
            case TypeKind::List: return listFromTable(L, t, target->element);
            case TypeKind::Record: return recordFromTable(L, t, registry.find(target->type));
            default: break;  // not a table type: convert as it comes and let the field refuse it
        }
    }
    // No type to aim at (an operation argument before the overload is chosen): guess from the keys.
    if (hasField(L, t, "x"))
        return vectorFromTable(L, t, hasField(L, t, "w") ? TypeKind::Vec4 : hasField(L, t, "z") ? TypeKind::Vec3 : TypeKind::Vec2);
    if (hasField(L, t, "r")) return vectorFromTable(L, t, TypeKind::Color);
    lua_pushnil(L);
    const bool empty = lua_next(L, t) == 0;
    const bool named = !empty && lua_type(L, -2) == LUA_TSTRING;
    if (!empty) lua_pop(L, 2);
    if (named && lua_rawlen(L, t) == 0) return recordFromTable(L, t, nullptr);
    return listFromTable(L, t, nullptr);
}

// {x, y, z[, w]} or {r, g, b[, a]} by name, or a 1-based array of numbers.
Value Impl::vectorFromTable(lua_State* L, int t, TypeKind kind) const {
    const bool colour = kind == TypeKind::Color;
    const char* const* keys = colour ? rgba : xyzw;
    const int n = kind == TypeKind::Vec2 ? 2 : (kind == TypeKind::Vec3 || kind == TypeKind::Quat) ? 3 : 4;
    if (!hasField(L, t, keys[0])) return listFromTable(L, t, nullptr);  // the array form
    float v[4] = {0, 0, 0, 1};
    for (int i = 0; i < n; ++i) {
        const int type = rawField(L, t, keys[i]);
        if (type == LUA_TNIL && colour && i == 3) {  // alpha may be left out
            lua_pop(L, 1);
            continue;
        }
        if (type != LUA_TNUMBER)
            throw ScriptError(std::string("expected a number at \"") + keys[i] + "\", got a " + typeName(L, -1));
        v[i] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    switch (kind) {
        case TypeKind::Vec2: return Value(glm::vec2(v[0], v[1]));
        case TypeKind::Vec3:
        case TypeKind::Quat: return Value(glm::vec3(v[0], v[1], v[2]));  // rotations are written as Euler degrees
        case TypeKind::Color: return Value(Color{v[0], v[1], v[2], v[3]});
        default: return Value(glm::vec4(v[0], v[1], v[2], v[3]));
    }
}

Value Impl::listFromTable(lua_State* L, int t, const TypeDesc* element) const {
    const auto n = static_cast<lua_Integer>(lua_rawlen(L, t));
    if (n == 0) {
        lua_pushnil(L);
        const bool empty = lua_next(L, t) == 0;
        if (!empty) lua_pop(L, 2);
        if (!empty) throw ScriptError("expected a list (a table indexed from 1)");
    }
    ValueList out;
    out.reserve(static_cast<std::size_t>(n));
    for (lua_Integer i = 1; i <= n; ++i) {
        lua_rawgeti(L, t, i);
        try {
            out.push_back(toValue(L, -1, element));
        } catch (const ScriptError& e) {
            throw ScriptError("element " + std::to_string(i) + ": " + e.what());
        }
        lua_pop(L, 1);
    }
    return Value(std::move(out));
}

Value Impl::recordFromTable(lua_State* L, int t, const ClassInfo* type) const {
    RecordValue record;
    record.type = type;
    lua_pushnil(L);
    while (lua_next(L, t) != 0) {
        if (lua_type(L, -2) != LUA_TSTRING)
            throw ScriptError("a record is a table of field names" + (type ? " of " + type->name : std::string()));
        std::string name = luaString(L, -2);
        const FieldInfo* field = type ? registry.findField(*type, name) : nullptr;
        if (type && !field) throw ScriptError(type->name + " has no field \"" + name + "\"");
        try {
            record.fields.emplace_back(name, toValue(L, -1, field ? field->type : nullptr));
        } catch (const ScriptError& e) {
            throw ScriptError(name + ": " + e.what());
        }
        lua_pop(L, 1);
    }
    return Value(std::move(record));
}

// ------------------------------------------------------------------------------------ functions

namespace {

// ---- handle metamethods ----

int callOperation(lua_State* L) {
    Impl& c = Impl::of(L);
    const std::string name = luaString(L, lua_upvalueindex(1));
    HandleData* h = testHandle(L, 1);
    if (!h) throw ScriptError("call " + name + " with a colon: handle:" + name + "(...)");
    const Impl::Target t = c.resolve(*h);
    const int count = lua_gettop(L) - 1;
    std::vector<Value> args;
    args.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) args.push_back(c.toValue(L, i + 2, nullptr));
    std::string error;
    const OperationInfo* op = c.registry.chooseOperation(*t.info, name, args, error);
    if (!op) throw ScriptError(error);
    // Convert again now that the parameter types are known, so tables become the right kind.
    for (int i = 0; i < count; ++i) args[static_cast<std::size_t>(i)] = c.toValue(L, i + 2, op->parameters[static_cast<std::size_t>(i)]);
    Value result = op->invoke(t.self, args, c.registry, error);
    if (!error.empty()) throw ScriptError(t.info->name + "." + name + ": " + error);
    if (!op->result) return 0;
    c.pushValue(L, result);
    return 1;
}

int objectGet(lua_State* L) {
    Impl& c = Impl::of(L);
    HandleData& h = checkHandle(L, 1, "get");
    if (h.kind != HandleKind::Object) throw ScriptError("get: call it on an object, as object:get(type)");
    const ClassInfo& type = c.componentClass(checkString(L, 2, "get"));
    const Impl::Target t = c.resolve(h);
    for (Component* comp : t.object->getAll<Component>()) {
        if (c.registry.isInstance(*comp, type)) {
            c.pushComponent(L, comp);
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

int handleIndex(lua_State* L) {
    Impl& c = Impl::of(L);
    HandleData& h = checkHandle(L, 1, "index");
    if (lua_type(L, 2) != LUA_TSTRING) throw ScriptError("handles are indexed by field names, got a " + typeName(L, 2));
    const std::string key = luaString(L, 2);
    const Impl::Target t = c.resolve(h);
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
    if (h.kind == HandleKind::Component && key == "object") throw ScriptError("a component's object is read-only");
    const FieldInfo* field = c.registry.findField(*t.info, key);
    if (!field) throw ScriptError(t.info->name + " has no field \"" + key + "\"");
    Value value;
    try {
        value = c.toValue(L, 3, field->type);
    } catch (const ScriptError& e) {
        throw ScriptError("cannot set " + t.info->name + "." + key + ": " + e.what());
    }
    if (std::string error = field->write(t.self, value, c.registry); !error.empty())
        throw ScriptError("cannot set " + t.info->name + "." + key + ": " + error);
    return 0;
}

int handleEq(lua_State* L) {
    HandleData* a = testHandle(L, 1);
    HandleData* b = testHandle(L, 2);
    lua_pushboolean(L, a && b && a->kind == b->kind && a->id == b->id);
    return 1;
}

int handleToString(lua_State* L) {
    Impl& c = Impl::of(L);
    HandleData& h = checkHandle(L, 1, "tostring");
    const std::string type = h.info ? h.info->name : "game";
    std::string text;
    try {
        const Impl::Target t = c.resolve(h);
        if (t.component) text = t.info->name + " on " + t.component->object().path();
        else if (t.object) text = "SceneObject " + t.object->path();
        else text = t.info->name;
    } catch (const ScriptError&) {
        text = type + " (gone)";
    }
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// ---- globals ----

int loadScene(lua_State* L) {
    Impl& c = Impl::of(L);
    std::string scene;
    if (lua_type(L, 1) == LUA_TNUMBER) scene = std::to_string(checkInteger(L, 1, "load_scene"));
    else scene = checkString(L, 1, "load_scene");
    std::string error;
    if (!c.runtime.scenes().loadNow(scene, &error)) throw ScriptError("load_scene(\"" + scene + "\"): " + error);
    c.runtime.runFrame();  // every active component has now been created, enabled and had its first frame
    return 0;
}

int frames(lua_State* L) {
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
    if (!(s >= 0)) throw ScriptError("seconds: expected 0 or more seconds");
    const double end = c.world.time().realTime() + s - clockSlack;
    while (c.world.time().realTime() < end) c.runtime.runFrame();
    return 0;
}

int runUntil(lua_State* L) {
    Impl& c = Impl::of(L);
    if (lua_type(L, 1) != LUA_TFUNCTION) throw ScriptError("run_until: expected a function, got a " + typeName(L, 1));
    const double limit = checkNumber(L, 2, "run_until");
    if (!(limit >= 0)) throw ScriptError("run_until: expected 0 or more seconds");
    const double start = c.world.time().realTime();
    for (;;) {
        lua_pushvalue(L, 1);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) throw RaisePending{};
        const bool done = lua_toboolean(L, -1);
        lua_pop(L, 1);
        const double elapsed = c.world.time().realTime() - start;
        if (done) {
            lua_pushnumber(L, elapsed);
            return 1;
        }
        if (elapsed >= limit - clockSlack)
            throw ScriptError(fmt::format("run_until: the condition did not hold within {} seconds", limit));
        c.runtime.runFrame();
    }
}

int find(lua_State* L) {
    Impl& c = Impl::of(L);
    const ClassInfo& type = c.componentClass(checkString(L, 1, "find"));
    const std::int64_t i = lua_isnoneornil(L, 2) ? 1 : checkInteger(L, 2, "find");
    if (i < 1) throw ScriptError("find: the index counts from 1, got " + std::to_string(i));
    const std::vector<Component*> all = c.componentsOf(type);
    c.pushComponent(L, static_cast<std::size_t>(i) <= all.size() ? all[static_cast<std::size_t>(i - 1)] : nullptr);
    return 1;
}

int findAll(lua_State* L) {
    Impl& c = Impl::of(L);
    const ClassInfo& type = c.componentClass(checkString(L, 1, "find_all"));
    const std::vector<Component*> all = c.componentsOf(type);
    lua_createtable(L, static_cast<int>(all.size()), 0);
    for (std::size_t i = 0; i < all.size(); ++i) {
        c.pushComponent(L, all[i]);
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
    HandleData& h = checkHandle(L, 1, "alive");
    bool live = true;
    try {
        c.resolve(h);
    } catch (const ScriptError&) {
        live = false;
    }
    lua_pushboolean(L, live);
    return 1;
}

int check(lua_State* L) {
    if (lua_toboolean(L, 1)) return 0;
    if (lua_isnoneornil(L, 2)) throw ScriptError("check failed");
    if (lua_type(L, 2) != LUA_TSTRING && lua_type(L, 2) != LUA_TNUMBER)
        throw ScriptError("check failed (the message is a " + typeName(L, 2) + ")");
    throw ScriptError(luaString(L, 2));
}

int clock(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(std::clock()) / CLOCKS_PER_SEC);
    return 1;
}

// ---- prefs ----

int prefsGetInt(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.get_int");
    const int fallback = lua_isnoneornil(L, 2) ? 0 : checkInt32(L, 2, "prefs.get_int");
    lua_pushinteger(L, p.getInt(key, fallback));
    return 1;
}

int prefsGetFloat(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.get_float");
    const float fallback = lua_isnoneornil(L, 2) ? 0.f : static_cast<float>(checkNumber(L, 2, "prefs.get_float"));
    lua_pushnumber(L, tidy(p.getFloat(key, fallback)));
    return 1;
}

int prefsGetString(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.get_string");
    std::string fallback = lua_isnoneornil(L, 2) ? std::string() : checkString(L, 2, "prefs.get_string");
    const std::string value = p.getString(key, std::move(fallback));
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
    p.setInt(key, checkInt32(L, 2, "prefs.set_int"));
    return 0;
}

int prefsSetFloat(lua_State* L) {
    Preferences& p = Impl::of(L).runtime.preferences();
    const std::string key = checkString(L, 1, "prefs.set_float");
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
    Impl::of(L).runtime.preferences().remove(checkString(L, 1, "prefs.delete"));
    return 0;
}

int prefsDeleteAll(lua_State* L) {
    Impl::of(L).runtime.preferences().removeAll();
    return 0;
}

int prefsSave(lua_State* L) {
    lua_pushboolean(L, Impl::of(L).runtime.preferences().save());
    return 1;
}

// ---- time ----

int timeIndex(lua_State* L) {
    const Time& t = Impl::of(L).world.time();
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? luaString(L, 2) : std::string();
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
    if (key != "scale") throw ScriptError("time." + key + " is read-only (only time.scale can be set)");
    const double scale = checkNumber(L, 3, "time.scale");
    if (!(scale >= 0)) throw ScriptError("time.scale: expected 0 or more");
    t.setScale(static_cast<float>(scale));
    return 0;
}

// ---- log ----

int logLines(lua_State* L) {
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
    if (h.kind != HandleKind::Component) throw ScriptError("input.click: expected a component handle");
    hook(*c.resolve(h).component);
    return 0;
}

int inputDrive(lua_State* L) {
    auto& hook = hooks(L).drive;
    if (!hook) throw ScriptError("input.drive is not available yet");
    if (lua_type(L, 1) != LUA_TTABLE) throw ScriptError("input.drive: expected a table {throttle=, brake=, steer=}");
    DriveCommand command;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        const std::string key = lua_type(L, -2) == LUA_TSTRING ? luaString(L, -2) : std::string();
        std::optional<float>* slot = key == "throttle" ? &command.throttle
                                   : key == "brake"    ? &command.brake
                                   : key == "steer"    ? &command.steer
                                                       : nullptr;
        if (!slot) throw ScriptError("input.drive: unknown key \"" + key + "\" (use throttle, brake and steer)");
        *slot = static_cast<float>(checkNumber(L, -1, ("input.drive: " + key).c_str()));
        lua_pop(L, 1);
    }
    hook(command);
    return 0;
}

int audioIndex(lua_State* L) {
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? luaString(L, 2) : std::string();
    if (key != "volume") throw ScriptError("audio has no \"" + key + "\" (it has volume)");
    auto& hook = hooks(L).audioVolume;
    if (!hook) throw ScriptError("audio.volume is not available yet");
    lua_pushnumber(L, tidy(hook()));
    return 1;
}

int audioNewIndex(lua_State* L) {
    const std::string key = lua_type(L, 2) == LUA_TSTRING ? luaString(L, 2) : std::string();
    if (key != "volume") throw ScriptError("audio has no \"" + key + "\" (it has volume)");
    auto& hook = hooks(L).setAudioVolume;
    if (!hook) throw ScriptError("audio.volume is not available yet");
    hook(static_cast<float>(checkNumber(L, 3, "audio.volume")));
    return 0;
}

// A message handler: the message (which Lua starts with FILE:LINE:) and a traceback.
int messageHandler(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (!message) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) message = lua_tostring(L, -1);
        else message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

void setFunctions(lua_State* L, const luaL_Reg* functions) { luaL_setfuncs(L, functions, 0); }

// A table whose reads and writes go through `index` and `newIndex`.
void setAccessorTable(lua_State* L, const char* name, lua_CFunction index, lua_CFunction newIndex) {
    lua_newtable(L);
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, newIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_setglobal(L, name);
}

}  // namespace

void Impl::open() {
    L = luaL_newstate();
    if (!L) throw std::runtime_error("cannot create the Lua state (out of memory)");
    *static_cast<Impl**>(lua_getextraspace(L)) = this;

    // Only libraries without access to files, processes or the environment.
    static const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},       {LUA_TABLIBNAME, luaopen_table},
                                         {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
                                         {LUA_UTF8LIBNAME, luaopen_utf8}};
    for (const luaL_Reg& lib : libraries) {
        luaL_requiref(L, lib.name, lib.func, 1);
        lua_pop(L, 1);
    }
    for (const char* unsafe : {"dofile", "loadfile"}) {
        lua_pushnil(L);
        lua_setglobal(L, unsafe);
    }
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, clock);
    lua_setfield(L, -2, "clock");
    lua_setglobal(L, "os");

    luaL_newmetatable(L, handleMetatable);
    static const luaL_Reg handleMethods[] = {{"__index", guarded<handleIndex>},
                                             {"__newindex", guarded<handleNewIndex>},
                                             {"__eq", handleEq},
                                             {"__tostring", guarded<handleToString>},
                                             {nullptr, nullptr}};
    setFunctions(L, handleMethods);
    lua_pop(L, 1);

    static const luaL_Reg globals[] = {{"load_scene", guarded<loadScene>}, {"frames", guarded<frames>},
                                       {"seconds", guarded<seconds>},      {"run_until", guarded<runUntil>},
                                       {"find", guarded<find>},            {"find_all", guarded<findAll>},
                                       {"object", guarded<objectAt>},      {"game", guarded<game>},
                                       {"alive", guarded<alive>},          {"check", guarded<check>},
                                       {nullptr, nullptr}};
    lua_pushglobaltable(L);
    setFunctions(L, globals);
    lua_pop(L, 1);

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

    setAccessorTable(L, "time", guarded<timeIndex>, guarded<timeNewIndex>);
    setAccessorTable(L, "audio", guarded<audioIndex>, guarded<audioNewIndex>);
}

bool Impl::run(int loadStatus, std::string* error) {
    if (loadStatus == LUA_OK) {
        lua_pushcfunction(L, messageHandler);
        lua_insert(L, -2);
        const int handler = lua_gettop(L) - 1;
        loadStatus = lua_pcall(L, 0, 0, handler);
        lua_remove(L, handler);
        if (loadStatus == LUA_OK) return true;
    }
    // The message: a load error (syntax, missing file) or the handler's message and traceback.
    if (error) {
        const char* text = lua_tostring(L, -1);
        *error = text ? text : "the script failed with an error that is not text";
    }
    lua_pop(L, 1);
    return false;
}

ScriptConsole::ScriptConsole(Runtime& runtime) : impl_(std::make_unique<ScriptConsoleState>(runtime)) { impl_->open(); }

ScriptConsole::~ScriptConsole() = default;

bool ScriptConsole::runFile(const std::filesystem::path& file, std::string* error) {
    // Scripts find the files beside them (scenes of their own) through script_dir.
    std::error_code ec;
    const std::string dir = std::filesystem::absolute(file, ec).parent_path().string();
    lua_pushlstring(impl_->L, dir.data(), dir.size());
    lua_setglobal(impl_->L, "script_dir");
    return impl_->run(luaL_loadfilex(impl_->L, file.c_str(), "t"), error);
}

bool ScriptConsole::runString(std::string_view code, std::string_view chunkName, std::string* error) {
    const std::string name = "=" + std::string(chunkName);
    return impl_->run(luaL_loadbufferx(impl_->L, code.data(), code.size(), name.c_str(), "t"), error);
}

}  // namespace furrow
