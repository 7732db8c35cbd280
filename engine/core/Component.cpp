#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace furrow {

Component::Component() = default;

Component::~Component() {
    // Its world still lists it among the live components of a type, marked to be taken out: the
    // lists are compacted now, while every component they hold is still there to be looked at.
    if (inStaleLiveList_ && object_) object_->world().dropStaleLive();
}

World& Component::world() const { return object().world(); }
const Time& Component::time() const { return object().world().time(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object_ || destroyed_ || !created_ || !object_->activeInHierarchy()) return;
    // A component may switch itself while it is being created, before it went live.
    if (enabled && !live_) world().makeLive(*this);
    else if (!enabled && live_) world().makeNotLive(*this, false);
}

RoutineId Component::startRoutine(Routine routine) { return world().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(*this, id); }
void Component::stopAllRoutines() { world().stopAllRoutines(*this); }

void Component::callLater(std::string_view operation, float delay, float repeat) {
    world().scheduleCall(*this, operation, delay, repeat);
}
void Component::cancelCall(std::string_view operation) { world().cancelCalls(*this, operation, false); }
void Component::cancelAllCalls() { world().cancelCalls(*this, {}, true); }
bool Component::isCallPending(std::string_view operation) const { return world().isCallPending(*this, operation, false); }
bool Component::isAnyCallPending() const { return world().isCallPending(*this, {}, true); }

}  // namespace furrow
