#pragma once
// PooledComponent<T>: a base that gives component class T its own memory, kept from one object to
// the next. Components that gameplay adds and removes by the dozen while a level runs (one for
// each plant a tool touches) then cost no allocation once the pool has grown to what the level
// needs (scene objects use it too, for the thousands a level's load builds and its teardown
// destroys): T's objects come from blocks of `perBlock`, and a destroyed one's place is taken by the
// next. Blocks are kept for the rest of the process. Classes derived from T (other sizes) and
// over-aligned ones use the global heap as usual.
//
//   class AutoScalingDirection : public Component, public PooledComponent<AutoScalingDirection> {...};
//
// The pool is per thread, like the components of a world.
#include <cstddef>
#include <new>

namespace furrow {

template <class T, std::size_t perBlock = 64>
class PooledComponent {
public:
    static void* operator new(std::size_t size) {
        if (size != sizeof(T) || alignof(T) > alignof(std::max_align_t)) return ::operator new(size);
        if (!free_) grow();
        Slot* slot = free_;
        free_ = slot->next;
        return slot;
    }
    static void operator delete(void* p, std::size_t size) {
        if (!p) return;
        if (size != sizeof(T) || alignof(T) > alignof(std::max_align_t)) return ::operator delete(p);
        Slot* slot = static_cast<Slot*>(p);
        slot->next = free_;
        free_ = slot;
    }

private:
    union Slot {
        Slot* next;
        alignas(std::max_align_t) unsigned char bytes[sizeof(T)];
    };
    // A new block's places go onto the free list. Blocks are never given back (nothing that runs
    // at exit can find its place gone); they stay reachable through the list and the live objects.
    static void grow() {
        Slot* block = static_cast<Slot*>(::operator new(sizeof(Slot) * perBlock));
        for (std::size_t i = perBlock; i-- > 0;) {
            block[i].next = free_;
            free_ = &block[i];
        }
    }
    static inline thread_local Slot* free_ = nullptr;
};

}  // namespace furrow
