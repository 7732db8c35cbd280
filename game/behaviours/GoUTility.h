#pragma once
// Scene-building helpers over a set of found objects (by default the children of its object):
// copy, rename, sort, rescale, switch meshes, recolour, make triggers. They act on the running
// scene (the script console reaches them); `furrow scene` does the same on scene files.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace furrow {

class GoUTility : public Component {
public:
    std::vector<Ref<SceneObject>> objectsFound;
    std::string objName = "name";
    bool enableCom = true;
    bool getChildObject = false;
    glm::vec3 scale{0};
    std::string mat;  // a material library name
    int counter = 0;
    int childCounter = 0;

    void GetAllObjects();
    void MakeDuplicate();
    void RenameAllObjects();
    void OrderAllObjects();
    void ResetSize();
    void DisableMesh();
    void ChangeMaterial();
    void ColliderTrigger();

    static void reflect(TypeRegistry& registry);

private:
    std::vector<SceneObject*> found() const;
    std::vector<SceneObject*> meshHolders() const;
    bool reportEmpty() const;
};

}  // namespace furrow
