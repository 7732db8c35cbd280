#pragma once
// componentCast<T>(c): dynamic_cast<T*>(c) for components, remembered per dynamic type.
//
// Component lookups (get<T>, the live lists) cast every component they pass. A dynamic_cast walks
// the class hierarchy and compares type names, which made it the largest single cost of a frame.
// For one most-derived class the answer never changes: either the class is not a T, or the T
// inside it sits at a fixed offset from its Component part. So each T keeps a small table from
// the dynamic type's type_info to that answer; the first cast of a class asks dynamic_cast and
// later ones only look the table up. A type that misses the full table is cast the slow way.
//
// Two type_info objects for one class (possible across shared libraries) only make two entries;
// the answers stay right. The table is per thread (scene files are parsed on a worker thread).
//
// typeSlot<Tag, T>(): a small number per type T, given in order of first use and counted apart per
// Tag, for tables indexed by type without hashing type names.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace furrow {

class Component;

namespace detail {

struct CastMemo {
    static constexpr std::size_t size = 64;  // a power of two
    static constexpr std::ptrdiff_t notThisType = PTRDIFF_MIN;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;  // from the Component part to the T part, or notThisType
    };
    Entry entries[size];
};

inline std::size_t castMemoStart(const std::type_info* type) {
    const auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 10)) & (CastMemo::size - 1);
}

}  // namespace detail

// Base stays Component; as a template parameter it leaves Component's definition to be needed only
// where a cast is made (this header is included where Component is only declared).
template <class T, class Base = Component>
T* componentCast(std::type_identity_t<Base>* c) {
    static_assert(!std::is_const_v<T> && !std::is_volatile_v<T>, "cast to the plain type");
    if constexpr (std::is_base_of_v<T, Base>) {
        return c;  // Component itself (or one of its bases): every component is one
    } else {
        if (!c) return nullptr;
        static thread_local detail::CastMemo memo{};
        const std::type_info* type = &typeid(*c);
        std::size_t at = detail::castMemoStart(type);
        for (std::size_t probe = 0; probe < detail::CastMemo::size; ++probe) {
            detail::CastMemo::Entry& e = memo.entries[at];
            if (e.type == type) {
                if (e.offset == detail::CastMemo::notThisType) return nullptr;
                return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
            }
            if (!e.type) {
                T* t = dynamic_cast<T*>(c);
                e.type = type;
                e.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : detail::CastMemo::notThisType;
                return t;
            }
            at = (at + 1) & (detail::CastMemo::size - 1);
        }
        return dynamic_cast<T*>(c);
    }
}

template <class T, class Base = Component>
const T* componentCast(const std::type_identity_t<Base>* c) {
    return componentCast<T, Base>(const_cast<Base*>(c));
}

namespace detail {
template <class Tag>
std::size_t nextTypeSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
}  // namespace detail

template <class Tag, class T>
std::size_t typeSlot() {
    static const std::size_t slot = detail::nextTypeSlot<Tag>();
    return slot;
}

}  // namespace furrow
