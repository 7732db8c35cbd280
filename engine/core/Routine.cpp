#include "engine/core/Routine.h"

#include "engine/core/Time.h"

#include <array>
#include <new>

namespace furrow {

namespace {

// Frames by size, in steps of `step` bytes up to `largest`; larger ones use the heap. A freed
// frame's block goes onto its size's list and the next frame of that size takes it. Blocks are
// kept for the rest of the process (at most as many as ran at once), like the component pools.
constexpr std::size_t step = 64;
constexpr std::size_t largest = 2048;

struct FreeBlock {
    FreeBlock* next;
};

thread_local std::array<FreeBlock*, largest / step> freeFrames{};

std::size_t sizeClass(std::size_t size) { return (size + step - 1) / step - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (size == 0 || size > largest) return ::operator new(size);
    FreeBlock*& head = freeFrames[sizeClass(size)];
    if (!head) return ::operator new((sizeClass(size) + 1) * step);
    FreeBlock* block = head;
    head = block->next;
    return block;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > largest) return ::operator delete(frame);
    auto* block = static_cast<FreeBlock*>(frame);
    FreeBlock*& head = freeFrames[sizeClass(size)];
    block->next = head;
    head = block;
}

}  // namespace furrow

namespace furrow::wait {

double Awaitable::base(const RoutineState& s) const {
    switch (kind) {
        case RoutineState::Wait::GameTime: return s.clock->gameTime();
        case RoutineState::Wait::RealTime: return s.clock->realTime();
        default: return 0;
    }
}

}  // namespace furrow::wait
