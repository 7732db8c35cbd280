/*
 * Turns a C++ type into a runtime descriptor: a kind, a type_index and plain function pointers
 * that copy storage into a Value and back. describe<T>() strips const and reference, lets
 * detail::makeDesc pick one branch at compile time, and keeps the result in a static. Lists point
 * at their element's descriptor, so nesting recurses through describe, while records and
 * enumerations look up their members in the registry passed with each call. Storage travels as
 * void*, so the caller must pair a descriptor with storage of exactly the type it was made for.
 */
#pragma once
// Describes a C++ type that fields and operation arguments may have, with its conversions to and
// from Value. describe<T>() is one static descriptor per type; the names and members of
// enumerations, records and components are looked up in a TypeRegistry, so registries stay
// independent objects.
#include "engine/reflect/Value.h"

#include <cassert>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace furrow {

class TypeRegistry;

enum class TypeKind {
    Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Quat,
    Enum, ObjectRef, ComponentRef, Record, List, Any
};

struct TypeDesc {
    TypeKind kind;
    // For handles and pointers this is the target class: Ref<T> and T* both give typeid(T). A list
    // holds the typeid of the whole vector, and its element type is found through element.
    std::type_index type;  // the enumeration, record or component type for those kinds
    // Points at a static descriptor, so nothing here owns or frees it. For a vector of vectors of
    // int the chain runs List, List, Int and ends in null.
    const TypeDesc* element = nullptr;  // for lists

    // Reading and writing the storage of a value of this type. `set` returns an empty string on
    // success and the reason otherwise; it never leaves the storage half-written for scalars.
    Value (*get)(const void* storage, const TypeRegistry& registry);
    std::string (*set)(void* storage, const Value& value, const TypeRegistry& registry);

    // Lists only.
    std::size_t (*size)(const void* storage) = nullptr;
    // Null for other kinds, as are size and at, so test kind before calling. Elements added by
    // growing are value-initialised by std::vector, which makes new ints 0.
    void (*resize)(void* storage, std::size_t size) = nullptr;
    // The index is not checked and must be below size. The returned pointer goes stale once the
    // list is resized or replaced through set.
    void* (*at)(void* storage, std::size_t index) = nullptr;

    // Records: default-constructs into fresh storage (used to build a record element-wise).
    bool isPointer = false;  // arguments given as raw pointers (SceneObject*, T*)
};

std::string_view kindName(TypeKind kind);

template <class T>
const TypeDesc& describe();

// ---- implementation details ----
namespace detail {

std::string setBool(void* s, const Value& v);
std::string setInt(void* s, const Value& v);
std::string setFloat(void* s, const Value& v);
std::string setString(void* s, const Value& v);
std::string setEnumNumber(std::int64_t& out, const Value& v, std::type_index type, const TypeRegistry& r);
Value getEnum(std::int64_t value, std::type_index type, const TypeRegistry& r);
std::string setObjectRef(Ref<SceneObject>& out, const Value& v);
// Resolves a value to a component that `isInstance` accepts: a component handle, or an object
// handle whose first matching component is taken.
std::string resolveComponent(Handled*& out, const Value& v, std::type_index type, const TypeRegistry& r);
// Whatever the component's class, the Value holds a Ref<Component>, which is the one component
// handle type that resolveComponent looks for. A null pointer becomes id 0.
inline Value getComponentRef(const Handled* c) { return Value(Ref<Component>::fromId(c ? c->handleId() : 0)); }
Value getRecord(const void* s, std::type_index type, const TypeRegistry& r);
std::string setRecord(void* s, const Value& v, std::type_index type, const TypeRegistry& r);
std::string setVec(float* out, int n, const Value& v);

// Element exists only in the vector specialisation, so makeDesc may name it only inside the branch
// that tested IsVector. IsRef and its Target follow the same pattern.
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// Copies the stored value out. The registry is unused and is there so that the signature fits
// TypeDesc::get.
template <class T>
Value getScalar(const void* s, const TypeRegistry&) { return Value(*static_cast<const T*>(s)); }

// The order of the branches matters. Ref<SceneObject> must be tested before the general Ref<T>
// branch, which would treat it as a component. Strings, glm types, Color, Value and vectors are
// classes too, so they must come before the final branch, which takes any remaining
// default-constructible class as a record.
template <class T>
TypeDesc makeDesc() {
    using std::type_index;
    if constexpr (std::is_same_v<T, bool>) {
        // The braces fill kind, type, element, get and set in that order, and the members left out
        // keep their null or false defaults. The lambda captures nothing, which is what lets it
        // convert to a plain function pointer.
        return {TypeKind::Bool, typeid(T), nullptr, &getScalar<bool>,
                [](void* s, const Value& v, const TypeRegistry&) { return setBool(s, v); }};
    } else if constexpr (std::is_same_v<T, int>) {
        return {TypeKind::Int, typeid(T), nullptr, &getScalar<int>,
                [](void* s, const Value& v, const TypeRegistry&) { return setInt(s, v); }};
    } else if constexpr (std::is_same_v<T, float>) {
        return {TypeKind::Float, typeid(T), nullptr, &getScalar<float>,
                [](void* s, const Value& v, const TypeRegistry&) { return setFloat(s, v); }};
    } else if constexpr (std::is_same_v<T, std::string>) {
        return {TypeKind::String, typeid(T), nullptr, &getScalar<std::string>,
                [](void* s, const Value& v, const TypeRegistry&) { return setString(s, v); }};
    } else if constexpr (std::is_same_v<T, glm::vec2> || std::is_same_v<T, glm::vec3> ||
                         std::is_same_v<T, glm::vec4>) {
        constexpr TypeKind kind = std::is_same_v<T, glm::vec2>   ? TypeKind::Vec2
                                  : std::is_same_v<T, glm::vec3> ? TypeKind::Vec3
                                                                 : TypeKind::Vec4;
        return {kind, typeid(T), nullptr, &getScalar<T>, [](void* s, const Value& v, const TypeRegistry&) {
                    // setVec writes T::length() floats from the address of the first component, so
                    // the length must come from T and not from the incoming value.
                    return setVec(&(*static_cast<T*>(s))[0], T::length(), v);
                }};
    } else if constexpr (std::is_same_v<T, Color>) {
        // setVec writes four floats starting at r, so Color must keep r, g, b and a as adjacent
        // floats in that order.
        return {TypeKind::Color, typeid(T), nullptr, &getScalar<Color>,
                [](void* s, const Value& v, const TypeRegistry&) { return setVec(&static_cast<Color*>(s)->r, 4, v); }};
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return {TypeKind::Quat, typeid(T), nullptr, &getScalar<glm::quat>,
                [](void* s, const Value& v, const TypeRegistry&) -> std::string {
                    if (auto q = v.as<glm::quat>()) { *static_cast<glm::quat*>(s) = *q; return {}; }
                    // Anything but a quaternion is read as three Euler angles in degrees, given as
                    // a vec3 or a list of three numbers. {0, 90, 0} becomes about (0, 1.571, 0)
                    // radians, a quarter turn around y with w and y near 0.707.
                    glm::vec3 euler;
                    if (auto err = setVec(&euler[0], 3, v); !err.empty()) return err;
                    *static_cast<glm::quat*>(s) = glm::quat(glm::radians(euler));
                    return {};
                }};
    } else if constexpr (std::is_enum_v<T>) {
        return {TypeKind::Enum, typeid(T), nullptr,
                [](const void* s, const TypeRegistry& r) {
                    return getEnum(static_cast<std::int64_t>(*static_cast<const T*>(s)), typeid(T), r);
                },
                [](void* s, const Value& v, const TypeRegistry& r) -> std::string {
                    // The number lands in a local int64 first because T may have a smaller
                    // underlying type, so its storage cannot be passed as an int64 reference. A
                    // refused value also leaves the old one in place.
                    std::int64_t n = 0;
                    if (auto err = setEnumNumber(n, v, typeid(T), r); !err.empty()) return err;
                    *static_cast<T*>(s) = static_cast<T>(n);
                    return {};
                }};
    } else if constexpr (std::is_same_v<T, Ref<SceneObject>>) {
        // typeid of the dependent Target: SceneObject may still be incomplete where this is parsed.
        return {TypeKind::ObjectRef, typeid(typename IsRef<T>::Target), nullptr, &getScalar<Ref<SceneObject>>,
                [](void* s, const Value& v, const TypeRegistry&) { return setObjectRef(*static_cast<Ref<SceneObject>*>(s), v); }};
    } else if constexpr (std::is_same_v<T, SceneObject*>) {
        TypeDesc d{TypeKind::ObjectRef, typeid(std::remove_pointer_t<T>), nullptr,
                   [](const void* s, const TypeRegistry&) {
                       using Object = std::remove_pointer_t<T>;  // dependent, so SceneObject may be incomplete here
                       const Object* o = *static_cast<Object* const*>(s);
                       // The Value carries a handle and not the raw address; a null pointer
                       // becomes id 0.
                       return Value(Ref<SceneObject>::fromId(o ? static_cast<const Handled*>(o)->handleId() : 0));
                   },
                   [](void* s, const Value& v, const TypeRegistry&) -> std::string {
                       // Goes through a handle so that the checks and messages of setObjectRef
                       // serve both forms. The pointer taken from it below is plain and does not
                       // follow the object's lifetime, unlike a stored Ref.
                       Ref<std::remove_pointer_t<T>> ref;
                       if (auto err = setObjectRef(ref, v); !err.empty()) return err;
                       *static_cast<T*>(s) = ref.get();
                       return {};
                   }};
        d.isPointer = true;
        return d;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        return {TypeKind::ComponentRef, typeid(Target), nullptr,
                [](const void* s, const TypeRegistry&) { return getComponentRef(static_cast<const T*>(s)->get()); },
                [](void* s, const Value& v, const TypeRegistry& r) -> std::string {
                    // resolveComponent is no template and reports a Handled*, so the dynamic_cast
                    // below recovers Target. If c is null without an error, the value was none or
                    // its target is gone, and the reference is cleared.
                    Handled* c = nullptr;
                    if (auto err = resolveComponent(c, v, typeid(Target), r); !err.empty()) return err;
                    *static_cast<T*>(s) = c ? dynamic_cast<Target*>(c) : nullptr;
                    return {};
                }};
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
        using Target = std::remove_pointer_t<T>;
        // Shares the conversions of the Ref<T> branch but stores a bare pointer. Both have the
        // same kind and type, so isPointer is what tells them apart.
        TypeDesc d{TypeKind::ComponentRef, typeid(Target), nullptr,
                   [](const void* s, const TypeRegistry&) { return getComponentRef(*static_cast<Target* const*>(s)); },
                   [](void* s, const Value& v, const TypeRegistry& r) -> std::string {
                       Handled* c = nullptr;
                       if (auto err = resolveComponent(c, v, typeid(Target), r); !err.empty()) return err;
                       *static_cast<Target**>(s) = c ? dynamic_cast<Target*>(c) : nullptr;
                       return {};
                   }};
        d.isPointer = true;
        return d;
    } else if constexpr (std::is_same_v<T, Value>) {
        // Takes the value as it is, whatever it holds, so this set has no error to report.
        return {TypeKind::Any, typeid(T), nullptr, &getScalar<Value>,
                [](void* s, const Value& v, const TypeRegistry&) -> std::string { *static_cast<Value*>(s) = v; return {}; }};
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        // Calling describe<E>() here builds the element's descriptor first if it does not exist
        // yet, so an unsupported element type fails to compile along with the list.
        TypeDesc d{TypeKind::List, typeid(T), &describe<E>(),
                   [](const void* s, const TypeRegistry& r) {
                       const T& list = *static_cast<const T*>(s);
                       ValueList out;
                       out.reserve(list.size());
                       for (const E& e : list) out.push_back(describe<E>().get(&e, r));
                       return Value(std::move(out));
                   },
                   [](void* s, const Value& v, const TypeRegistry& r) -> std::string {
                       const ValueList* in = v.list();
                       if (!in) return "expected a list, got " + v.describe();
                       // Elements are converted into a new list that replaces the old one only
                       // after the last has succeeded. If element 2 of {1, 2, "x"} is refused for
                       // a list of ints, the stored list keeps its former size and contents.
                       T built(in->size());
                       for (std::size_t i = 0; i < in->size(); ++i) {
                           if (auto err = describe<E>().set(&built[i], (*in)[i], r); !err.empty())
                               return "element " + std::to_string(i) + ": " + err;
                       }
                       *static_cast<T*>(s) = std::move(built);
                       return {};
                   }};
        d.size = [](const void* s) { return static_cast<const T*>(s)->size(); };
        d.resize = [](void* s, std::size_t n) { static_cast<T*>(s)->resize(n); };
        d.at = [](void* s, std::size_t i) -> void* { return &(*static_cast<T*>(s))[i]; };
        return d;
    } else {
        // Types without a branch of their own stop here at compile time. A double or std::int64_t
        // field, for example, is no class and fails the assertion.
        static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                      "fields must be scalars, enumerations, handles, lists or registered records");
        return {TypeKind::Record, typeid(T), nullptr,
                [](const void* s, const TypeRegistry& r) { return getRecord(s, typeid(T), r); },
                [](void* s, const Value& v, const TypeRegistry& r) -> std::string {
                    // Build a fresh record so a failing field leaves the old one whole.
                    T built{};
                    // Fields missing from the input end up with the defaults of T{}, not their
                    // former values: setting only x on a record of x and y also resets y.
                    if (auto err = setRecord(&built, v, typeid(T), r); !err.empty()) return err;
                    *static_cast<T*>(s) = std::move(built);
                    return {};
                }};
    }
}

}  // namespace detail

template <class T>
const TypeDesc& describe() {
    // The static is built on the first call and lives until the program ends, so pointers to it
    // may be kept. describe<int>() and describe<const int&>() are separate instantiations with
    // equal contents, so compare kind and type, not addresses.
    static const TypeDesc desc = detail::makeDesc<std::remove_cvref_t<T>>();
    return desc;
}

}  // namespace furrow
