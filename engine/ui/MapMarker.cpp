#include "engine/ui/MapMarker.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace furrow {

std::optional<glm::vec2> MapMarker::onMap(const World& world) const {
    const SceneObject* followed = target.get();
    if (!followed) return std::nullopt;
    const Camera* camera = Camera::first(world, CameraTarget::MiniMap);
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->worldToViewport(followed->transform().position(), 1);
    if (p.x < 0 || p.y < 0 || p.x > 1 || p.y > 1) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

void MapMarker::reflect(TypeRegistry& r) {
    r.component<MapMarker>("MapMarker").field("target", &MapMarker::target).field("color", &MapMarker::color);
}

}  // namespace furrow
