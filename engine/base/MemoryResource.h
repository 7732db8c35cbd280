#pragma once
// Pooled containers under one name, `furrow::pmr`: the standard's polymorphic allocators where the
// library has them; on libc++ before 16 (the WebAssembly toolchain's, which has no pool resource)
// plain containers, which take the pool as a placeholder and use the heap.
#include <version>  // names the standard library in use
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 16000
#include <unordered_map>
#include <vector>

namespace furrow::pmr {
struct unsynchronized_pool_resource {};
template <class T>
struct vector : std::vector<T> {
    using std::vector<T>::vector;
};
template <class Key, class Value>
struct unordered_map : std::unordered_map<Key, Value> {
    using std::unordered_map<Key, Value>::unordered_map;
    explicit unordered_map(unsynchronized_pool_resource*) {}
};
}  // namespace furrow::pmr
#else
#include <memory_resource>

namespace furrow::pmr {
using std::pmr::unordered_map;
using std::pmr::unsynchronized_pool_resource;
using std::pmr::vector;
}  // namespace furrow::pmr
#endif
