/*
 * Builds a scene's object tree and finds objects in it by path. Each object is owned by one list,
 * either the scene's roots or its parent's children, and points back to its scene and parent.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <cassert>

namespace furrow {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

// Defined here because destroying roots_ needs the complete SceneObject type, which the header
// only declares.
Scene::~Scene() = default;

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    assert((!parent || parent->scene() == this) && "parent belongs to another scene");
    auto object = std::make_unique<SceneObject>(world_, std::move(name));
    SceneObject& ref = *object;
    ref.scene_ = this;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    // Setting the flag directly is enough, as there are no components to enable yet. In a scene
    // that is not running it stays false.
    if (running_) ref.activeInHierarchy_ = ref.activeSelf_ && (!parent || parent->activeInHierarchy_);
    return ref;
}

SceneObject* Scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->name() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a failed search below one moves on to the next.
        if (SceneObject* found = root->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace furrow
