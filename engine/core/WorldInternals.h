#pragma once
// What World.cpp (objects and scenes) and WorldFrame.cpp (the frame loop) share; included by
// those two only.
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <cstdint>
#include <memory>
#include <string>

namespace furrow {

// Held while moments run outside a frame. A component destroyed by its own moment (say, in
// onCreated) must outlive that call; its destruction is carried out when the outermost scope ends.
struct DispatchScope {
    World& world;
    explicit DispatchScope(World& w) : world(w) { ++world.dispatchDepth_; }
    ~DispatchScope() {
        if (--world.dispatchDepth_ == 0 && !world.inFrame_ && !world.flushing_) world.flushDestructions(false);
    }
};

struct World::RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine root;
    RoutineState state;
    std::int64_t lastResumedFrame;
    bool stopped = false;
};

struct World::DelayedCall {
    Component* owner;
    std::string operation;
    double due;
    float repeat;
    std::uint64_t sequence;
};

}  // namespace furrow
