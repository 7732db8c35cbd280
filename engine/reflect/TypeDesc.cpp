/*
 * Holds the conversions between Value and C++ storage that need no template: checked writes for
 * numbers, strings, vectors, enumerations, handles and records, and the reads that need a
 * TypeRegistry. The descriptors built by makeDesc call these functions with raw storage and, where
 * members or names must be looked up, the type's std::type_index. A setter returns an empty string
 * on success and a readable reason on failure, and outer levels put their own context in front of
 * it. Records recurse: getRecord and setRecord go through FieldInfo, which leads back to the
 * descriptor or accessors of each field.
 */
#include "engine/reflect/TypeDesc.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <limits>

namespace furrow {

std::string_view kindName(TypeKind kind) {
    switch (kind) {
        case TypeKind::Bool: return "bool";
        case TypeKind::Int: return "int";
        case TypeKind::Float: return "float";
        case TypeKind::String: return "string";
        case TypeKind::Vec2: return "vector2";
        case TypeKind::Vec3: return "vector3";
        case TypeKind::Vec4: return "vector4";
        case TypeKind::Color: return "colour";
        case TypeKind::Quat: return "rotation";
        case TypeKind::Enum: return "enumeration";
        case TypeKind::ObjectRef: return "object reference";
        case TypeKind::ComponentRef: return "component reference";
        case TypeKind::Record: return "record";
        case TypeKind::List: return "list";
        case TypeKind::Any: return "value";
    }
    // Reached only when kind holds a number outside the enumerators, as each named kind returns
    // inside the switch.
    return "value";
}

namespace detail {

std::string setBool(void* s, const Value& v) {
    if (auto b = v.as<bool>()) { *static_cast<bool*>(s) = *b; return {}; }
    return "expected true or false, got " + v.describe();
}

std::string setInt(void* s, const Value& v) {
    double d = 0;
    if (!v.toNumber(d)) return "expected an integer, got " + v.describe();
    // Lets 3.0 through and refuses 3.5. NaN stops here too, because it differs from its own floor,
    // while infinity passes and is caught by the range check below.
    if (v.is<double>() && std::floor(d) != d) return "expected an integer, got " + v.describe();
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return "integer out of range: " + v.describe();
    *static_cast<int*>(s) = static_cast<int>(d);
    return {};
}

std::string setFloat(void* s, const Value& v) {
    double d = 0;
    // Enumeration values are turned away before toNumber is asked, so one never lands in a float
    // field as its number.
    if (v.is<EnumValue>() || !v.toNumber(d)) return "expected a number, got " + v.describe();
    *static_cast<float*>(s) = static_cast<float>(d);
    return {};
}

std::string setString(void* s, const Value& v) {
    if (auto str = v.as<std::string>()) { *static_cast<std::string*>(s) = *str; return {}; }
    return "expected a string, got " + v.describe();
}

std::string setVec(float* out, int n, const Value& v) {
    // List elements are collected here first, so a bad third element leaves out as it was.
    float tmp[4] = {0, 0, 0, 0};
    if (n == 2) { if (auto p = v.as<glm::vec2>()) { out[0] = p->x; out[1] = p->y; return {}; } }
    if (n == 3) { if (auto p = v.as<glm::vec3>()) { out[0] = p->x; out[1] = p->y; out[2] = p->z; return {}; } }
    if (n == 4) {
        if (auto p = v.as<glm::vec4>()) { for (int i = 0; i < 4; ++i) out[i] = (*p)[i]; return {}; }
        if (auto c = v.as<Color>()) { out[0] = c->r; out[1] = c->g; out[2] = c->b; out[3] = c->a; return {}; }
    }
    const ValueList* list = v.list();
    // Colours may leave out alpha, which then stays opaque.
    const bool alphaOptional = n == 4;
    if (!list || !(static_cast<int>(list->size()) == n || (alphaOptional && list->size() == 3)))
        return "expected " + std::to_string(n) + " numbers, got " + v.describe();
    // A three-number list fills only tmp[0] to tmp[2], so {1, 0.5, 0} becomes (1, 0.5, 0, 1).
    // Since n == 4 stands for glm::vec4 as well as Color, both get this default.
    if (alphaOptional) tmp[3] = 1.f;
    for (std::size_t i = 0; i < list->size(); ++i) {
        double d = 0;
        if (!(*list)[i].isNumber() || !(*list)[i].toNumber(d))
            return "expected numbers, got " + v.describe();
        tmp[i] = static_cast<float>(d);
    }
    for (int i = 0; i < n; ++i) out[i] = tmp[i];
    return {};
}

std::string setEnumNumber(std::int64_t& out, const Value& v, std::type_index type, const TypeRegistry& r) {
    const EnumInfo* info = r.findEnum(type);
    if (auto e = v.as<EnumValue>()) {
        // Types are compared by EnumInfo pointer. When the value carries no type, or the target is
        // not registered, there is nothing to compare and the number is taken.
        if (e->type && info && e->type != info) return "expected " + info->name + ", got " + v.describe();
        out = e->value;
        return {};
    }
    if (auto s = v.as<std::string>()) {
        if (info) {
            if (auto n = info->valueOf(*s)) { out = *n; return {}; }
            std::string names;
            for (auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
            return "\"" + *s + "\" is not a " + info->name + " (one of " + names + ")";
        }
        return "unregistered enumeration";
    }
    double d = 0;
    // Only a whole number an int64 holds converts (inf and NaN do not).
    if (v.isNumber() && v.toNumber(d) && std::floor(d) == d && std::abs(d) < 9.2e18) {
        // The bound of 9.2e18 sits just under 2^63 (about 9.223e18), so this cast cannot overflow.
        // The number needs no matching name; EnumInfo::format prints such a value as digits.
        out = static_cast<std::int64_t>(d);
        return {};
    }
    return "expected a name or number of " + (info ? info->name : std::string("an enumeration")) + ", got " + v.describe();
}

Value getEnum(std::int64_t value, std::type_index type, const TypeRegistry& r) {
    return Value(EnumValue{r.findEnum(type), value});
}

std::string setObjectRef(Ref<SceneObject>& out, const Value& v) {
    if (v.isNone()) { out = nullptr; return {}; }
    if (auto o = v.as<Ref<SceneObject>>()) { out = *o; return {}; }
    return "expected an object reference, got " + v.describe();
}

std::string resolveComponent(Handled*& out, const Value& v, std::type_index type, const TypeRegistry& r) {
    // Cleared first, so out is null on each error return, and also on success when the value is
    // none or its target was destroyed.
    out = nullptr;
    if (v.isNone()) return {};
    const ClassInfo* wanted = r.find(type);
    if (auto c = v.as<Ref<Component>>()) {
        Handled* component = HandleTable::instance().lookup(c->id());
        if (!component) return {};  // a handle to something destroyed reads as none
        // A wanted type that is not registered cannot be tested here; the dynamic_cast in the
        // calling descriptor then decides and gives null on a mismatch.
        if (wanted && !r.isInstance(*component, *wanted))
            return "the component is not a " + wanted->name;
        out = component;
        return {};
    }
    if (auto o = v.as<Ref<SceneObject>>()) {
        if (!HandleTable::instance().lookup(o->id())) return {};
        out = r.findComponentOn(o->id(), type);
        if (!out) return "the object has no " + (wanted ? wanted->name : std::string("such")) + " component";
        return {};
    }
    return "expected a component reference, got " + v.describe();
}

Value getRecord(const void* s, std::type_index type, const TypeRegistry& r) {
    const ClassInfo* info = r.find(type);
    assert(info && "record type used in a field but never registered");
    RecordValue out;
    out.type = info;
    // allFields starts at the root class, so inherited fields come before the record's own.
    for (const FieldInfo* f : r.allFields(*info)) out.fields.emplace_back(f->name, f->read(s, r));
    return Value(std::move(out));
}

// Writes straight into s in the order of the input and stops at the first error, with earlier
// fields already changed. That is why the Record descriptor passes a fresh object and not the live
// one. Fields absent from the input are not touched.
std::string setRecord(void* s, const Value& v, std::type_index type, const TypeRegistry& r) {
    const ClassInfo* info = r.find(type);
    assert(info && "record type used in a field but never registered");
    const RecordValue* in = v.record();
    if (!in) return "expected a " + info->name + " record, got " + v.describe();
    for (const auto& [name, value] : in->fields) {
        const FieldInfo* f = r.findField(*info, name);
        if (!f) return info->name + " has no field \"" + name + "\"";
        // Each level adds its prefix, so the message reads as a path: a bad x in the second entry
        // of a list field named path gives "path: element 1: x: expected a number, got ...".
        if (auto err = f->write(s, value, r); !err.empty()) return name + ": " + err;
    }
    return {};
}

}  // namespace detail
}  // namespace furrow
