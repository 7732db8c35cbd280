#pragma once
// The registry of reflected types: components with factories, records (plain structs), their
// fields and properties, their bindable operations, and enumerations with names and values. It
// serves scene loading, copying from templates, scene events, delayed calls by name and the script
// console. Each class registers itself in one function beside it, for example:
//
//   void Sprinkler::reflect(TypeRegistry& r) {
//       r.component<Sprinkler>("Sprinkler")
//           .field("flowRate", &Sprinkler::flowRate)
//           .property("running", &Sprinkler::running, &Sprinkler::setRunning)
//           .operation("Start", &Sprinkler::start);
//   }
#include "engine/reflect/TypeDesc.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace furrow {

class Component;

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;

    // The enumerator's name, or nullptr when the number has none.
    const std::string* nameOf(std::int64_t value) const;
    const std::int64_t* valueOf(std::string_view name) const;
    // The name, or the decimal digits for a number without an enumerator.
    std::string format(std::int64_t value) const;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    // Plain fields give their storage; properties have a getter and an optional setter instead.
    std::function<void*(void* self)> address;
    std::function<Value(const void* self, const TypeRegistry&)> getter;
    std::function<std::string(void* self, const Value&, const TypeRegistry&)> setter;

    bool isProperty() const { return !address; }
    bool writable() const { return address || setter; }
    Value read(const void* self, const TypeRegistry& registry) const;
    // Empty on success, the reason otherwise.
    std::string write(void* self, const Value& value, const TypeRegistry& registry) const;
};

struct OperationInfo {
    std::string name;
    std::vector<const TypeDesc*> parameters;
    const TypeDesc* result = nullptr;  // nullptr for void
    std::function<Value(void* self, std::span<const Value> args, const TypeRegistry&, std::string& error)> invoke;
};

struct ClassInfo {
    std::string name;
    std::type_index type;
    bool isRecord = false;
    std::type_index base;  // typeid(void) when none
    std::function<std::unique_ptr<Component>()> factory;  // components only
    std::function<const void*(const Handled*)> castFrom;  // components: nullptr when not an instance
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::size_t order = 0;  // when it was registered: 0 first
};

class TypeRegistry;

// How members reach their object: a component class receives its `Component*` (so base and
// derived members agree on one pointer), any other class a pointer to itself.
template <class T>
T* selfAs(void* self) {
    if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(static_cast<Component*>(self));
    else return static_cast<T*>(self);
}
template <class T>
const T* selfAs(const void* self) { return selfAs<T>(const_cast<void*>(self)); }

template <class T>
class ClassBuilder {
public:
    ClassBuilder(TypeRegistry& registry, ClassInfo& info) : registry_(registry), info_(info) {}

    template <class F>
    ClassBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &describe<F>();
        f.address = [member](void* self) -> void* { return &(selfAs<T>(self)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value read and written through member functions (the setter may be omitted).
    template <class G>
    ClassBuilder& property(std::string name, G (T::*getter)() const) {
        return addProperty<std::remove_cvref_t<G>>(std::move(name), getter, nullptr);
    }
    template <class G, class S>
    ClassBuilder& property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        return addProperty<std::remove_cvref_t<G>>(std::move(name), getter, setter);
    }

    // A property computed by functions (for values that are not one member, such as a world position).
    template <class V, class Get, class Set = std::nullptr_t>
    ClassBuilder& computed(std::string name, Get get, Set set = nullptr) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &describe<V>();
        f.getter = [get](const void* self, const TypeRegistry& r) {
            V v = get(*selfAs<T>(self));
            return describe<V>().get(&v, r);
        };
        if constexpr (!std::is_same_v<Set, std::nullptr_t>) {
            f.setter = [set](void* self, const Value& value, const TypeRegistry& r) -> std::string {
                V v{};
                if (auto err = describe<V>().set(&v, value, r); !err.empty()) return err;
                set(*selfAs<T>(self), v);
                return {};
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An operation written as a function of the object (for engine classes whose own member
    // functions don't fit, such as overloads that need a name of their own).
    template <class R, class... A, class F>
    ClassBuilder& operationWith(std::string name, F function) {
        return addOperation<R, A...>(std::move(name), [function](T& self, std::decay_t<A>&... args) -> R {
            return function(self, args...);
        });
    }

    template <class R, class... A>
    ClassBuilder& operation(std::string name, R (T::*method)(A...)) {
        return addOperation<R, A...>(std::move(name), [method](T& self, std::decay_t<A>&... args) -> R {
            return (self.*method)(args...);
        });
    }
    template <class R, class... A>
    ClassBuilder& operation(std::string name, R (T::*method)(A...) const) {
        return addOperation<R, A...>(std::move(name), [method](T& self, std::decay_t<A>&... args) -> R {
            return (self.*method)(args...);
        });
    }

private:
    template <class V, class G, class S>
    ClassBuilder& addProperty(std::string name, G getter, S setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = &describe<V>();
        f.getter = [getter](const void* self, const TypeRegistry& r) {
            V v = (selfAs<T>(self)->*getter)();
            return describe<V>().get(&v, r);
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            f.setter = [setter](void* self, const Value& value, const TypeRegistry& r) -> std::string {
                V v{};
                if (auto err = describe<V>().set(&v, value, r); !err.empty()) return err;
                (selfAs<T>(self)->*setter)(v);
                return {};
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A, class Call>
    ClassBuilder& addOperation(std::string name, Call call) {
        OperationInfo op;
        op.name = std::move(name);
        op.parameters = {&describe<std::decay_t<A>>()...};
        if constexpr (!std::is_void_v<R>) op.result = &describe<std::remove_cvref_t<R>>();
        op.invoke = [call](void* self, std::span<const Value> args, const TypeRegistry& r, std::string& error) -> Value {
            std::tuple<std::decay_t<A>...> converted{};
            if (args.size() != sizeof...(A)) {
                error = "expects " + std::to_string(sizeof...(A)) + " arguments, got " + std::to_string(args.size());
                return {};
            }
            std::size_t i = 0;
            bool ok = true;
            std::apply([&](auto&... slot) {
                ((ok = ok && convertArgument(slot, args[i++], r, error)), ...);
            }, converted);
            if (!ok) return {};
            if constexpr (std::is_void_v<R>) {
                std::apply([&](auto&... a) { call(*selfAs<T>(self), a...); }, converted);
                return {};
            } else {
                auto result = std::apply([&](auto&... a) { return call(*selfAs<T>(self), a...); }, converted);
                return describe<std::remove_cvref_t<R>>().get(&result, r);
            }
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    template <class A>
    static bool convertArgument(A& slot, const Value& v, const TypeRegistry& r, std::string& error) {
        std::string err = describe<A>().set(&slot, v, r);
        if (err.empty()) return true;
        error = err;
        return false;
    }

    TypeRegistry& registry_;
    ClassInfo& info_;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers component type T (derived from Base, itself registered) under `name`.
    template <class T, class Base>
    ClassBuilder<T> component(std::string name) {
        ClassInfo& info = add(std::move(name), typeid(T), false, typeid(Base));
        static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info.castFrom = [](const Handled* c) -> const void* {
            return static_cast<const void*>(dynamic_cast<const T*>(c));
        };
        return ClassBuilder<T>(*this, info);
    }
    template <class T>
    ClassBuilder<T> component(std::string name) { return component<T, Component>(std::move(name)); }
    // Registers a class that scene events and the console may reach but scenes don't create.
    template <class T>
    ClassBuilder<T> object(std::string name) {
        return ClassBuilder<T>(*this, add(std::move(name), typeid(T), false, typeid(void)));
    }
    // Registers a plain struct whose fields scenes set, alone or in lists.
    template <class T>
    ClassBuilder<T> record(std::string name) {
        return ClassBuilder<T>(*this, add(std::move(name), typeid(T), true, typeid(void)));
    }
    template <class E>
    EnumInfo& enumeration(std::string name, std::vector<std::pair<std::string, std::int64_t>> values) {
        static_assert(std::is_enum_v<E>);
        auto& info = enums_[typeid(E)];
        info.name = std::move(name);
        info.values = std::move(values);
        enumsByName_[info.name] = &info;
        enumsByTypeName_[typeid(E).name()] = &info;
        return info;
    }

    const ClassInfo* find(std::string_view name) const;
    const ClassInfo* find(std::type_index type) const;
    const ClassInfo* baseOf(const ClassInfo& info) const;
    // The most derived registered class of a component object.
    const ClassInfo* classOf(const Handled& component) const;
    const EnumInfo* findEnum(std::type_index type) const;
    const EnumInfo* findEnum(std::string_view name) const;

    bool isInstance(const Handled& component, const ClassInfo& type) const;
    bool isInstance(const Handled& component, std::type_index type) const;

    // Members by name, searching base classes too.
    const FieldInfo* findField(const ClassInfo& info, std::string_view name) const;
    std::vector<const FieldInfo*> allFields(const ClassInfo& info) const;
    std::vector<const OperationInfo*> findOperations(const ClassInfo& info, std::string_view name) const;
    // The overload of `name` that accepts `args` (by count, then by how well the kinds match).
    const OperationInfo* chooseOperation(const ClassInfo& info, std::string_view name,
                                         std::span<const Value> args, std::string& error) const;
    // Calls an operation on `self` (an object of class `info`). `error` says why a call failed.
    Value call(const ClassInfo& info, void* self, std::string_view name, std::span<const Value> args,
               std::string& error) const;

    std::vector<const ClassInfo*> classes() const;

    // Registration comes bottom up: a class after its base and after the records it holds in its
    // fields (alone or in lists). One line for each class that breaks the rule; empty when none.
    std::vector<std::string> orderErrors() const;

    // How an object handle becomes a component where a component is expected (its first component
    // of the type). The object layer provides it; without it only component handles convert.
    using ComponentFinder = std::function<Handled*(HandleId object, std::type_index)>;
    // Grows with every class and enum registered: what was checked against the registry holds
    // while it stays the same.
    std::size_t generation() const { return registered_ + enums_.size(); }
    void setComponentFinder(ComponentFinder finder) { componentFinder_ = std::move(finder); }
    Handled* findComponentOn(HandleId object, std::type_index type) const {
        return componentFinder_ && object ? componentFinder_(object, type) : nullptr;
    }

private:
    ClassInfo& add(std::string name, std::type_index type, bool isRecord, std::type_index base);

    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> byType_;
    // Looked up by a string view without building a string.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    template <class V>
    using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;
    ByName<ClassInfo*> byName_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
    ByName<EnumInfo*> enumsByName_;
    // The same by the address of the type's mangled name, which one type_info object keeps: a
    // lookup by type (every field write of an enumeration) then hashes a pointer, not the name.
    // Another type_info of the same type (from another library) misses and goes by name.
    std::unordered_map<const char*, ClassInfo*> classesByTypeName_;
    std::unordered_map<const char*, EnumInfo*> enumsByTypeName_;
    mutable std::unordered_map<std::type_index, const ClassInfo*> dynamicTypeCache_;
    ComponentFinder componentFinder_;
    std::size_t registered_ = 0;
};

}  // namespace furrow
