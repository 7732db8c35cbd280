/*
 * Works out where a marker shows on the mini-map and which way its target faces there. Each query
 * looks up the mini-map camera afresh and projects the target's world position into viewport
 * coordinates, where 0 to 1 spans the map; without a target or camera there is no result.
 * shownAt() builds on onMap() and projects again only for targets to be pulled in to the edge.
 */
#include "engine/ui/MapMarker.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

const Camera* miniMapCamera(const World& world) { return Camera::first(world, CameraTarget::MiniMap); }

}  // namespace

std::optional<glm::vec2> MapMarker::onMap(const World& world) const {
    const SceneObject* followed = target.get();
    const Camera* camera = followed ? miniMapCamera(world) : nullptr;
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->worldToViewport(followed->transform().position(), 1);
    if (p.x < 0 || p.y < 0 || p.x > 1 || p.y > 1) return std::nullopt;
    return glm::vec2(p.x, p.y);
}

std::optional<glm::vec2> MapMarker::shownAt(const World& world) const {
    if (const auto on = onMap(world); on || !keepOnEdge) return on;
    const SceneObject* followed = target.get();
    const Camera* camera = followed ? miniMapCamera(world) : nullptr;
    if (!camera) return std::nullopt;
    const glm::vec3 p = camera->worldToViewport(followed->transform().position(), 1);
    const glm::vec2 d = glm::vec2(p) - glm::vec2(0.5f);
    // The larger axis distance tells which edge the line from the centre meets first. A target at
    // (1.5, 0.7) has d = (1, 0.2) and reach 1, so it is drawn at 0.5 + 0.44 * d = (0.94, 0.588).
    const float reach = std::max(std::abs(d.x), std::abs(d.y));
    // A zero reach gives no direction to follow and would divide by zero below.
    if (!(reach > 0) || !std::isfinite(reach)) return std::nullopt;
    constexpr float inset = 0.06f;  // so the whole mark stays on the map
    return glm::vec2(0.5f) + d * ((0.5f - inset) / reach);
}

std::optional<float> MapMarker::headingOnMap(const World& world) const {
    const SceneObject* followed = target.get();
    const Camera* camera = followed ? miniMapCamera(world) : nullptr;
    if (!camera) return std::nullopt;
    const Transform& t = followed->transform();
    const glm::vec3 a = camera->worldToViewport(t.position(), 1), b = camera->worldToViewport(t.position() + t.forward(), 1);
    const glm::vec2 d(b.x - a.x, b.y - a.y);
    // This compares the squared length, so a heading shorter than a millionth of the map's size
    // counts as none.
    if (glm::dot(d, d) < 1e-12f) return std::nullopt;
    // With x as the first argument the angle is 0 at the map's up and grows clockwise: d = (1, 0)
    // gives 90 and d = (-1, 0) gives -90.
    return glm::degrees(std::atan2(d.x, d.y));
}

void MapMarker::reflect(TypeRegistry& r) {
    r.enumeration<MapMarkerShape>("MapMarkerShape", {{"Dot", 0}, {"Arrow", 1}});
    r.component<MapMarker>("MapMarker")
        .field("target", &MapMarker::target)
        .field("color", &MapMarker::color)
        .field("shape", &MapMarker::shape)
        .field("keepOnEdge", &MapMarker::keepOnEdge);
}

}  // namespace furrow
