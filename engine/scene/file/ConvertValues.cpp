/*
 * Converts the JSON value of a field into a PlanValue, steered by the field's TypeDesc. convert()
 * picks a branch by kind, and lists and records call it again for their parts, so nesting in the
 * JSON becomes nesting on the call stack. Plain data ends up as constants, while references end up
 * as indices for w.unit, so the objects and components they name have to be in the unit first. A
 * failure reports an error with its path and returns false, which ends the enclosing list or
 * record at its first bad part. Event calls get one more check once their fields are converted.
 */
#include "engine/scene/file/Compiler.h"

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <cassert>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace furrow {

namespace scenefile {

// The wording completes "wrong type: expected ...". An enum or record type the registry doesn't
// know still gets a general phrase, so building an error message never depends on registration.
std::string Compiler::expected(const TypeDesc& t, const TypeRegistry& r) {
    switch (t.kind) {
        case TypeKind::Bool: return "true or false";
        case TypeKind::Int: return "an integer";
        case TypeKind::Float: return "a number";
        case TypeKind::String: return "a string in quotes";
        case TypeKind::Vec2: return "[x, y]";
        case TypeKind::Vec3: return "[x, y, z]";
        case TypeKind::Vec4: return "[x, y, z, w]";
        case TypeKind::Color: return "a colour [r, g, b], [r, g, b, a] or \"#rrggbb\"";
        case TypeKind::Quat: return "Euler degrees [x, y, z]";
        case TypeKind::Enum: {
            const EnumInfo* info = r.findEnum(t.type);
            return info ? "a " + info->name + " name or number" : "an enumeration name";
        }
        case TypeKind::ObjectRef: return "an object reference {\"ref\": \"id\"} or null";
        case TypeKind::ComponentRef: return "a component reference {\"ref\": \"id\"} or null";
        case TypeKind::Record: {
            const ClassInfo* info = r.find(t.type);
            return "a " + (info ? info->name : std::string("record")) + " {\"field\": value, ...}";
        }
        case TypeKind::List: return "a list [...]";
        case TypeKind::Any: return "a constant";
    }
    // Reached only by a kind with no case above; the switch has no default, so a compiler can warn
    // when a new TypeKind is left out.
    return "a value";
}

// The result is false every time, which lets converters report and fail in one statement: return
// wrongType(...).
bool Compiler::wrongType(Work& w, const Json& j, const TypeDesc& t, const Path& where) {
    error(w.src, where, "wrong type: expected " + expected(t, registry_) + ", got " + describeJson(j));
    return false;
}

// Kind stays at its default, Constant, so only the value has to be filled in.
PlanValue Compiler::constant(Value v) {
    PlanValue out;
    out.constant = std::move(v);
    return out;
}

// Takes '#' and six or eight hex digits in either case. "#ff8000" gives 255, 128 and 0, so the
// channels are 1, about 0.502 and 0, with alpha left at 1. On failure out is untouched.
bool Compiler::parseHexColor(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // i steps over digit pairs: the pair starts at i + 1, past the '#', and belongs to channel i /
    // 2. Seven characters give i = 0, 2, 4; nine add i = 6, which overwrites the default alpha.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int byte = 0;
        for (char c : s.substr(i + 1, 2)) {
            // The cast matters because isdigit is undefined for a negative char, which a non-ASCII
            // byte can be where char is signed.
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0) return false;
            byte = byte * 16 + digit;
        }
        channels[i / 2] = static_cast<float>(byte) / 255.f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// JSON → plan value, by the field's type.
bool Compiler::convertInt(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
    double d = 0;
    // Unsigned numbers are compared as 64-bit integers before any conversion, so a huge value is
    // refused exactly rather than after rounding to a double.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) {
            error(w.src, where, "integer out of range: " + j.dump());
            return false;
        }
        d = static_cast<double>(j.get<std::uint64_t>());
    } else if (j.is_number()) {
        d = j.get<double>();
        // The value decides, not the spelling: 3.0 and 2e3 pass as 3 and 2000, while 3.5 is a
        // wrong type rather than a range error.
        if (std::floor(d) != d) return wrongType(w, j, t, where);
        // A double holds both int limits exactly, so this comparison has no rounding at the edges.
        if (d < INT_MIN || d > INT_MAX) {
            error(w.src, where, "integer out of range: " + j.dump());
            return false;
        }
    } else {
        return wrongType(w, j, t, where);
    }
    // The range checked is that of int, but the constant is stored as a 64-bit integer, the same
    // form convertAny uses.
    out = constant(Value(static_cast<std::int64_t>(d)));
    return true;
}

// Strings go through parseHexColor and arrays of three or four through readFloats. A string with
// bad digits gets its own message, since its type was right and only its content wrong.
bool Compiler::convertColor(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
    Color c;
    if (j.is_string()) {
        if (!parseHexColor(j.get<std::string>(), c)) {
            error(w.src, where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\" with hex digits, got " + j.dump());
            return false;
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Only j.size() entries are read, so a three-element array keeps the alpha of 1 set here.
        float v[4] = {1, 1, 1, 1};
        if (!readFloats(w.src, where, j, v, j.size(), "[r, g, b] or [r, g, b, a]")) return false;
        c = Color{v[0], v[1], v[2], v[3]};
    } else {
        return wrongType(w, j, t, where);
    }
    out = constant(Value(c));
    return true;
}

// A name is looked up in the registered values and a number is taken as it stands; both end as an
// EnumValue that carries its EnumInfo.
bool Compiler::convertEnum(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
    const EnumInfo* info = registry_.findEnum(t.type);
    if (!info) {
        error(w.src, where, "the enumeration type of this field is not registered");
        return false;
    }
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        // A null result means the name is unknown; the list of names is built only then, for the
        // suggestion and the message.
        const std::int64_t* v = info->valueOf(name);
        if (!v) {
            std::vector<std::string> names;
            for (const auto& [n, value] : info->values) names.push_back(n);
            std::string all;
            for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
            error(w.src, where, "\"" + name + "\" is not a " + info->name + didYouMean(name, names) +
                                    "; one of " + all);
            return false;
        }
        out = constant(Value(EnumValue{info, *v}));
        return true;
    }
    // An integer is not compared with the listed values, so one that has no name is kept too. 2.0
    // is a float to the JSON library and falls through to the type error.
    if (j.is_number_integer()) {
        out = constant(Value(EnumValue{info, j.get<std::int64_t>()}));
        return true;
    }
    return wrongType(w, j, t, where);
}

// The TypeDesc goes unused, as a reference to an object has no narrower type to check. Null
// becomes an empty constant rather than an Object with index -1, so code that handles Kind::Object
// can count on an index that readRef supplied.
bool Compiler::convertObjectRef(Work& w, const Json& j, const TypeDesc&, const Path& where, PlanValue& out) {
    if (j.is_null()) {
        out = constant(Value());
        return true;
    }
    int object = 0;
    if (!readRef(w, j, where, object, {}, "an object reference {\"ref\": \"id\"} or null")) return false;
    out.kind = PlanValue::Kind::Object;
    out.index = object;
    return true;
}

// Elements are converted into a local vector, and out is written only after the last one succeeds.
bool Compiler::convertList(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
    if (!j.is_array()) return wrongType(w, j, t, where);
    std::vector<PlanValue> items(j.size());
    bool constantList = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!convert(w, j[i], *t.element, where[i], items[i])) return false;
        constantList = constantList && items[i].isConstant();
    }
    // A list made only of constants folds into one constant, which shift() can then skip whole.
    // [1, 2] becomes a single ValueList, and so does []; [{"ref": "a"}, null] keeps Kind::List
    // with two items, since one of them holds an index that may have to move.
    if (constantList) {
        ValueList list;
        list.reserve(items.size());
        for (PlanValue& item : items) list.push_back(std::move(item.constant));
        out = constant(Value(std::move(list)));
    } else {
        out.kind = PlanValue::Kind::List;
        out.items() = std::move(items);
    }
    return true;
}

// Every path either sets out and returns true or has reported an error and returns false, so
// callers add no message of their own.
bool Compiler::convert(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
    switch (t.kind) {
        case TypeKind::Bool:
            if (!j.is_boolean()) return wrongType(w, j, t, where);
            out = constant(Value(j.get<bool>()));
            return true;
        case TypeKind::Int: return convertInt(w, j, t, where, out);
        case TypeKind::Float:
            // Integers are welcome here: 3 is stored as the double 3.0.
            if (!j.is_number()) return wrongType(w, j, t, where);
            out = constant(Value(j.get<double>()));
            return true;
        case TypeKind::String:
            if (!j.is_string()) return wrongType(w, j, t, where);
            out = constant(Value(j.get<std::string>()));
            return true;
        case TypeKind::Vec2: {
            glm::vec2 v;
            // readFloats writes through a pointer to the first component, relying on glm keeping
            // x, y and onward next to each other in memory. The count passed must match the
            // vector's size.
            if (!readFloats(w.src, where, j, &v.x, 2, "[x, y]")) return false;
            out = constant(Value(v));
            return true;
        }
        case TypeKind::Vec3: {
            glm::vec3 v;
            if (!readFloats(w.src, where, j, &v.x, 3, "[x, y, z]")) return false;
            out = constant(Value(v));
            return true;
        }
        case TypeKind::Vec4: {
            glm::vec4 v;
            if (!readFloats(w.src, where, j, &v.x, 4, "[x, y, z, w]")) return false;
            out = constant(Value(v));
            return true;
        }
        case TypeKind::Color: return convertColor(w, j, t, where, out);
        case TypeKind::Quat: {
            glm::quat q;
            if (!readRotation(w.src, where, j, q)) return false;
            out = constant(Value(q));
            return true;
        }
        case TypeKind::Enum: return convertEnum(w, j, t, where, out);
        case TypeKind::ObjectRef: return convertObjectRef(w, j, t, where, out);
        case TypeKind::ComponentRef: return convertComponentRef(w, j, t, where, out);
        case TypeKind::Record: return convertRecord(w, j, t, where, out);
        case TypeKind::List: return convertList(w, j, t, where, out);
        case TypeKind::Any: return convertAny(w, j, where, out);
    }
    return wrongType(w, j, t, where);
}

// The field's declared type sets the limit, and an optional "component" key may narrow it to a
// derived type. The result is the index of a component found on the referenced object.
bool Compiler::convertComponentRef(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
    if (j.is_null()) {
        out = constant(Value());
        return true;
    }
    const ClassInfo* fieldType = registry_.find(t.type);
    if (!fieldType) {
        error(w.src, where, "the component type of this reference is not registered");
        return false;
    }
    const std::string shape = "a component reference {\"ref\": \"id\"} or {\"ref\": \"id\", \"component\": \"" +
                              fieldType->name + "\"}";
    int object = 0;
    if (!readRef(w, j, where, object, "component", shape)) return false;
    // Without a "component" key the search is for the field's own type.
    const ClassInfo* wanted = fieldType;
    if (auto c = j.find("component"); c != j.end()) {
        std::string name;
        if (!readString(w.src, where / "component", *c, name)) return false;
        wanted = componentType(w.src, where / "component", name);
        if (!wanted) return false;
        // Checked before the lookup, so naming an unrelated type is reported as such even if the
        // object has that component.
        if (!isDerived(wanted, fieldType)) {
            error(w.src, where / "component", "this field holds a " + fieldType->name + ", and " + name + " is not one");
            return false;
        }
    }
    const int component = findComponent(w.unit, object, wanted);
    if (component < 0) {
        // Reading j["ref"] directly relies on readRef having accepted j above; on a const Json a
        // missing key would be undefined behaviour.
        error(w.src, where / "ref", "dangling reference: \"" + j["ref"].get<std::string>() + "\" has no " +
                                        wanted->name + " component (it has " + componentNamesOn(w.unit, object) + ")");
        return false;
    }
    out.kind = PlanValue::Kind::Component;
    out.index = component;
    return true;
}

// Only the fields written in the JSON are recorded, so an omitted one is absent from names instead
// of holding a default.
bool Compiler::convertRecord(Work& w, const Json& j, const TypeDesc& t, const Path& where, PlanValue& out) {
    const ClassInfo* info = registry_.find(t.type);
    if (!info || !info->isRecord) {
        error(w.src, where, "the record type of this field is not registered");
        return false;
    }
    if (!j.is_object()) return wrongType(w, j, t, where);
    // names[i] belongs to items[i]; checkEventCall finds values by that position, so the two must
    // grow together.
    std::vector<std::string> names;
    std::vector<PlanValue> items;
    names.reserve(j.size());
    items.reserve(j.size());
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = findWritableField(w.src, where / it.key(), *info, it.key());
        if (!field) return false;
        PlanValue item;
        if (!convert(w, it.value(), *field->type, where / it.key(), item)) return false;
        names.push_back(it.key());
        items.push_back(std::move(item));
    }
    // This has to follow the loop, because it reads the converted items, and precede makeRecord,
    // which takes both vectors by move.
    if (info == eventCallInfo_ && eventCallInfo_ && !checkEventCall(w, j, where, names, items)) return false;
    out = makeRecord(info, std::move(names), std::move(items));
    return true;
}

// With no declared type to follow, the JSON's own type picks the value's type. Arrays recurse and
// fold as in convertList, and an object is accepted only as a reference.
bool Compiler::convertAny(Work& w, const Json& j, const Path& where, PlanValue& out) {
    switch (j.type()) {
        case Json::value_t::null: out = constant(Value()); return true;
        case Json::value_t::boolean: out = constant(Value(j.get<bool>())); return true;
        case Json::value_t::number_integer: out = constant(Value(j.get<std::int64_t>())); return true;
        // Values up to INT64_MAX become signed, so 5 and -5 are stored as the same type.
        // 9223372036854775808 is one too large and becomes a double.
        case Json::value_t::number_unsigned:
            if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) out = constant(Value(j.get<double>()));
            else out = constant(Value(j.get<std::int64_t>()));
            return true;
        case Json::value_t::number_float: out = constant(Value(j.get<double>())); return true;
        case Json::value_t::string: out = constant(Value(j.get<std::string>())); return true;
        case Json::value_t::array: {
            std::vector<PlanValue> items(j.size());
            bool constantList = true;
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!convertAny(w, j[i], where[i], items[i])) return false;
                constantList = constantList && items[i].isConstant();
            }
            if (constantList) {
                ValueList list;
                for (PlanValue& item : items) list.push_back(std::move(item.constant));
                out = constant(Value(std::move(list)));
            } else {
                out.kind = PlanValue::Kind::List;
                out.items() = std::move(items);
            }
            return true;
        }
        case Json::value_t::object: {
            // Any object without a "ref" key leaves the switch for the error below.
            if (!j.contains("ref")) break;
            int object = 0;
            if (!readRef(w, j, where, object, {}, "an object reference {\"ref\": \"id\"}")) return false;
            out.kind = PlanValue::Kind::Object;
            out.index = object;
            return true;
        }
        default: break;
    }
    error(w.src, where, "expected a constant (a number, a string, true/false, a list or {\"ref\": \"id\"}), got " +
                            describeJson(j));
    return false;
}

// Walks from the class up through its bases, nearest first. Each name is listed once, however many
// overloads or base classes share it, which keeps the error message short.
std::vector<std::string> Compiler::operationNames(const ClassInfo& info) const {
    std::vector<std::string> names;
    for (const ClassInfo* c = &info; c; c = registry_.baseOf(*c))
        for (const OperationInfo& op : c->operations)
            if (std::find(names.begin(), names.end(), op.name) == names.end()) names.push_back(op.name);
    return names;
}

// A scene event's call must name an operation its target can run with these arguments.
bool Compiler::checkEventCall(Work& w, const Json& j, const Path& where, const std::vector<std::string>& names,
                    const std::vector<PlanValue>& items) {
    // Returns null for a field that wasn't written; otherwise the pointer leads into items and
    // lives as long as that vector.
    auto item = [&](std::string_view name) -> const PlanValue* {
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? nullptr : &items[static_cast<std::size_t>(it - names.begin())];
    };
    const PlanValue* target = item("target");
    const PlanValue* operation = item("operation");
    // A null target was converted to a constant, so the kind test refuses it along with a missing
    // one.
    if (!target || target->kind != PlanValue::Kind::Object) {
        error(w.src, where, "an event call needs a \"target\": {\"ref\": \"id\"}");
        return false;
    }
    if (!operation || operation->constant.as<std::string>()->empty()) {
        error(w.src, where, "an event call needs an \"operation\": the name of a bindable operation");
        return false;
    }
    const std::string& opName = *operation->constant.as<std::string>();
    // The call goes to the scene object itself unless "component" names another class; an empty
    // name and "SceneObject" both mean the object.
    const ClassInfo* cls = sceneObjectInfo_;
    std::string componentName;
    if (const PlanValue* c = item("component")) componentName = *c->constant.as<std::string>();
    if (!componentName.empty() && componentName != "SceneObject") {
        cls = componentType(w.src, where / "component", componentName);
        if (!cls) return false;
        if (findComponent(w.unit, target->index, cls) < 0) {
            error(w.src, where / "target", "dangling reference: \"" + j["target"]["ref"].get<std::string>() +
                                               "\" has no " + componentName + " component (it has " +
                                               componentNamesOn(w.unit, target->index) + ")");
            return false;
        }
    }
    if (!cls) return true;  // the object model is not registered: nothing to check against
    // The name is checked before the arguments, so a misspelt operation gets a suggestion and not
    // a complaint about overloads.
    if (registry_.findOperations(*cls, opName).empty()) {
        std::vector<std::string> ops = operationNames(*cls);
        std::string all;
        for (const std::string& n : ops) all += (all.empty() ? "" : ", ") + n;
        error(w.src, where / "operation", cls->name + " has no operation \"" + opName + "\"" + didYouMean(opName, ops) +
                                              (all.empty() ? "" : "; its operations: " + all));
        return false;
    }
    // Choose the overload with stand-ins for references, as the call will at run time.
    std::vector<Value> args;
    if (const PlanValue* a = item("arguments")) {
        // convertList and convertAny fold all-constant lists, so the arguments arrive in one of
        // two forms. For [5, {"ref": "door"}] the second form applies, and args becomes 5 and an
        // empty Ref<SceneObject>. With no arguments written, args stays empty.
        if (a->isConstant()) {
            if (const ValueList* list = a->constant.list()) args = *list;
        } else {
            for (const PlanValue& v : a->items())
                args.push_back(v.isConstant() ? v.constant : Value(Ref<SceneObject>()));
        }
    }
    std::string why;
    // Only success or failure matters here: the overload found is not kept in the plan.
    if (!registry_.chooseOperation(*cls, opName, args, why)) {
        error(w.src, where / "arguments", why);
        return false;
    }
    return true;
}

}  // namespace scenefile

}  // namespace furrow
