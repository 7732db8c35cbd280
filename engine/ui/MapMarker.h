#pragma once
// A mark on the mini-map picture where `target` stands: the front end places it through the camera
// that draws the mini-map (the first live camera whose target is the mini-map), on every widget
// that shows the mini-map picture and on the corner map. A dot, or an arrow that points the way
// the target faces; with keepOnEdge a target off the map shows on the map's edge, towards it.
#include "engine/base/Ref.h"
#include "engine/base/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <optional>

namespace furrow {

class SceneObject;
class World;

enum class MapMarkerShape { Dot, Arrow };

class MapMarker : public Component {
public:
    Ref<SceneObject> target;
    Color color{1, 0.85f, 0.15f, 1};
    MapMarkerShape shape = MapMarkerShape::Dot;
    bool keepOnEdge = false;

    // Where the target shows on the mini-map: (0,0) bottom left, (1,1) top right. Nothing without a
    // target, without a mini-map camera, or when the target lies off the map.
    std::optional<glm::vec2> onMap(const World& world) const;
    // Where the marker is drawn: onMap, or for keepOnEdge markers of a target off the map the
    // point of the map's edge (inset a little) on the line from its centre to the target.
    std::optional<glm::vec2> shownAt(const World& world) const;
    // Degrees clockwise from the map's up to the way the target faces, as the map shows it.
    // Nothing without a target or mini-map camera, or for a target facing straight up or down.
    std::optional<float> headingOnMap(const World& world) const;

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
