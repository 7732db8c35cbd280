// The world's objects and scenes: creating, activating, copying, finding and destroying them.
// The frame loop is in WorldFrame.cpp.
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/WorldInternals.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cassert>

namespace furrow {

World::World(TypeRegistry& registry)
    : registry_(registry),
      activeScene_(std::make_unique<Scene>(*this, "untitled", -1)),
      persistentScene_(std::make_unique<Scene>(*this, "persistent", -1)) {
    // Both scenes are still empty, so they can be marked running without startScene.
    // attachDetached brings objects to life only in a running scene.
    activeScene_->running_ = true;
    persistentScene_->running_ = true;
    // Lets a reference to a component be resolved from an object's id and a type: the first
    // component on that object that is an instance of the type wins. The lambda captures nothing
    // and asks the object's own world for the registry. A dead object, an unregistered type or no
    // match gives null.
    registry_.setComponentFinder([](HandleId id, std::type_index type) -> Handled* {
        SceneObject* object = Ref<SceneObject>::fromId(id).get();
        if (!object) return nullptr;
        const ClassInfo* wanted = object->world().registry().find(type);
        if (!wanted) return nullptr;
        for (const auto& c : object->components())
            if (object->world().registry().isInstance(*c, *wanted)) return c.get();
        return nullptr;
    });
}

// The hooks run in the destructor's body, while the members they may use still exist.
World::~World() { clear(); }

void World::clear() {
    // A scene still waiting to be installed has never started, so it is dropped without running
    // any hooks.
    pendingScene_.reset();
    // Everything goes: destruction asked for by a hook meanwhile must not take objects out of
    // the lists being walked, so it only queues (and the queue is dropped below).
    const bool wasFlushing = flushing_;
    flushing_ = true;
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        // Within a scene all hooks run before any object is freed, so a hook can still reach the
        // scene's other objects. The active scene goes first, while the persistent objects are
        // still there.
        runDestroyHooksOfRoots(*scene);
        for (auto& e : routines_) e->stopped = true;
        sweepRoutines();
        scene->roots_.clear();
    }
    flushing_ = wasFlushing;
    delayedCalls_.clear();
    pendingDestroys_.clear();
    firstFrameQueue_.clear();
    // These lists hold plain pointers to components that have just been freed, so they must be
    // emptied before anything walks them again.
    for (auto& list : moments_) list.clear();
    for (auto& t : liveOfType_) {
        t->live.clear();
        t->stale = false;
    }
    liveStale_ = false;
    liveCount_ = 0;
}

// ---------------------------------------------------------------- scenes

std::vector<Scene*> World::scenes() const { return {activeScene_.get(), persistentScene_.get()}; }

std::unique_ptr<Scene> World::makeScene(std::string name, int buildIndex) {
    return std::make_unique<Scene>(*this, std::move(name), buildIndex);
}

void World::switchScene(std::unique_ptr<Scene> scene) {
    assert(scene && !scene->running_);
    // Takes ownership. A second switch requested in the same frame replaces the first, whose scene
    // is then dropped unstarted.
    pendingScene_ = std::move(scene);
    if (!inFrame_) applySceneSwitch();
}

void World::applySceneSwitch() {
    if (!pendingScene_) return;
    std::unique_ptr<Scene> old = std::move(activeScene_);
    // The new scene is installed before the old one's hooks run. A root object that such a hook
    // instantiates therefore lands in the new scene, which is not running yet, and comes to life
    // with it in startScene.
    activeScene_ = std::move(pendingScene_);
    {
        // As in clear(): destruction asked for by the old scene's last moments only queues, so
        // the list of roots being walked stays whole.
        const bool wasFlushing = flushing_;
        flushing_ = true;
        runDestroyHooksOfRoots(*old);
        flushing_ = wasFlushing;
    }
    sweepRoutines();
    // Drop what referred to the old scene's objects.
    std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return !p.object && !p.component; });
    old.reset();
    startScene(*activeScene_);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneStarted(*this, *activeScene_);
}

void World::startScene(Scene& scene) {
    DispatchScope scope(*this);
    // Set before the loop so that objects attached by a hook go live at once. If the loop then
    // reaches such a root, created_ and live_ keep its hooks from running twice. The index and the
    // reference to the object itself, not to its slot, stay valid when the list grows.
    scene.running_ = true;
    // Objects in file order, depth first; each component is created and enabled before the next.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) {
        SceneObject& root = *scene.roots_[i];
        if (root.activeSelf_) activateSubtree(root);
    }
}

void World::keepAcrossLoads(SceneObject& root) {
    if (root.parent_) {
        log::warn("only root objects can be kept across scene loads; \"{}\" has a parent", root.path());
        return;
    }
    if (root.scene_ == persistentScene_.get()) return;
    Scene* from = root.scene_;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](auto& p) { return p.get() == &root; });
    assert(it != from->roots_.end());
    // Only the owning pointer changes lists. The object keeps its address and no hooks run, so
    // pointers to it and its running state survive the move.
    std::unique_ptr<SceneObject> moved = std::move(*it);
    from->roots_.erase(it);
    std::vector<SceneObject*> stack{moved.get()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Every descendant stores its scene too, and createObject reads it from the parent, so the
        // whole subtree has to be updated.
        o->scene_ = persistentScene_.get();
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    persistentScene_->roots_.push_back(std::move(moved));
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    Scene& scene = parent ? *parent->scene_ : *activeScene_;
    return scene.createObject(std::move(name), parent);
}

void World::activateSubtree(SceneObject& object) {
    if (object.destroyPending_) return;
    DispatchScope scope(*this);
    // Set before the components are visited, because bringToLife makes a component live only when
    // its object is active in the hierarchy.
    object.activeInHierarchy_ = true;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;  // a component's moment deactivated its own object
        bringToLife(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (!object.activeInHierarchy_) return;
        // A child that a hook has just added under this active object may already be live, so it
        // is not activated again.
        if (child.activeSelf_ && !child.activeInHierarchy_) activateSubtree(child);
    }
}

void World::deactivateSubtree(SceneObject& object) {
    if (!object.activeInHierarchy_) return;
    DispatchScope scope(*this);
    // Cleared before any hook runs, so hooks see the object as inactive. activeSelf_ is left alone
    // throughout the subtree, which lets a later activation restore the same children.
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // A component that is not live, such as a disabled one, may still own routines, and these
        // must stop with the object as well.
        if (c.live_) makeNotLive(c, true);
        else stopAllRoutines(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) deactivateSubtree(*object.children_[i]);
}

void World::bringToLife(Component& c) {
    if (c.destroyed_) return;
    DispatchScope scope(*this);
    // onCreated runs once in a component's life, even if the component is disabled. It may disable
    // or deactivate its own side, so every condition is tested again before going live.
    if (!c.created_) {
        c.created_ = true;
        c.onCreated();
    }
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.object_->activeInHierarchy_) makeLive(c);
}

void World::destroy(SceneObject& object, float delay) {
    // The due time is in game time: at 12.5 s a delay of 2 gives 14.5, and a paused game keeps it
    // waiting. A negative delay counts as 0.
    pendingDestroys_.push_back({Ref<SceneObject>(&object), {}, time_.gameTime() + std::max(0.f, delay)});
    // Outside a frame, with no hook or flush running, the object is already gone when this
    // returns, so the caller must not use its reference afterwards. Otherwise the request stays
    // queued.
    if (!inFrame_ && dispatchDepth_ == 0 && !flushing_ && delay <= 0) flushDestructions(false);
}

void World::destroy(Component& component, float delay) {
    pendingDestroys_.push_back({{}, Ref<Component>(&component), time_.gameTime() + std::max(0.f, delay)});
    if (!inFrame_ && dispatchDepth_ == 0 && !flushing_ && delay <= 0) flushDestructions(false);
}

// The order matters: the component stops being live, loses its routines and delayed calls, and
// only then gets its last hook. destroyed_ is set before that hook, so a nested or repeated
// request does nothing. A component that was never created gets no onDestroyed.
void World::runDestroyHooks(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) makeNotLive(c, true);
    stopAllRoutines(c);
    if (c.hadCall_) std::erase_if(delayedCalls_, [&](const DelayedCall& d) { return d.owner == &c; });
    c.destroyed_ = true;
    if (c.created_) c.onDestroyed();
}

void World::runDestroyHooksOfRoots(Scene& scene) {
    // By index: a component's last moment may move one of its objects to the root of the scene
    // it is leaving, which grows the list being walked.
    for (std::size_t i = 0; i < scene.roots_.size(); ++i)
        if (SceneObject* root = scene.roots_[i].get()) runDestroyHooks(*root);
}

void World::runDestroyHooks(SceneObject& object) {
    // Marked before any hook runs, so queries pass over this subtree and activateSubtree refuses
    // to revive the object. The children's hooks run while this object still counts as active; its
    // own components follow after the flag is cleared.
    object.destroyPending_ = true;
    for (std::size_t i = 0; i < object.children_.size(); ++i) runDestroyHooks(*object.children_[i]);
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) runDestroyHooks(*object.components_[i]);
}

void World::destroyNow(SceneObject& object) {
    runDestroyHooks(object);
    sweepRoutines();
    // The list and the position are looked up only after the hooks, since a hook may have moved
    // the object or changed its siblings. Erasing the entry frees the object with its subtree, so
    // nothing may touch it after that.
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
    assert(it != siblings.end());
    siblings.erase(it);
}

void World::destroyNow(Component& component) {
    runDestroyHooks(component);
    sweepRoutines();
    auto& list = component.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    assert(it != list.end());
    list.erase(it);
}

void World::flushDestructions(bool all) {
    // A hook that asks for destruction during a flush only adds to the queue, and the next round
    // of the loop below picks it up. The guard object resets the flag on every way out.
    if (flushing_) return;
    flushing_ = true;
    struct Done { bool& flag; ~Done() { flag = false; } } done{flushing_};
    // Destroying may queue more destructions (a component's destroyed moment); loop until stable.
    for (int round = 0; round < 16 && !pendingDestroys_.empty(); ++round) {
        // The due ones move to a list kept from call to call (no allocation once it is big
        // enough); the others stay queued in order.
        std::vector<PendingDestroy>& due = dueDestroys_;
        due.clear();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
            PendingDestroy& p = pendingDestroys_[i];
            // Compacts in place. With A and C due but B and D not, B moves to slot 0 and D to slot
            // 1, and the last two slots are erased. The small tolerance absorbs rounding in the
            // summed game time.
            if (all || p.due <= time_.gameTime() + 1e-9) due.push_back(std::move(p));
            else if (kept++ != i) pendingDestroys_[kept - 1] = std::move(p);
        }
        pendingDestroys_.erase(pendingDestroys_.begin() + static_cast<std::ptrdiff_t>(kept), pendingDestroys_.end());
        if (due.empty()) return;
        for (auto& p : due) {
            // An entry whose target was freed by an earlier one, such as a child queued after its
            // parent or the same object queued twice, resolves to null and is skipped.
            if (SceneObject* o = p.object.get()) destroyNow(*o);
            else if (Component* c = p.component.get()) destroyNow(*c);
        }
        due.clear();
    }
}

// ---------------------------------------------------------------- copies

namespace {

struct CopyMap {
    std::unordered_map<HandleId, SceneObject*> objects;
    std::unordered_map<HandleId, Component*> components;

    // Returns the value with references into the original subtree redirected to their copies.
    // References to anything else, null included, are not in the maps and stay as they are. Lists
    // and records are rebuilt element by element, so nested references are found too.
    Value remap(const Value& v) const {
        if (auto o = v.as<Ref<SceneObject>>()) {
            auto it = objects.find(o->id());
            return it == objects.end() ? v : Value(Ref<SceneObject>(it->second));
        }
        if (auto c = v.as<Ref<Component>>()) {
            auto it = components.find(c->id());
            return it == components.end() ? v : Value(Ref<Component>(it->second));
        }
        if (const ValueList* list = v.list()) {
            ValueList out;
            out.reserve(list->size());
            for (const Value& e : *list) out.push_back(remap(e));
            return Value(std::move(out));
        }
        if (const RecordValue* record = v.record()) {
            RecordValue out{record->type, {}};
            for (const auto& [name, field] : record->fields) out.fields.emplace_back(name, remap(field));
            return Value(std::move(out));
        }
        return v;
    }
};

}  // namespace

SceneObject& World::instantiate(const SceneObject& original, SceneObject* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;

    // First the structure, detached so no moment runs while fields are still being copied.
    auto copyTree = [&](auto& self, const SceneObject& from) -> std::unique_ptr<SceneObject> {
        auto to = std::make_unique<SceneObject>(*this, from.name_);
        to->tag_ = from.tag_;
        to->activeSelf_ = from.activeSelf_;
        to->transform_.setLocalPosition(from.transform_.localPosition());
        to->transform_.setLocalRotation(from.transform_.localRotation());
        to->transform_.setLocalScale(from.transform_.localScale());
        map.objects[from.handleId()] = to.get();
        for (const auto& c : from.components_) {
            // A component that has already had its last hook may still be in the list until it is
            // erased; it is not copied.
            if (c->destroyed_) continue;
            const ClassInfo* info = registry_.classOf(*c);
            assert(info && info->factory && "copying a component type that is not registered");
            std::unique_ptr<Component> made = info->factory();
            made->object_ = to.get();
            made->enabled_ = c->enabled_;
            map.components[c->handleId()] = made.get();
            pairs.emplace_back(c.get(), made.get());
            to->components_.push_back(std::move(made));
        }
        for (const auto& child : from.children_) {
            auto copy = self(self, *child);
            copy->parent_ = to.get();
            to->children_.push_back(std::move(copy));
        }
        return to;
    };
    std::unique_ptr<SceneObject> root = copyTree(copyTree, original);

    // Fields are written in a second pass, when every copy exists and is in the map. A component
    // on the first object can therefore refer to one on the last.
    for (auto& [from, to] : pairs) {
        const ClassInfo* info = registry_.classOf(*from);
        for (const FieldInfo* field : registry_.allFields(*info)) {
            if (field->isProperty()) continue;
            std::string error = field->write(to, map.remap(field->read(from, registry_)), registry_);
            assert(error.empty() && "a field's own value did not copy back");
            (void)error;
        }
    }

    SceneObject& ref = *root;
    attachDetached(std::move(root), parent, parent ? *parent->scene_ : *activeScene_);
    return ref;
}

void World::attachDetached(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene& scene) {
    SceneObject& ref = *object;
    std::vector<SceneObject*> stack{&ref};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // The whole subtree needs its scene before activation, because hooks may create objects
        // under any part of it.
        o->scene_ = &scene;
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    ref.parent_ = parent;
    (parent ? parent->children_ : scene.roots_).push_back(std::move(object));
    // A world matrix worked out while the object was detached leaves out the new parent, so it
    // must be computed afresh.
    ref.transform_.markDirty();
    // In a scene that is not running, the subtree stays dormant until startScene reaches it.
    if (scene.running_ && ref.activeSelf_ && (!parent || parent->activeInHierarchy_)) activateSubtree(ref);
}

// ---------------------------------------------------------------- queries

SceneObject* World::findByName(std::string_view name) const {
    SceneObject* found = nullptr;
    visitObjects([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.name_ == name) found = &o;
        return found != nullptr;
    });
    return found;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    visitObjects([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) found = &o;
        return found != nullptr;
    });
    return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    visitObjects([&](SceneObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
        return false;
    });
    return out;
}

SceneObject* World::findByPath(std::string_view path) const {
    // A leading slash is optional. If both scenes have the path, the object in the active scene
    // wins.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    for (Scene* scene : scenes())
        if (SceneObject* o = scene->find(path)) return o;
    return nullptr;
}

// Raises the deeper object to the other's depth, then raises both until they share a parent, and
// compares their places there. If P and Q are children of R in that order, a child of P and a
// child of Q climb one step to P and Q, and the answer is true.
bool World::precedes(const SceneObject& a, const SceneObject& b) const {
    if (&a == &b) return false;
    auto depth = [](const SceneObject* o) {
        int d = 0;
        for (; o->parent_; o = o->parent_) ++d;
        return d;
    };
    const SceneObject* x = &a;
    const SceneObject* y = &b;
    int dx = depth(x), dy = depth(y);
    for (; dx > dy; --dx)
        if ((x = x->parent_) == y) return false;  // b is an ancestor of a
    for (; dy > dx; --dy)
        if ((y = y->parent_) == x) return true;  // a is an ancestor of b
    // Objects in different trees climb until both are roots; their parents are then both null,
    // which ends the loop.
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    // Now siblings: the earlier of them in their parent or their scene.
    if (!x->parent_ && x->scene_ != y->scene_) return x->scene_ == activeScene_.get();
    // This scan is linear in the number of siblings, so comparing roots of a large scene costs
    // more than the climb.
    const auto& siblings = x->parent_ ? x->parent_->children_ : x->scene_->roots_;
    for (const auto& s : siblings) {
        if (s.get() == x) return true;
        if (s.get() == y) return false;
    }
    return false;
}

}  // namespace furrow
