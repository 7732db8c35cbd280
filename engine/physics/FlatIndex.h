#pragma once
// A map from 64-bit keys to 32-bit values in one open-addressed table (linear probing; an erase
// shifts the entries after it back, so no tombstones pile up). It allocates only when it grows
// past half full: once reserve() has given it room, inserting and erasing allocate nothing.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace furrow {

class FlatIndex {
public:
    static constexpr std::uint64_t noKey = ~std::uint64_t{0};  // may not be stored

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // How many keys fit before the table grows.
    std::size_t room() const { return keys_.size() / 2; }

    std::uint32_t* find(std::uint64_t key) {
        if (keys_.empty()) return nullptr;
        for (std::size_t i = slotOf(key);; i = (i + 1) & mask_) {
            if (keys_[i] == key) return &values_[i];
            if (keys_[i] == noKey) return nullptr;
        }
    }
    const std::uint32_t* find(std::uint64_t key) const { return const_cast<FlatIndex*>(this)->find(key); }

    // The value of `key`, inserted with `value` when missing; `inserted` tells which.
    std::uint32_t& insert(std::uint64_t key, std::uint32_t value, bool* inserted = nullptr);
    // The value of `key`, made (as 0) when missing.
    std::uint32_t& operator[](std::uint64_t key) { return insert(key, 0); }
    bool erase(std::uint64_t key);
    // Room for `count` keys in all.
    void reserve(std::size_t count);
    // Empties the table; its room stays.
    void clear();

private:
    std::size_t slotOf(std::uint64_t key) const {
        // The finaliser of splitmix64: neighbouring keys (cells, pairs) spread over the table.
        key ^= key >> 30;
        key *= 0xbf58476d1ce4e5b9ull;
        key ^= key >> 27;
        key *= 0x94d049bb133111ebull;
        key ^= key >> 31;
        return static_cast<std::size_t>(key) & mask_;
    }
    void rehash(std::size_t slots);

    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t mask_ = 0, size_ = 0;
};

}  // namespace furrow
