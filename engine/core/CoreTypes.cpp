/*
 * Describes the base component, the scene object and scene events to the type registry, so that
 * their members can be reached by name. Each entry pairs a string with a getter and, where writing
 * is allowed, a setter. Reads and writes therefore go through the classes' own methods and not
 * straight to their fields.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void registerCoreTypes(TypeRegistry& r) {
    // Writing through setEnabled matters: it also makes a created component live or not live when
    // its object is active, which setting the flag alone would skip.
    r.component<Component, void>("Component").property("enabled", &Component::enabled, &Component::setEnabled);

    // Position, rotation and scale are forwarded to the object's transform, rotation as Euler
    // angles. The entry active_in_hierarchy has a getter only, and destroy needs a lambda because
    // the call is made on the object's world.
    r.object<SceneObject>("SceneObject")
        .computed<std::string>("name", [](const SceneObject& o) { return o.name(); },
                               [](SceneObject& o, const std::string& v) { o.setName(v); })
        .computed<std::string>("tag", [](const SceneObject& o) { return o.tag(); },
                               [](SceneObject& o, const std::string& v) { o.setTag(v); })
        .computed<bool>("active", [](const SceneObject& o) { return o.activeSelf(); },
                        [](SceneObject& o, bool v) { o.setActive(v); })
        .computed<bool>("active_in_hierarchy", [](const SceneObject& o) { return o.activeInHierarchy(); })
        .computed<glm::vec3>("position", [](const SceneObject& o) { return o.transform().position(); },
                             [](SceneObject& o, glm::vec3 v) { o.transform().setPosition(v); })
        .computed<glm::vec3>("rotation", [](const SceneObject& o) { return o.transform().eulerAngles(); },
                             [](SceneObject& o, glm::vec3 v) { o.transform().setEulerAngles(v); })
        .computed<glm::vec3>("localPosition", [](const SceneObject& o) { return o.transform().localPosition(); },
                             [](SceneObject& o, glm::vec3 v) { o.transform().setLocalPosition(v); })
        .computed<glm::vec3>("localScale", [](const SceneObject& o) { return o.transform().localScale(); },
                             [](SceneObject& o, glm::vec3 v) { o.transform().setLocalScale(v); })
        .operation("setActive", &SceneObject::setActive)
        .operationWith<void>("destroy", [](SceneObject& o) { o.world().destroy(o); });

    SceneEvent::reflect(r);
}

}  // namespace furrow
