/*
 * Answers questions about registered classes and enumerations at run time: finding them by name or
 * C++ type, reading and writing fields, and choosing and invoking operations. Classes link to
 * their base by type_index, and most lookups walk that chain from the derived class upwards
 * through baseOf. classOf connects a live component to its class description, even when its own
 * class is unregistered. call relies on chooseOperation to rank overloads by how well the kinds of
 * the arguments fit. Failures come back as null or as error text.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace furrow {

// If two names share a value, the first in values wins. The pointer refers into this EnumInfo and
// lasts only as long as that entry.
const std::string* EnumInfo::nameOf(std::int64_t value) const {
    for (const auto& [name, v] : values)
        if (v == value) return &name;
    return nullptr;
}

const std::int64_t* EnumInfo::valueOf(std::string_view name) const {
    for (const auto& [n, v] : values)
        if (n == name) return &v;
    return nullptr;
}

// A value without a name is shown as its number, so 7 gives "7".
std::string EnumInfo::format(std::int64_t value) const {
    const std::string* n = nameOf(value);
    return n ? *n : std::to_string(value);
}

Value FieldInfo::read(const void* self, const TypeRegistry& registry) const {
    // The address function takes a mutable pointer because write uses it as well; get receives the
    // result as const void*, so the cast changes nothing on this path.
    if (address) return type->get(address(const_cast<void*>(self)), registry);
    return getter(self, registry);
}

// A field with an address is written in place through its descriptor. Otherwise its setter
// decides, and a field with neither is read-only.
std::string FieldInfo::write(void* self, const Value& value, const TypeRegistry& registry) const {
    if (address) return type->set(address(self), value, registry);
    if (setter) return setter(self, value, registry);
    return "\"" + name + "\" is read-only";
}

ClassInfo& TypeRegistry::add(std::string name, std::type_index type, bool isRecord, std::type_index base) {
    assert(!byName_.count(name) && "a class registered twice under one name");
    auto info = std::make_unique<ClassInfo>(ClassInfo{name, type, isRecord, base, {}, {}, {}, {}});
    // The ClassInfo sits on the heap, so this reference and the raw pointers in the lookup maps
    // stay valid when ownership moves into byType_ below.
    ClassInfo& ref = *info;
    ref.order = registered_++;
    byName_[name] = &ref;
    classesByTypeName_[type.name()] = &ref;
    byType_[type] = std::move(info);
    // A new class may be a closer match for a dynamic type that classOf has already resolved, so
    // earlier answers are dropped.
    dynamicTypeCache_.clear();
    return ref;
}

// Reports each class registered before its base, or before a record that one of its own fields
// holds, and also bases and records that are not registered at all. Inherited fields are reported
// under the class that declares them.
std::vector<std::string> TypeRegistry::orderErrors() const {
    std::vector<std::string> errors;
    for (const ClassInfo* info : classes()) {
        // typeid(void) marks a class without a base, here and in baseOf.
        if (info->base != typeid(void)) {
            const ClassInfo* base = find(info->base);
            if (!base) errors.push_back(info->name + " derives from a class that is not registered");
            else if (base->order > info->order)
                errors.push_back(info->name + " is registered before its base " + base->name);
        }
        for (const FieldInfo& field : info->fields) {
            // Lists are unwrapped down to the innermost element, so a vector of vectors of a
            // record is checked against that record.
            const TypeDesc* held = field.type;
            while (held && held->kind == TypeKind::List) held = held->element;
            if (!held || held->kind != TypeKind::Record) continue;
            const ClassInfo* record = find(held->type);
            if (!record) errors.push_back(info->name + "." + field.name + " holds a record that is not registered");
            else if (record->order > info->order)
                errors.push_back(info->name + " is registered before " + record->name + ", which its field " +
                                 field.name + " holds");
        }
    }
    std::sort(errors.begin(), errors.end());
    return errors;
}

const ClassInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ClassInfo* TypeRegistry::find(std::type_index type) const {
    if (auto known = classesByTypeName_.find(type.name()); known != classesByTypeName_.end()) return known->second;
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

const ClassInfo* TypeRegistry::baseOf(const ClassInfo& info) const {
    return info.base == typeid(void) ? nullptr : find(info.base);
}

// Uses the dynamic type of the component, so a reference to a base still finds the derived class.
// Returns null when no registered class matches.
const ClassInfo* TypeRegistry::classOf(const Handled& component) const {
    const std::type_index dynamic = typeid(component);
    if (const ClassInfo* exact = find(dynamic)) return exact;
    // An unregistered subclass: take the most derived registered class it is an instance of.
    auto cached = dynamicTypeCache_.find(dynamic);
    if (cached != dynamicTypeCache_.end()) return cached->second;
    const ClassInfo* best = nullptr;
    int bestDepth = -1;
    for (const auto& [type, info] : byType_) {
        if (!info->castFrom || !info->castFrom(&component)) continue;
        // Depth counts the registered bases above a class. With A as the base of B, an
        // unregistered subclass of B matches both; A scores 0 and B scores 1, so B is chosen.
        int depth = 0;
        for (const ClassInfo* b = baseOf(*info); b; b = baseOf(*b)) ++depth;
        if (depth > bestDepth) { best = info.get(); bestDepth = depth; }
    }
    // A null result is stored too, so a type that matches nothing is not searched for again until
    // add clears the cache.
    dynamicTypeCache_[dynamic] = best;
    return best;
}

const EnumInfo* TypeRegistry::findEnum(std::type_index type) const {
    if (auto known = enumsByTypeName_.find(type.name()); known != enumsByTypeName_.end()) return known->second;
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

const EnumInfo* TypeRegistry::findEnum(std::string_view name) const {
    auto it = enumsByName_.find(name);
    return it == enumsByName_.end() ? nullptr : it->second;
}

// A class registered without a castFrom function has no instances as far as this test goes.
bool TypeRegistry::isInstance(const Handled& component, const ClassInfo& type) const {
    return type.castFrom && type.castFrom(&component) != nullptr;
}

bool TypeRegistry::isInstance(const Handled& component, std::type_index type) const {
    const ClassInfo* info = find(type);
    return info && isInstance(component, *info);
}

// Searches from the derived class upwards, so a derived field hides a base field of the same name.
// allFields, in contrast, lists both.
const FieldInfo* TypeRegistry::findField(const ClassInfo& info, std::string_view name) const {
    for (const ClassInfo* c = &info; c; c = baseOf(*c))
        for (const FieldInfo& f : c->fields)
            if (f.name == name) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeRegistry::allFields(const ClassInfo& info) const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &info; c; c = baseOf(*c)) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Overloads come out derived class first and, within a class, in the order they are stored. Base
// overloads are not hidden by derived ones.
std::vector<const OperationInfo*> TypeRegistry::findOperations(const ClassInfo& info, std::string_view name) const {
    std::vector<const OperationInfo*> out;
    for (const ClassInfo* c = &info; c; c = baseOf(*c))
        for (const OperationInfo& op : c->operations)
            if (op.name == name) out.push_back(&op);
    return out;
}

namespace {

// How well an argument fits a parameter: 2 exact, 1 convertible, 0 not at all.
int fit(const TypeDesc& parameter, const Value& arg) {
    switch (parameter.kind) {
        case TypeKind::Bool: return arg.is<bool>() ? 2 : 0;
        case TypeKind::Int: {
            if (arg.is<std::int64_t>()) return 2;
            double d;
            // A double fits only if it is whole: 3.0 scores 1 and 3.5 scores 0. Whether it lies
            // within the range of int is left to setInt.
            return arg.is<double>() && arg.toNumber(d) && std::floor(d) == d && std::abs(d) < 9.2e18 ? 1 : 0;
        }
        // An integer argument fits a float parameter less well than an int one. Given overloads
        // for int and float, 3 picks int by 2 to 1, while 3.5 fits only float.
        case TypeKind::Float: return arg.is<double>() ? 2 : arg.is<std::int64_t>() ? 1 : 0;
        case TypeKind::String: return arg.is<std::string>() ? 2 : 0;
        case TypeKind::Enum: return arg.is<EnumValue>() ? 2 : (arg.is<std::string>() || arg.is<std::int64_t>()) ? 1 : 0;
        case TypeKind::ObjectRef: return arg.is<Ref<SceneObject>>() ? 2 : arg.isNone() ? 1 : 0;
        case TypeKind::ComponentRef:
            return arg.is<Ref<Component>>() ? 2 : (arg.is<Ref<SceneObject>>() || arg.isNone()) ? 1 : 0;
        case TypeKind::Any: return 1;
        default: return 1;  // vectors, records, lists: let the conversion decide
    }
}

}  // namespace

// Sums the fit of each argument and takes the highest total among the overloads with the right
// number of parameters, over the whole base chain. error is written only when null is returned.
const OperationInfo* TypeRegistry::chooseOperation(const ClassInfo& info, std::string_view name,
                                                   std::span<const Value> args, std::string& error) const {
    // Walks the operations in place (no list of candidates): late-bound calls run every frame.
    const OperationInfo* best = nullptr;
    // Starts below zero so that an operation without parameters, whose score is 0, can still be
    // chosen.
    int bestScore = -1;
    bool named = false;
    for (const ClassInfo* c = &info; c; c = baseOf(*c))
        for (const OperationInfo& op : c->operations) {
            if (op.name != name) continue;
            named = true;
            if (op.parameters.size() != args.size()) continue;
            int score = 0;
            bool ok = true;
            for (std::size_t i = 0; i < args.size() && ok; ++i) {
                const int f = fit(*op.parameters[i], args[i]);
                ok = f > 0;
                score += f;
            }
            // The strict comparison keeps the first of equal scores, so on a tie the derived class
            // wins over its base. A base overload with a higher score still beats a derived one.
            if (ok && score > bestScore) { best = &op; bestScore = score; }
        }
    // Separates an unknown name from a known one whose forms do not fit; the second message lists
    // the parameter kinds of each form.
    if (!named) {
        error = info.name + " has no operation \"" + std::string(name) + "\"";
        return nullptr;
    }
    if (!best) {
        error = info.name + "." + std::string(name) + " has no form taking " + std::to_string(args.size()) +
                " argument(s) of these kinds";
        for (const OperationInfo* op : findOperations(info, name)) {
            error += "; one takes (";
            for (std::size_t i = 0; i < op->parameters.size(); ++i)
                error += std::string(i ? ", " : "") + std::string(kindName(op->parameters[i]->kind));
            error += ")";
        }
    }
    return best;
}

// error is left untouched on success, so pass in an empty string if you test it afterwards. An
// empty Value alone does not signal failure. If the chosen operation reports an error, no other
// overload is tried.
Value TypeRegistry::call(const ClassInfo& info, void* self, std::string_view name, std::span<const Value> args,
                         std::string& error) const {
    const OperationInfo* op = chooseOperation(info, name, args, error);
    if (!op) return {};
    std::string callError;
    Value result = op->invoke(self, args, *this, callError);
    if (!callError.empty()) error = info.name + "." + std::string(name) + ": " + callError;
    return result;
}

std::vector<const ClassInfo*> TypeRegistry::classes() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [type, info] : byType_) out.push_back(info.get());
    // Sorted by name so that the result does not depend on the iteration order of byType_.
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return a->name < b->name; });
    return out;
}

}  // namespace furrow
