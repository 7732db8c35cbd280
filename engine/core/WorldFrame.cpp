// The frame loop of the world (World.h gives the order of its moments): the lists of live
// components per moment and per type, systems, routines and delayed calls. Objects, scenes and
// destruction are in World.cpp.
#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/core/WorldInternals.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace furrow {

// ---------------------------------------------------------------- live components

std::uint64_t World::listsOf(Component& c) {
    // One cache entry per dynamic class: bit i says that liveOfType_[i] takes components of this
    // class, and known is how many lists have been tested so far. Lists added later are tested on
    // the next call only: with known at 2 and five lists, just 2, 3 and 4 are asked. The bits are
    // positions, so a list must keep its index in liveOfType_.
    ListsOfClass& lists = listsOfClass_[&typeid(c)];
    const std::size_t upTo = std::min<std::size_t>(liveOfType_.size(), 64);
    for (; lists.known < upTo; ++lists.known)
        if (liveOfType_[lists.known]->matches(c)) lists.bits |= std::uint64_t{1} << lists.known;
    return lists.bits;
}

// Calls each for the type lists that c belongs to. Clearing the lowest set bit on every turn walks
// the cached mask, so 0b1010 visits list 1, then list 3. The mask has room for 64 lists; those
// from index 64 on are matched again on every call.
template <class Each>
void World::forEachListOf(Component& c, Each&& each) {
    if (liveOfType_.empty()) return;
    for (std::uint64_t bits = listsOf(c); bits; bits &= bits - 1)
        each(*liveOfType_[static_cast<std::size_t>(std::countr_zero(bits))]);
    for (std::size_t i = 64; i < liveOfType_.size(); ++i)
        if (liveOfType_[i]->matches(c)) each(*liveOfType_[i]);
}

// Enters c in its moment lists and type lists, queues its first frame if that is still to come,
// and calls onEnabled last, when the lists are complete. The scope keeps c alive if onEnabled
// destroys it.
void World::makeLive(Component& c) {
    assert(!c.live_);
    DispatchScope scope(*this);
    // It may still be listed from the last time it was live (dropStaleLive keeps the live ones).
    if (c.inStaleLiveList_) dropStaleLive();
    // Set only after the stale entries are dropped: dropStaleLive keeps whatever is live, so the
    // old entry would stay and the push below would list c twice.
    c.live_ = true;
    ++liveCount_;
    for (int m = 0; m < 3; ++m) {
        if (c.skippedMoments_ & (1u << m)) continue;
        // The slot lets makeNotLive find the entry without a search. It holds until compactMoments
        // renumbers the list.
        c.momentSlot_[m] = static_cast<std::uint32_t>(moments_[m].size());
        moments_[m].push_back(&c);
    }
    forEachListOf(c, [&](LiveOfType& t) { t.live.push_back(&c); });
    // A component switched off and on again before its first frame is queued twice;
    // firstFrameDone_ keeps the second entry from running.
    if (!c.firstFrameDone_) firstFrameQueue_.push_back(Ref<Component>(&c));
    c.onEnabled();
}

// Takes c out of the moments at once but only marks the type lists, whose entries stay until
// dropStaleLive. Readers of those lists can therefore meet components that are no longer live.
void World::makeNotLive(Component& c, bool objectWentInactive) {
    assert(c.live_);
    DispatchScope scope(*this);
    c.live_ = false;
    --liveCount_;
    for (int m = 0; m < 3; ++m) {
        std::vector<Component*>& list = moments_[m];
        // The slot can be out of date, for c may have skipped this moment or been cleared by
        // runMoment, and another component may sit there now. Hence the check that the entry
        // really is c.
        if (c.momentSlot_[m] < list.size() && list[c.momentSlot_[m]] == &c) {
            // A hole instead of an erase, since runMoment may be walking this list by index and a
            // shift would make it miss a component.
            list[c.momentSlot_[m]] = nullptr;
            momentHoles_[m] = true;
        }
    }
    forEachListOf(c, [&](LiveOfType& t) {
        t.stale = true;
        liveStale_ = true;
        c.inStaleLiveList_ = true;
    });
    c.onDisabled();
    // Disabling only the component leaves its routines running; they stop when the whole object
    // goes inactive.
    if (objectWentInactive) stopAllRoutines(c);
}

std::size_t World::liveComponentCount() const { return liveCount_; }

bool World::isLive(const Component* c) { return c->live_; }

// Erases the entries that are no longer live from the marked lists. It reads live_ through each
// pointer, so a component must not be freed while a list still holds it.
void World::dropStaleLive() {
    if (!liveStale_) return;
    liveStale_ = false;
    for (auto& t : liveOfType_) {
        if (!t->stale) continue;
        t->stale = false;
        std::erase_if(t->live, [](Component* c) {
            if (c->live_) return false;
            c->inStaleLiveList_ = false;
            return true;
        });
    }
}

// ---------------------------------------------------------------- the frame

void World::addSystem(WorldSystem& system) { systems_.push_back(&system); }

// Erases every entry of the system, so one that was added twice is gone after a single removal.
void World::removeSystem(WorldSystem& system) { std::erase(systems_, &system); }

// Runs one frame: physics steps, first frames, the frame moment, routines, delayed calls, the late
// moment, then cleanup. Destructions, routine sweeping and compaction wait for the end, when no
// pass is walking the lists.
void World::runFrame(float realSeconds) {
    assert(!inFrame_ && "runFrame called from inside a frame");
    inFrame_ = true;
    // By index, as here and below, so that a system may add another during its call without
    // invalidating the loop.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameStarted(*this);

    // The clock decides how many physics steps fit into the frame. These come before the
    // first-frame pass, so a component gets its first onPhysicsStep in a frame after the one that
    // ran its onFirstFrame.
    const int steps = time_.advance(realSeconds);
    for (int step = 0; step < steps; ++step) {
        time_.setInPhysicsStep(true);
        runMoment(0);
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStepped(*this);
        time_.setInPhysicsStep(false);
    }

    std::vector<Ref<Component>> starting;
    // Swapped out so that components going live during onFirstFrame join an empty queue and wait
    // for the next frame, without disturbing this loop.
    starting.swap(firstFrameQueue_);
    for (const Ref<Component>& ref : starting) {
        Component* c = ref.get();
        // The reference may be empty if the component was destroyed. One that is disabled by now
        // is passed over with firstFrameDone_ still false, so makeLive queues it again.
        if (c && c->live_ && !c->firstFrameDone_) {
            c->firstFrameDone_ = true;
            c->onFirstFrame();
        }
    }
    // Keep the queue's storage for the next components that go live.
    starting.clear();
    if (firstFrameQueue_.empty()) firstFrameQueue_.swap(starting);

    runMoment(1);
    resumeRoutines();
    runDueCalls();
    runMoment(2);

    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->frameEnded(*this);

    // In this order, routines stopped and holes left by the destructions are cleared in the same
    // frame.
    flushDestructions(false);
    sweepRoutines();
    compactMoments();
    // Cleared before the scene switch, so that a DispatchScope ending there can carry out
    // destructions itself; inside a frame it leaves them to the flush above.
    inFrame_ = false;
    applySceneSwitch();
}

// Returns the list for a type slot, building it on the first request; from then on makeLive and
// makeNotLive keep it up. The reference stays good because each list has its own allocation, but
// the vector can grow whenever a component goes live.
const std::vector<Component*>& World::liveOfType(std::size_t slot, bool (*matches)(Component&)) const {
    if (slot < liveBySlot_.size() && liveBySlot_[slot]) return liveBySlot_[slot]->live;
    // The first time: those live now, depth first in file order; later ones join the end.
    auto t = std::make_unique<LiveOfType>(LiveOfType{matches, {}});
    visitObjects([&](SceneObject& o) {
        for (const auto& c : o.components_)
            if (c->live_ && matches(*c)) t->live.push_back(c.get());
        return false;
    });
    // Slots can be asked for in any order: slot 5 with a size of 2 grows the table to 6 and leaves
    // 2 to 4 null until they are requested.
    if (slot >= liveBySlot_.size()) liveBySlot_.resize(slot + 1, nullptr);
    liveBySlot_[slot] = t.get();
    liveOfType_.push_back(std::move(t));
    return liveOfType_.back()->live;
}

// Calls one moment (0 physics, 1 frame, 2 late) on the listed components whose first frame is
// done. One switched off and on during the pass moves to the end: with three entries, slot 1
// becomes a hole and the new slot 3 is first reached in the next pass.
void World::runMoment(int moment) {
    std::vector<Component*>& list = moments_[moment];
    const auto bit = static_cast<std::uint8_t>(1u << moment);
    // Only those live when the pass began; the list may grow (and move) during it.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->firstFrameDone_) continue;
        switch (moment) {
            case 0: c->onPhysicsStep(); break;
            case 1: c->onFrame(); break;
            default: c->onLateFrame(); break;
        }
        // The call may have disabled c, or disabled and enabled it again, so the entry is cleared
        // only if it is still c.
        if ((c->skippedMoments_ & bit) && list[i] == c) {
            list[i] = nullptr;  // its class does not use this moment: never called for it again
            momentHoles_[moment] = true;
        }
    }
}

// Must not run during a moment pass, because it shifts entries. [A, null, C] becomes [A, C], and
// C's slot goes from 2 to 1.
void World::compactMoments() {
    dropStaleLive();
    // Only lists that lost members since the last frame, so a steady frame rewrites nothing.
    for (int m = 0; m < 3; ++m) {
        if (!momentHoles_[m]) continue;
        momentHoles_[m] = false;
        std::vector<Component*>& list = moments_[m];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->momentSlot_[m] = static_cast<std::uint32_t>(i);
    }
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    // Only the object has to be active; a disabled component may still start a routine.
    if (!owner.object_ || !owner.object_->activeInHierarchy_ || owner.destroyed_) {
        log::warn("a routine cannot start on the inactive object \"{}\"; nothing runs",
                  owner.object_ ? owner.object_->path() : std::string("(detached)"));
        return {};
    }
    std::unique_ptr<RoutineEntry> entry;
    if (spareRoutines_.empty()) {
        entry = std::make_unique<RoutineEntry>();
    } else {
        entry = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
    }
    entry->id = RoutineId{nextRoutineId_++};
    entry->owner = &owner;
    entry->state = RoutineState{};
    entry->state.clock = &time_;
    entry->state.current = routine.handle();
    // The promise keeps a pointer into the entry, so entries live on the heap and stay put when
    // routines_ reallocates.
    routine.handle().promise().state = &entry->state;
    entry->root = std::move(routine);
    entry->stopped = false;
    // Counts as resumed in this frame, so resumeRoutines leaves it alone until the next: started
    // in frame 10, a next-frame wait ends in frame 11.
    entry->lastResumedFrame = time_.frameCount();
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    owner.hadRoutine_ = true;
    // A routine runs at once up to its first wait.
    ++resumeDepth_;
    e.state.current.resume();
    --resumeDepth_;
    // An exception is logged and ends the routine. The id is returned even then, or when the
    // routine has already finished.
    if (e.state.error) {
        try { std::rethrow_exception(e.state.error); }
        catch (const std::exception& ex) { log::error("a routine of \"{}\" failed: {}", owner.object_->path(), ex.what()); }
        catch (...) { log::error("a routine of \"{}\" failed", owner.object_->path()); }
        e.state.done = true;
    }
    return e.id;
}

// Only marks the entry, so a routine can stop itself while it runs; sweepRoutines destroys its
// frame later.
void World::stopRoutine(Component& owner, RoutineId id) {
    for (auto& e : routines_)
        if (e->owner == &owner && e->id.value == id.value) e->stopped = true;
}

void World::stopAllRoutines(Component& owner) {
    if (!owner.hadRoutine_) return;
    for (auto& e : routines_)
        if (e->owner == &owner) e->stopped = true;
}

void World::resumeRoutines() {
    // Routines started during this pass have already run up to their first wait, so the count is
    // fixed beforehand.
    const std::size_t count = routines_.size();
    const std::int64_t frame = time_.frameCount();
    ++resumeDepth_;
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.state.done || e.lastResumedFrame == frame) continue;
        RoutineState& s = e.state;
        bool ready = false;
        switch (s.wait) {
            case RoutineState::Wait::NextFrame: ready = true; break;
            // The small tolerance absorbs rounding: a wait until 2.0 is over at 1.9999999995.
            case RoutineState::Wait::GameTime: ready = time_.gameTime() + 1e-9 >= s.until; break;
            case RoutineState::Wait::RealTime: ready = time_.realTime() + 1e-9 >= s.until; break;
            case RoutineState::Wait::Condition: ready = !s.condition || s.condition(); break;
        }
        // Evaluating the condition may itself have stopped the routine, so stopped is read again.
        if (!ready || e.stopped) continue;
        e.lastResumedFrame = frame;
        s.current.resume();
        if (s.error) {
            const std::string where = e.owner->object_ ? e.owner->object_->path() : std::string("?");
            try { std::rethrow_exception(s.error); }
            catch (const std::exception& ex) { log::error("a routine of \"{}\" failed: {}", where, ex.what()); }
            catch (...) { log::error("a routine of \"{}\" failed", where); }
            s.done = true;
        }
    }
    --resumeDepth_;
}

void World::sweepRoutines() {
    if (resumeDepth_ > 0) return;  // never destroy a frame that may be running
    const auto ended = [](const RoutineEntry& e) { return e.stopped || e.state.done; };
    // The ended frames go first, in order (their locals' destructors run as before); then their
    // entries become spares and the others close up, keeping their order.
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (ended(*routines_[i])) routines_[i]->root = Routine();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (ended(*routines_[i])) {
            routines_[i]->root = Routine();  // one stopped by a destructor above
            // Resetting the state also releases whatever the wait condition had captured, instead
            // of holding it in the spare.
            routines_[i]->state = RoutineState{};
            routines_[i]->owner = nullptr;
            spareRoutines_.push_back(std::move(routines_[i]));
        } else {
            if (kept != i) routines_[kept] = std::move(routines_[i]);
            ++kept;
        }
    }
    routines_.resize(kept);
}

// ---------------------------------------------------------------- delayed calls

void World::scheduleCall(Component& owner, std::string_view operation, float delay, float repeat) {
    // The name is checked now, so a misspelt operation is reported where it is scheduled and not
    // when it falls due.
    const ClassInfo* info = registry_.classOf(owner);
    if (!info || registry_.findOperations(*info, operation).empty()) {
        log::error("cannot call \"{}\" later on \"{}\": {} has no such operation", operation,
                   owner.object_ ? owner.object_->path() : std::string("?"),
                   info ? info->name : std::string("an unregistered component"));
        return;
    }
    owner.hadCall_ = true;
    // Negative delays and repeats count as zero, and a repeat of zero means a single call.
    delayedCalls_.push_back({&owner, std::string(operation), time_.gameTime() + std::max(0.f, delay),
                             std::max(0.f, repeat), nextCallSequence_++});
}

void World::cancelCalls(Component& owner, std::string_view operation, bool all) {
    std::erase_if(delayedCalls_, [&](const DelayedCall& d) { return d.owner == &owner && (all || d.operation == operation); });
}

// With any set, every call of the owner counts, whatever its name. A single call is erased before
// it runs, so it is not pending inside its own operation.
bool World::isCallPending(const Component& owner, std::string_view operation, bool any) const {
    return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& d) {
        return d.owner == &owner && (any || d.operation == operation);
    });
}

void World::runDueCalls() {
    // Due calls in the order they fall due; a call scheduled while these run waits for a later frame.
    const double now = time_.gameTime() + 1e-9;
    // Copies, because the operations called below may schedule or cancel and so change
    // delayedCalls_.
    std::vector<DelayedCall> due;
    for (const DelayedCall& d : delayedCalls_)
        if (d.due <= now) due.push_back(d);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
    for (const DelayedCall& d : due) {
        auto it = std::find_if(delayedCalls_.begin(), delayedCalls_.end(),
                               [&](const DelayedCall& x) { return x.sequence == d.sequence; });
        if (it == delayedCalls_.end()) continue;  // cancelled by an earlier call
        // Rescheduled or erased before the call, so the operation can cancel its own repeats. The
        // next time counts from the due time and not from now: due at 1.0, repeating every 0.5 and
        // run at 1.2, it is next due at 1.5.
        if (it->repeat > 0) it->due += it->repeat;
        else delayedCalls_.erase(it);
        Component& owner = *d.owner;
        std::string error;
        registry_.call(*registry_.classOf(owner), &owner, d.operation, {}, error);
        if (!error.empty()) log::error("delayed call on \"{}\": {}", owner.object_->path(), error);
    }
}

}  // namespace furrow
