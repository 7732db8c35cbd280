#pragma once
// A component lives on a scene object and, while it is enabled and its object is active in the
// hierarchy, receives the moments of the frame (see World for their order). Game behaviours
// derive from it and override the moments they need.
#include "engine/base/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace furrow {

class Collider;
class SceneObject;
class TypeRegistry;
class World;
class Time;

class Component : public Handled {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const {
        assert(object_ && "component is not attached to an object");
        return *object_;
    }
    World& world() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // True while the component receives its moments: enabled and its object active in the hierarchy.
    bool isLive() const { return live_; }
    bool isDestroyed() const { return destroyed_; }

    // Components on the same object.
    template <class T>
    T* get() const;

    // Routines belong to this component: they end when it is destroyed, when its object stops
    // being active in the hierarchy, or when stopped here; disabling the component alone keeps
    // them running. Starting one on an inactive object is logged and runs nothing.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls the bindable operation `operation` (no arguments) of this component after `delay`
    // game seconds, and then every `repeat` seconds when repeat > 0.
    void callLater(std::string_view operation, float delay, float repeat = 0);
    void cancelCall(std::string_view operation);
    void cancelAllCalls();
    bool isCallPending(std::string_view operation) const;
    bool isAnyCallPending() const;

protected:
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onFirstFrame() {}
    // The world calls these three only on components that override them: the first call of a
    // default one tells it that the component has nothing to do at that moment.
    virtual void onFrame() { skippedMoments_ |= kFrameMoment; }
    virtual void onPhysicsStep() { skippedMoments_ |= kPhysicsMoment; }
    virtual void onLateFrame() { skippedMoments_ |= kLateMoment; }
    virtual void onDestroyed() {}
    // The other side of a contact is passed as its collider.
    virtual void onTriggerEntered(Collider&) {}
    virtual void onTriggerStaying(Collider&) {}
    virtual void onTriggerLeft(Collider&) {}
    virtual void onCollided(Collider&) {}

private:
    friend class World;
    friend class SceneObject;
    friend class PhysicsMessages;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool firstFrameDone_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    // Moments of the frame kept in lists by the world, as bits and as indexes into its lists.
    static constexpr std::uint8_t kPhysicsMoment = 1, kFrameMoment = 2, kLateMoment = 4;
    std::uint8_t skippedMoments_ = 0;  // moments this component's class does not override
    // Set once it started a routine or scheduled a call (never cleared): the world's routine and
    // call lists are searched for a component only when they may hold it.
    bool hadRoutine_ = false;
    bool hadCall_ = false;
    // Taken out of the world's by-type lists of live components lazily (World::dropStaleLive):
    // until then its destructor has those lists compacted before its memory goes.
    bool inStaleLiveList_ = false;
    std::uint32_t momentSlot_[3] = {0, 0, 0};  // slot in each of the world's moment lists
};

// Moments are protected so that only the engine calls them; engine parts that deliver messages
// (physics) go through this.
class PhysicsMessages {
public:
    static void triggerEntered(Component& c, Collider& other) { c.onTriggerEntered(other); }
    static void triggerStaying(Component& c, Collider& other) { c.onTriggerStaying(other); }
    static void triggerLeft(Component& c, Collider& other) { c.onTriggerLeft(other); }
    static void collided(Component& c, Collider& other) { c.onCollided(other); }
};

}  // namespace furrow

#include "engine/core/SceneObject.h"

namespace furrow {
template <class T>
T* Component::get() const {
    return object().get<T>();
}
}  // namespace furrow
