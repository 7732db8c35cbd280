/*
 * Converts values between the program's Value and the Lua stack, in both directions. On the way
 * out, pushValue visits the stored alternative and recurses through lists and records. On the way
 * in, toValue converts scalars and handles itself and passes tables to tableToValue, which picks
 * the vector, list or record reader from the wanted type or, without one, from the table's keys;
 * the list and record readers call toValue again for what they hold. One depth counter spans that
 * recursion. Failures leave as ScriptError, gaining the element number or field name at each
 * level.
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

using namespace console;

// ------------------------------------------------------------------------------------ values

namespace {
const char* const xyzw[] = {"x", "y", "z", "w"};
const char* const rgba[] = {"r", "g", "b", "a"};
}  // namespace

void Impl::pushValue(lua_State* L, const Value& v) const {
    struct Pusher {
        const Impl& console;
        lua_State* L;

        // Reads n adjacent floats from p and stores them under the first n keys, so the key order
        // must match the order in memory.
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
        // Color must keep r, g, b and a next to each other in that order, because vec reads four
        // floats starting at c.r.
        void operator()(Color c) const { vec(&c.r, rgba, 4); }
        // A rotation reaches scripts as Euler angles in degrees (glm returns radians), the same
        // three-number form vectorFromTable accepts for a Quat.
        void operator()(glm::quat q) const {
            const glm::vec3 euler = glm::degrees(glm::eulerAngles(q));
            vec(&euler[0], xyzw, 3);
        }
        // An enumeration value that knows its type is shown by name; without a type only the bare
        // number can be given.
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
        // A null list becomes an empty table, not nil. Element i goes to slot i + 1, since Lua
        // lists start at 1.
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
                // Key and value lie at -2 and -1, so the table is at -3; the call pops both and
                // leaves the table on top for the next field.
                lua_rawset(L, -3);
            }
        }
    };
    std::visit(Pusher{*this, L}, v.storage());
}

// The target matters only for tables. Other Lua types are converted as they are, so a string aimed
// at a number field is not refused here.
Value Impl::toValue(lua_State* L, int index, const TypeDesc* target) const {
    // A relative index such as -1 would point at something else as soon as the table readers push,
    // so it is made absolute first.
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL: return {};
        case LUA_TBOOLEAN: return Value(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            // Lua's integer and float subtypes stay apart: 3 becomes an int64 and 3.0 a double.
            if (lua_isinteger(L, index)) return Value(static_cast<std::int64_t>(lua_tointeger(L, index)));
            return Value(static_cast<double>(lua_tonumber(L, index)));
        case LUA_TSTRING: return Value(luaString(L, index));
        case LUA_TTABLE: return tableToValue(L, index, target);
        case LUA_TUSERDATA:
            // A handle carries a kind and an id, and the Ref is rebuilt from the id. Userdata that
            // is not a handle falls through to the general error below, like functions and
            // threads.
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
    // A table may hold itself (t.self = t, or _G): nesting is bounded, and each level needs a few
    // stack slots of its own.
    struct Nesting {
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        // Runs on a thrown ScriptError too, so a failed conversion does not leave the shared depth
        // raised for the next one.
        ~Nesting() { --depth; }
    } nesting(valueDepth);
    if (valueDepth > maxValueDepth)
        throw ScriptError(fmt::format("the value nests more than {} tables deep (does a table hold itself?)",
                                      maxValueDepth));
    if (!lua_checkstack(L, 8)) throw ScriptError("the value nests too deep for the Lua stack");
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
    // Tables with an x were settled just above: {x=1, y=2} gives a Vec2, and adding z=3 a Vec3. So
    // without a target, a table with a field called x or r is read as a vector or colour, not as a
    // record.
    if (hasField(L, t, "r")) return vectorFromTable(L, t, TypeKind::Color);
    // Peeks at one entry. lua_next leaves a key and a value when it finds one, which are popped
    // below; on an empty table it has already removed the nil.
    lua_pushnil(L);
    const bool empty = lua_next(L, t) == 0;
    const bool named = !empty && lua_type(L, -2) == LUA_TSTRING;
    if (!empty) lua_pop(L, 2);
    // Named keys make a record only when the list part is empty. An empty table ends up as an
    // empty list.
    if (named && lua_rawlen(L, t) == 0) return recordFromTable(L, t, nullptr);
    return listFromTable(L, t, nullptr);
}

// {x, y, z[, w]} or {r, g, b[, a]} by name, or a 1-based array of numbers.
Value Impl::vectorFromTable(lua_State* L, int t, TypeKind kind) const {
    const bool colour = kind == TypeKind::Color;
    const char* const* keys = colour ? rgba : xyzw;
    const int n = kind == TypeKind::Vec2 ? 2 : (kind == TypeKind::Vec3 || kind == TypeKind::Quat) ? 3 : 4;
    // The result here is a list value, not a vector: {1, 2, 3} gives three numbers. A table such
    // as {y=1} also lands here and is refused, having named keys only.
    if (!hasField(L, t, keys[0])) return listFromTable(L, t, nullptr);  // the array form
    // Only the final 1 can outlast the loop, as the alpha of a colour: {r=1, g=0.5, b=0} gives a =
    // 1. Other components must be present and be numbers, so {x=1, y=2} fails at "z" when a Vec3
    // is wanted.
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
    // Length 0 means either an empty table, which is a valid empty list, or one with other keys,
    // which is refused rather than read as empty.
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
        // Each level adds its place in front, so a bad x inside the second element's pos field
        // reads: element 2: pos: expected a number at "x".
        try {
            out.push_back(toValue(L, -1, element));
        } catch (const ScriptError& e) {
            throw ScriptError("element " + std::to_string(i) + ": " + e.what());
        }
        lua_pop(L, 1);
    }
    return Value(std::move(out));
}

// With a class, each key must name one of its fields; with null, any string key is taken. Fields
// keep the order lua_next gives, which Lua does not define.
Value Impl::recordFromTable(lua_State* L, int t, const ClassInfo* type) const {
    RecordValue record;
    record.type = type;
    lua_pushnil(L);
    while (lua_next(L, t) != 0) {
        // Must come before the key is read as a string: converting a number key in place would
        // confuse the next lua_next call.
        if (lua_type(L, -2) != LUA_TSTRING)
            throw ScriptError("a record is a table of field names" + (type ? " of " + type->name : std::string()));
        std::string name = luaString(L, -2);
        // The field's own type is passed down, so a nested table is converted to what that field
        // wants instead of being guessed from its keys.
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


}  // namespace furrow
