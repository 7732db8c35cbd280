#pragma once
// The world runs the frame loop over the loaded scenes: the active scene and the persistent scene
// of objects kept across loads. The order of the moments is fixed here and nowhere else:
//
//   per frame: input and other systems' frame start;
//              physics steps (0 or more): components' physics step, then systems' step
//                (contacts, trigger and collision messages);
//              first-frame calls (components enabled for the first time since the last frame);
//              frame updates;
//              resumed routines, then due delayed calls;
//              late updates;
//              systems' frame end;
//              pending destructions (children first: disabled, then destroyed);
//              a pending scene switch.
//
// Passes walk the state as it was when they began: what is enabled during a pass waits for the
// next frame, what is disabled or destroyed during it is skipped.
#include "engine/base/Ref.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace furrow {

class Component;
class TypeRegistry;

// An engine service hooked into the frame (physics, input, audio...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void frameStarted(World&) {}
    virtual void physicsStepped(World&) {}
    virtual void frameEnded(World&) {}
    // A newly installed active scene has just started (its objects were created and enabled).
    virtual void sceneStarted(World&, Scene&) {}
};

class World {
public:
    explicit World(TypeRegistry& registry);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    TypeRegistry& registry() const { return registry_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // The date and time the game sees (daily rewards); tests and the console move it.
    WallClock& wallClock() { return wallClock_; }
    const WallClock& wallClock() const { return wallClock_; }
    // The one random source of the game; a run seeds it to repeat exactly.
    Random& random() const { return random_; }

    // ---- scenes ----
    Scene& activeScene() const { return *activeScene_; }
    Scene& persistentScene() const { return *persistentScene_; }
    // Running scenes in search order: the active scene, then the persistent one.
    std::vector<Scene*> scenes() const;
    // A detached scene to fill; install it with switchScene.
    std::unique_ptr<Scene> makeScene(std::string name, int buildIndex = -1);
    // Replaces the active scene with `scene`: at the end of the current frame when called during
    // one, at once otherwise. The old scene's objects are disabled and destroyed, then the new
    // one starts (created and enabled, object by object in file order).
    void switchScene(std::unique_ptr<Scene> scene);
    bool isSceneSwitchPending() const { return pendingScene_ != nullptr; }
    // Moves a root object (with its subtree) into the persistent scene.
    void keepAcrossLoads(SceneObject& root);

    // ---- objects ----
    // A new object in the active scene (or under `parent`, in the parent's scene).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Copies an object and its subtree with every component's fields; references that point into
    // the original subtree point into the copy. The copy goes under `parent` (or is a root of the
    // active scene) and becomes live as one subtree.
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    // Destruction takes effect at the end of the frame, or `delay` game seconds later.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);

    // ---- queries over running scenes (depth first, file order) ----
    SceneObject* findByName(std::string_view name) const;  // active objects only
    SceneObject* findWithTag(std::string_view tag) const;  // active objects only
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // By path from a root, inactive objects included.
    SceneObject* findByPath(std::string_view path) const;
    // Whether `a` comes before `b` in the order of the queries (the active scene before the
    // persistent one, depth first, a parent before its children). Walks up, not over, the scene.
    bool precedes(const SceneObject& a, const SceneObject& b) const;
    template <class T>
    T* findFirst() const {
        T* found = nullptr;
        visitObjects([&](SceneObject& o) {
            if (!o.activeInHierarchy()) return false;
            found = o.get<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> out;
        visitObjects([&](SceneObject& o) {
            if (includeInactive || o.activeInHierarchy())
                o.visitAll<T>([&](T* t) { out.push_back(t); });
            return false;
        });
        return out;
    }
    // Calls `visit` with each live component of type T (or derived), in the order they went live,
    // from a list the world keeps from the first such call on (no walk over the objects). The
    // visit must not enable or disable components of type T.
    template <class T, class Visit>
    void forEachLive(Visit&& visit) const {
        using U = std::remove_cv_t<T>;
        const std::vector<Component*>& list =
            liveOfType(typeSlot<LiveOfType, U>(), [](Component& c) { return componentCast<U>(&c) != nullptr; });
        for (std::size_t i = 0; i < list.size(); ++i)
            if (isLive(list[i])) visit(componentCast<U>(list[i]));  // not those leaving the list
    }
    // Visits every object of the running scenes, depth first; stops when `visit` returns true.
    template <class Visit>
    void visitObjects(Visit&& visit) const {
        for (const Scene* scene : {activeScene_.get(), persistentScene_.get()})
            for (std::size_t i = 0; i < scene->roots_.size(); ++i)
                if (visitSubtree(*scene->roots_[i], visit)) return;
    }

    // ---- services ----
    // Engine services (input, physics, the scene loader...) that components reach through their
    // world. The world does not own them.
    template <class T>
    void provide(T* service) {
        const std::size_t slot = typeSlot<ServiceSlots, T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    template <class T>
    T* service() const {
        const std::size_t slot = typeSlot<ServiceSlots, T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }

    // ---- the frame ----
    void addSystem(WorldSystem& system);
    void removeSystem(WorldSystem& system);
    void runFrame(float realSeconds);
    bool inFrame() const { return inFrame_; }
    // Whether anything draws this world's frames (a window does; headless runs do not). Parts whose
    // work only makes the picture (a mesh rebuilt to be drawn) may leave it undone while nothing
    // draws; whatever game rules, tests and scripts read stays the same either way.
    bool framesDrawn() const { return framesDrawn_; }
    void setFramesDrawn(bool drawn) { framesDrawn_ = drawn; }
    // Live components in the order they went live (for systems that dispatch their own messages).
    std::size_t liveComponentCount() const;
    // Disables and destroys everything; used at shutdown.
    void clear();

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;

    struct RoutineEntry;
    struct DelayedCall;
    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due;
    };

    template <class Visit>
    static bool visitSubtree(SceneObject& o, Visit& visit) {
        if (o.destroyPending_) return false;
        if (visit(o)) return true;
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            if (visitSubtree(*o.children_[i], visit)) return true;
        return false;
    }
    void startScene(Scene& scene);
    void activateSubtree(SceneObject& object);
    void deactivateSubtree(SceneObject& object);
    void bringToLife(Component& component);
    void makeLive(Component& component);
    void makeNotLive(Component& component, bool objectWentInactive);
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void runDestroyHooksOfRoots(Scene& scene);
    void runDestroyHooks(SceneObject& object);
    void runDestroyHooks(Component& component);
    void attachDetached(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene& scene);

    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(Component& owner, RoutineId id);
    void stopAllRoutines(Component& owner);
    void resumeRoutines();
    void sweepRoutines();

    void scheduleCall(Component& owner, std::string_view operation, float delay, float repeat);
    void cancelCalls(Component& owner, std::string_view operation, bool all);
    bool isCallPending(const Component& owner, std::string_view operation, bool any) const;
    void runDueCalls();

    void flushDestructions(bool all);
    void applySceneSwitch();

    TypeRegistry& registry_;
    Time time_;
    WallClock wallClock_;
    mutable Random random_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> pendingScene_;
    std::vector<WorldSystem*> systems_;
    struct ServiceSlots;
    std::vector<void*> services_;  // by typeSlot<ServiceSlots, T>

    // The components to call at each moment (physics step, frame, late frame), in the order they
    // went live; nulls mark those that stopped being live or turned out not to use the moment,
    // and are taken out at the end of a frame that made any.
    std::vector<Component*> moments_[3];
    bool momentHoles_[3] = {false, false, false};
    std::size_t liveCount_ = 0;
    // Live components of the types forEachLive was asked for. A component that stops being live
    // stays in them, marked, until dropStaleLive takes the marked ones out in one pass (at the end
    // of a frame, before a destruction frees components, or before one goes live again): taking a
    // scene's thousands out one at a time would walk the lists once for each.
    struct LiveOfType {
        bool (*matches)(Component&);
        std::vector<Component*> live;
        bool stale = false;
    };
    bool liveStale_ = false;  // some list holds components no longer live
    // Which of those lists a class of component belongs in, by its dynamic type: bit i for list i
    // (the first 64; a later list is asked each time), found once per class instead of a cast per
    // list for every component that goes live or stops. `known`: the lists the bits cover so far.
    struct ListsOfClass {
        std::uint64_t bits = 0;
        std::size_t known = 0;
    };
    std::unordered_map<const std::type_info*, ListsOfClass> listsOfClass_;
    std::uint64_t listsOf(Component& component);
    template <class Each>
    void forEachListOf(Component& component, Each&& each);
    static bool isLive(const Component* c);  // Component is only declared here
    void dropStaleLive();
    mutable std::vector<std::unique_ptr<LiveOfType>> liveOfType_;
    mutable std::vector<LiveOfType*> liveBySlot_;  // by typeSlot<LiveOfType, T>; null: not asked for yet
    const std::vector<Component*>& liveOfType(std::size_t slot, bool (*matches)(Component&)) const;
    void runMoment(int moment);
    void compactMoments();
    std::vector<Ref<Component>> firstFrameQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;  // ended ones' places, taken by the next
    std::uint64_t nextRoutineId_ = 1;
    int resumeDepth_ = 0;
    std::vector<DelayedCall> delayedCalls_;
    std::uint64_t nextCallSequence_ = 1;
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<PendingDestroy> dueDestroys_;  // flushDestructions' working list
    bool inFrame_ = false;
    bool framesDrawn_ = true;
    // Moments running outside a frame (scene start, activation, adding components): destruction
    // asked for meanwhile waits until the outermost of them has returned.
    int dispatchDepth_ = 0;
    bool flushing_ = false;
    friend struct DispatchScope;
};

}  // namespace furrow
