/*
 * Keeps a scene node's place in the tree, its active state and its components. Children and
 * components are owned through unique_ptr lists, so moving a node moves its owning pointer while
 * its address stays the same. activeSelf_ is the node's own wish and activeInHierarchy_ the
 * effective state; when a change alters the effective state in a running scene, the world is asked
 * to activate or deactivate the subtree.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

namespace furrow {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children and components go first; their handles die with them.
    children_.clear();
    // Clearing both lists in the body keeps transform_ alive meanwhile; as the last member
    // declared, it would otherwise be destroyed before them.
    components_.clear();
}

bool SceneObject::isComponentGone(const Component& c) { return c.destroyed_; }

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a running scene only the wish is recorded, and an object about to be destroyed is
    // not woken or put to sleep again.
    if (!scene_ || !scene_->running_ || destroyPending_) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    // Under an inactive parent the effective state is false either way, so there is nothing to
    // switch.
    if (!parentActive) return;
    if (active) world_.activateSubtree(*this);
    else world_.deactivateSubtree(*this);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    assert(component && !component->object_ && "component already attached");
    Component& ref = *component;
    ref.object_ = this;
    // Room for three from the first: as small a block as one takes, and an object built with two
    // (a plant) takes the one gameplay adds to it without moving its list.
    if (components_.capacity() == 0) components_.reserve(3);
    components_.push_back(std::move(component));
    // Comes last so that the component already knows its object and is in the list when it comes
    // to life. ref stays good even if the list grows, since only the pointers move.
    if (activeInHierarchy_) world_.bringToLife(ref);
    return ref;
}

void SceneObject::reserve(std::size_t children, std::size_t components) {
    children_.reserve(children);
    if (components > 0) components_.reserve(std::max<std::size_t>(components, 3));
}

std::size_t SceneObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& p) { return p.get() == this; });
    return static_cast<std::size_t>(it - siblings.begin());
}

void SceneObject::setSiblingIndex(std::size_t index) {
    assert((parent_ || scene_) && "an object outside any scene has no siblings");
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    const std::size_t from = siblingIndex();
    // The index counts places after the object is taken out: in A B C D, moving A to 2 gives B C A
    // D. The clamp to size - 1 is the end of the shortened list, so the insert stays in bounds.
    index = std::min(index, siblings.size() - 1);
    std::unique_ptr<SceneObject> self = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    // The same parent changes nothing, so the place among siblings is kept too.
    if (parent == parent_) return;
    assert(parent != this && !(parent && isAncestorOf(*parent)) && "parenting would make a cycle");
    assert((!parent || !scene_ || parent->scene_ == scene_ || parent->scene_) && "parent in no scene");
    // The world pose and active state are read before the move, because both depend on the old
    // parent.
    const glm::vec3 worldPosition = transform_.position();
    const glm::quat worldRotation = transform_.rotation();
    const bool wasActive = activeInHierarchy_;

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    assert(it != from.end());
    // self owns the object while it is in neither list; without it the erase would destroy this
    // object in the middle of its own method.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    Scene* newScene = parent ? parent->scene_ : scene_;
    parent_ = parent;
    (parent ? parent->children_ : newScene->roots_).push_back(std::move(self));
    if (newScene != scene_) {
        // The whole subtree, this object included, must point to the new scene.
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->scene_ = newScene;
            for (auto& c : o->children_) stack.push_back(c.get());
        }
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
    } else {
        // The local pose is kept, but the world pose now follows another parent.
        transform_.markDirty();
    }

    // Uses the new parent and scene, so it must follow their update. A move between two active
    // parents calls neither function, and the components are not disabled and enabled again.
    const bool nowActive = activeSelf_ && scene_->running_ && (!parent_ || parent_->activeInHierarchy_);
    if (nowActive && !wasActive) world_.activateSubtree(*this);
    else if (!nowActive && wasActive) world_.deactivateSubtree(*this);
}

SceneObject* SceneObject::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child.get();
        // Siblings may share a name: with two children Body and only the second holding Wheel,
        // Body/Wheel is still found.
        if (SceneObject* found = child->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string SceneObject::path() const {
    // Paths need not be unique, and a name containing a slash cannot be matched by find(), which
    // splits there.
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::isAncestorOf(const SceneObject& other) const {
    // Starts at the parent, so an object is not its own ancestor; setParent() tests that case
    // separately.
    for (const SceneObject* p = other.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

}  // namespace furrow
