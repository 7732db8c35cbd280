#pragma once
// Weak handles to engine objects. Every scene object and component takes a slot in one table when
// it is made and gives it back when it is destroyed; a handle holds the slot and its generation,
// so a handle to something destroyed reads as none, and a reused slot never aliases an old handle.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace furrow {

class Component;
class SceneObject;

using HandleId = std::uint64_t;

// What a handle can point at: scene objects and components. The id is taken in the table when the
// object is made and given back when it is destroyed.
class Handled {
public:
    virtual ~Handled();
    HandleId handleId() const { return handle_; }

protected:
    Handled();
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;

private:
    HandleId handle_;
};

class HandleTable {
public:
    // Defined here so that every handle lookup inlines it (it was a call on each Ref::get).
    static HandleTable& instance() {
        static HandleTable table;
        return table;
    }

    HandleId add(Handled* target);
    void remove(HandleId id);

    Handled* lookup(HandleId id) const {
        const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
        const auto generation = static_cast<std::uint32_t>(id >> 32);
        if (index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.target : nullptr;
    }

private:
    struct Slot {
        Handled* target = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    std::vector<Slot> slots_{Slot{}};  // slot 0 is never used, so id 0 means none
    std::uint32_t freeHead_ = 0;
};

namespace detail {
template <class T>
T* castHandleTarget(Handled* target) {
    if constexpr (std::is_same_v<T, Handled>) return target;
    else return static_cast<T*>(target);
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? target->handleId() : 0) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    static Ref fromId(HandleId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    T* get() const {
        Handled* target = HandleTable::instance().lookup(id_);
        return target ? detail::castHandleTarget<T>(target) : nullptr;
    }
    T* operator->() const {
        T* target = get();
        assert(target && "dereferencing a handle to a destroyed or missing object");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    HandleId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    HandleId id_ = 0;
};

}  // namespace furrow
