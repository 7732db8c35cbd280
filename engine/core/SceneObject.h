#pragma once
// A node of a scene: name, tag, its own active flag, a parent, children, a transform and an
// ordered list of components. Scenes own their objects; everyone else holds Ref<SceneObject>.
#include "engine/base/Ref.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/PooledComponent.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace furrow {

class Component;
class Scene;
class World;

// Objects come from a pool of their own: a level's load builds and its teardown destroys some
// eleven thousand, and the next load takes their places again.
class SceneObject : public Handled, public PooledComponent<SceneObject, 256> {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    World& world() const { return world_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool hasTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating enables the subtree's components (creating those never created); deactivating
    // disables them and ends their routines.
    void setActive(bool active);
    // Room for the children and components a builder knows it will add (at least three
    // components' room once there are any, as addComponent would give).
    void reserve(std::size_t children, std::size_t components);
    bool isDestroyed() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: a root of its scene). With keepWorldPose the
    // world position and rotation stay; otherwise the local ones do.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // Moves this object to place `index` among its siblings (clamped to the last place).
    void setSiblingIndex(std::size_t index);
    std::size_t siblingIndex() const;
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const { return children_[index].get(); }
    // A descendant by a path of names ("Body/Wheel"), inactive ones included.
    SceneObject* find(std::string_view path) const;
    // This object's path from its scene root ("Canvas/HUD/TimeText").
    std::string path() const;
    bool isAncestorOf(const SceneObject& other) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // The first component of type T (or derived), or nullptr.
    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (T* t = componentCast<std::remove_cv_t<T>>(c.get()); t && !isComponentGone(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        visitAll<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls `visit` with each component of type T (or derived), building no list.
    template <class T, class Visit>
    void visitAll(Visit&& visit) const {
        for (const auto& c : components_)
            if (T* t = componentCast<std::remove_cv_t<T>>(c.get()); t && !isComponentGone(*c)) visit(t);
    }
    // Depth first through this object and its descendants.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        visitAllInChildren<T>([&](T* t) { out.push_back(t); }, includeInactive);
    }
    // The same, one at a time, building no list.
    template <class T, class Visit>
    void visitAllInChildren(Visit&& visit, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        visitAll<T>(visit);
        for (const auto& c : children_) c->visitAllInChildren<T>(visit, includeInactive);
    }
    template <class T>
    T* getInParents() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }

private:
    friend class World;
    friend class Scene;
    static bool isComponentGone(const Component& c);
    void updateActiveInHierarchy(bool parentActive);

    World& world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // true once its scene runs and it and its ancestors are active
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace furrow
