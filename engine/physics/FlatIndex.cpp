/*
 * Keeps keys and values in two parallel arrays whose length is a power of two, so a mask wraps the
 * probe. insert keeps at least half the slots empty, which is what ends each probe loop.
 */
#include "engine/physics/FlatIndex.h"

#include <algorithm>
#include <utility>

namespace furrow {

std::uint32_t& FlatIndex::insert(std::uint64_t key, std::uint32_t value, bool* inserted) {
    assert(key != noKey && "the empty marker is not a key");
    // Checked before the lookup, so even a key already present can move the table and leave
    // earlier references dangling. With 16 slots, the ninth key makes it 32.
    if ((size_ + 1) * 2 > keys_.size()) rehash(std::max<std::size_t>(16, keys_.size() * 2));
    std::size_t i = slotOf(key);
    for (; keys_[i] != noKey; i = (i + 1) & mask_)
        if (keys_[i] == key) {
            if (inserted) *inserted = false;
            return values_[i];
        }
    keys_[i] = key;
    values_[i] = value;
    ++size_;
    if (inserted) *inserted = true;
    return values_[i];
}

bool FlatIndex::erase(std::uint64_t key) {
    if (keys_.empty()) return false;
    std::size_t i = slotOf(key);
    while (keys_[i] != key) {
        if (keys_[i] == noKey) return false;
        i = (i + 1) & mask_;
    }
    // Backward shift: each later entry of the run whose home slot lies at or before the hole
    // (cyclically) moves into it, so every key stays reachable from its home without gaps.
    for (std::size_t j = (i + 1) & mask_; keys_[j] != noKey; j = (j + 1) & mask_) {
        const std::size_t home = slotOf(keys_[j]);
        // With the hole at 3 and an entry at 5, home 2 moves but home 4 stays, since slot 3 comes
        // before its home. The second case is a run that wraps past the end.
        const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (!movable) continue;
        keys_[i] = keys_[j];
        values_[i] = values_[j];
        i = j;
    }
    keys_[i] = noKey;
    --size_;
    return true;
}

void FlatIndex::reserve(std::size_t count) {
    std::size_t slots = 16;
    while (slots < count * 2) slots *= 2;
    if (slots > keys_.size()) rehash(slots);
}

void FlatIndex::clear() {
    std::fill(keys_.begin(), keys_.end(), noKey);
    size_ = 0;
}

void FlatIndex::rehash(std::size_t slots) {
    std::vector<std::uint64_t> oldKeys(slots, noKey);
    std::vector<std::uint32_t> oldValues(slots);
    oldKeys.swap(keys_);
    oldValues.swap(values_);
    mask_ = slots - 1;
    // insert counts the keys again as they go back in.
    size_ = 0;
    for (std::size_t i = 0; i < oldKeys.size(); ++i)
        if (oldKeys[i] != noKey) insert(oldKeys[i], oldValues[i]);
}

}  // namespace furrow
