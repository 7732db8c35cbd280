/*
 * Gives each engine object a table slot for its lifetime and chains freed slots through nextFree,
 * so the slot freed last is reused first.
 */
#include "engine/base/Ref.h"

namespace furrow {

Handled::Handled() : handle_(HandleTable::instance().add(this)) {}

Handled::~Handled() { HandleTable::instance().remove(handle_); }

HandleId HandleTable::add(Handled* target) {
    assert(target);
    std::uint32_t index;
    if (freeHead_ != 0) {
        index = freeHead_;
        freeHead_ = slots_[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    Slot& slot = slots_[index];
    slot.target = target;
    return (static_cast<HandleId>(slot.generation) << 32) | index;
}

void HandleTable::remove(HandleId id) {
    const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
    assert(index != 0 && index < slots_.size() && lookup(id) && "removing a handle twice");
    Slot& slot = slots_[index];
    slot.target = nullptr;
    // Ids handed out so far stop matching from here: slot 5 freed at generation 1 is next given
    // out as (2 << 32) | 5.
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    slot.nextFree = freeHead_;
    freeHead_ = index;
}

}  // namespace furrow
