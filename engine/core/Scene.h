#pragma once
// A loaded scene: its root objects in file order. A scene is built detached (no moments run while
// it is filled) and starts running when the world installs it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class SceneObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isRunning() const { return running_; }
    World& world() const { return world_; }

    // A new object, a root of this scene or a child of `parent` (which must be in this scene).
    // While the scene runs, the new object is live at once (it has no components yet).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // An object by its path of names from a root ("Canvas/HUD/TimeText"), inactive ones included.
    SceneObject* find(std::string_view path) const;

private:
    friend class World;
    friend class SceneObject;

    World& world_;
    std::string name_;
    int buildIndex_;
    bool running_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace furrow
