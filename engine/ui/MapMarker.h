#pragma once
// A dot on the mini-map picture where `target` stands: the front end places it through the camera
// that draws the mini-map (the first live camera whose target is the mini-map), on every widget
// that shows the mini-map picture and on the corner map.
#include "engine/base/Ref.h"
#include "engine/base/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <optional>

namespace furrow {

class SceneObject;
class World;

class MapMarker : public Component {
public:
    Ref<SceneObject> target;
    Color color{1, 0.85f, 0.15f, 1};

    // Where the target shows on the mini-map: (0,0) bottom left, (1,1) top right. Nothing without a
    // target, without a mini-map camera, or when the target lies off the map.
    std::optional<glm::vec2> onMap(const World& world) const;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
