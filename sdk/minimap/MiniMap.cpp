/*
 * Keeps a top-down camera and two markers in line with a followed object, and converts world
 * points to map positions. follow() stores the target's position and heading in centre_ and
 * headingDegrees_; the camera placement, the bounds and toMap() all work from these two and
 * extent(), so they agree with each other. The camera and markers are made on the first late frame
 * and held by weak handles, so each use checks for null and the late frame makes a lost one again.
 */
#include "sdk/minimap/MiniMap.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/MapMarker.h"

#include <glm/gtc/quaternion.hpp>
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>

namespace furrow::sdk {
namespace {
// NaN fails both comparisons and so counts as out of range.
bool zoomInRange(float z) { return z >= MiniMap::minZoom && z <= MiniMap::maxZoom; }
}  // namespace

void MiniMap::onCreated() {
    if (!zoomInRange(zoom)) {
        log::warn("MiniMap on '{}': zoom {} is outside [{}, {}]; using 1", object().name(), zoom, minZoom, maxZoom);
        zoom = 1.f;
    }
    // Written as a negation so that NaN sizes are replaced too.
    if (!(viewSize.x > 0.f && viewSize.y > 0.f)) {
        log::warn("MiniMap on '{}': viewSize must be positive; using 120 x 120", object().name());
        viewSize = {120.f, 120.f};
    }
    follow();
}

Camera* MiniMap::camera() const { return camera_.get(); }

void MiniMap::onEnabled() {
    // The camera sits on an object of its own, so it has to be switched on and off along with the
    // map here.
    if (Camera* c = camera_.get()) c->object().setActive(true);
}

void MiniMap::onDisabled() {
    if (Camera* c = camera_.get()) c->object().setActive(false);
}

void MiniMap::onDestroyed() {
    if (Camera* c = camera_.get()) world().destroy(c->object());
}

// follow() comes first because placeCamera() reads the centre and heading it stores.
void MiniMap::onLateFrame() {
    follow();
    placeCamera();
    placeMarkers();
}

void MiniMap::placeMarkers() {
    MapMarker* marker = targetMarker_.get();
    if (!marker) {
        // A MapMarker already on the object is reused with its own shape; only a newly added one
        // is made an arrow. This lookup runs before the destination's marker is first added, so it
        // cannot pick that one up then.
        marker = object().get<MapMarker>();
        if (!marker) {
            marker = &object().add<MapMarker>();
            marker->shape = MapMarkerShape::Arrow;
        }
        targetMarker_ = marker;
    }
    // Copied every frame, so a changed or vanished target reaches the marker without further
    // calls.
    marker->target = target.get();
    MapMarker* goal = destinationMarker_.get();
    if (!goal) {
        goal = &object().add<MapMarker>();
        goal->color = {0.95f, 0.25f, 0.2f, 1};
        goal->keepOnEdge = true;
        destinationMarker_ = goal;
    }
    goal->target = destination.get();
}

void MiniMap::placeCamera() {
    Camera* c = camera_.get();
    if (!c) {
        SceneObject& o = object().scene() ? object().scene()->createObject("MiniMap Camera") : world().createObject("MiniMap Camera");
        c = &o.add<Camera>();
        c->target = CameraTarget::MiniMap;
        c->orthographic = true;
        c->clear = CameraClear::Color;
        c->clearColor = {0.3f, 0.42f, 0.25f, 1};
        c->nearClip = 1;
        c->farClip = 2000;
        camera_ = c;
    }
    // Straight down on the centre, its up pointing along the heading.
    const float heading = glm::radians(headingDegrees_);
    const glm::vec3 up(std::sin(heading), 0, std::cos(heading)), forward(0, -1, 0);
    // This order of the cross product gives a proper rotation, as quat_cast needs. At heading 90
    // up is +X and right is -Z, the same axes toMap() uses.
    const glm::vec3 right = glm::cross(up, forward);
    Transform& t = c->object().transform();
    // From height 500 the clip distances of 1 and 2000 cover world heights from 499 down to -1500.
    t.setPosition({centre_.x, 500, centre_.y});
    t.setRotation(glm::quat_cast(glm::mat3(right, up, forward)));
    // Half the length along the view: 120 m at zoom 2 is an extent of 60 and a size of 30.
    c->orthographicSize = extent().y * 0.5f;
}

void MiniMap::setTarget(SceneObject* object) {
    target = object;
    follow();
}

void MiniMap::setZoom(float value) {
    if (!zoomInRange(value)) {
        log::warn("MiniMap: zoom {} refused: it must lie in [{}, {}]", value, minZoom, maxZoom);
        return;
    }
    zoom = value;
}

void MiniMap::follow() {
    SceneObject* followed = target.get();
    // Returning early leaves the last centre and heading in place.
    if (!followed) return;
    const Transform& t = followed->transform();
    const glm::vec3 p = t.position();
    centre_ = {p.x, p.z};
    if (followRotation) {
        // X comes first in atan2, so the angle is measured from +Z toward +X: a target facing +X
        // has heading 90.
        const glm::vec3 f = t.forward();
        // Looking straight up or down leaves no heading; keep the last one.
        if (f.x * f.x + f.z * f.z > 1e-8f) headingDegrees_ = glm::degrees(std::atan2(f.x, f.z));
    } else {
        headingDegrees_ = 0.f;
    }
}

// zoom is a public field and can be changed without setZoom(), so it is checked again here; this
// keeps extent() from dividing by zero.
float MiniMap::effectiveZoom() const { return zoomInRange(zoom) ? zoom : 1.f; }

// Half size of the axis-aligned box around the turned view. A 120 x 60 view at heading 90 has half
// sizes 60 and 30, which swap to 30 and 60.
glm::vec2 MiniMap::halfBounds() const {
    const glm::vec2 half = extent() * 0.5f;
    const float h = glm::radians(headingDegrees_);
    const float c = std::abs(std::cos(h)), s = std::abs(std::sin(h));
    return {half.x * c + half.y * s, half.x * s + half.y * c};
}

glm::vec2 MiniMap::boundsMin() const { return centre_ - halfBounds(); }
glm::vec2 MiniMap::boundsMax() const { return centre_ + halfBounds(); }

glm::vec2 MiniMap::toMap(glm::vec3 world) const {
    const glm::vec2 d = glm::vec2(world.x, world.z) - centre_;
    const float h = glm::radians(headingDegrees_);
    // The view's up is the heading direction (sin h, cos h) in X/Z; its right is (cos h, -sin h).
    const glm::vec2 up{std::sin(h), std::cos(h)}, right{std::cos(h), -std::sin(h)};
    // With centre (0, 0), extent 120 x 120 and heading 90, the point X 30, Z 0 lies 0 to the right
    // and 30 up, so it maps to (0.5, 0.75).
    const glm::vec2 local{glm::dot(d, right), glm::dot(d, up)};
    return glm::vec2(0.5f) + local / extent();
}

void MiniMap::reflect(TypeRegistry& r) {
    r.component<MiniMap>("MiniMap")
        .field("target", &MiniMap::target)
        .field("destination", &MiniMap::destination)
        .field("viewSize", &MiniMap::viewSize)
        .field("zoom", &MiniMap::zoom)
        .field("followRotation", &MiniMap::followRotation)
        .property("centre", &MiniMap::centre)
        .property("headingDegrees", &MiniMap::headingDegrees)
        .property("extent", &MiniMap::extent)
        .property("boundsMin", &MiniMap::boundsMin)
        .property("boundsMax", &MiniMap::boundsMax)
        .operation("SetTarget", &MiniMap::setTarget)
        .operation("SetDestination", &MiniMap::setDestination)
        .operation("SetZoom", &MiniMap::setZoom)
        .operation("Follow", &MiniMap::follow);
}

}  // namespace furrow::sdk
