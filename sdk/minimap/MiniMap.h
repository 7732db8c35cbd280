#pragma once
// A top-down map view that follows a target (usually the tractor). After the frame's movement
// (late frame) it centres on the target's X/Z position and, with followRotation, turns with the
// target's heading so its forward points up the map. When the target is gone the view stays
// where it was.
//
// The map's view is an engine camera it places (a camera object of its own, made on its first
// late frame, whose target is the mini-map: straight down on the centre, orthographic, as tall as
// the view). The front end does not draw the world through it every frame: it draws a picture of
// the whole level once (again only when the fields change) and shows the part of it this camera
// looks at. The camera is square: a view size that is not shows its length across the whole map.
// Its target is marked by an arrow (a MapMarker on the map's own object) that points the way the
// target faces, and the destination, when there is one, by a dot that stays on the map's edge
// while the destination is off the map (a second MapMarker).
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/ui/MapMarker.h"

#include <glm/glm.hpp>

namespace furrow {
class Camera;
class SceneObject;
class TypeRegistry;
}  // namespace furrow

namespace furrow::sdk {

class MiniMap : public Component {
public:
    Ref<SceneObject> target;
    // Where the player is sent (the current task's zone), or none.
    Ref<SceneObject> destination;
    // World metres across (x) and along (z) the view at zoom 1; zoom 2 shows half of that.
    glm::vec2 viewSize{120.f, 120.f};
    float zoom = 1.f;
    bool followRotation = false;

    static constexpr float minZoom = 0.05f;
    static constexpr float maxZoom = 20.f;

    void setTarget(SceneObject* object);
    void setDestination(SceneObject* object) { destination = object; }
    // Refuses zooms outside [minZoom, maxZoom] with a log line and keeps the old one.
    void setZoom(float value);
    // Centres on the target now (late frame does it every frame).
    void follow();

    // The view centre in world X/Z.
    glm::vec2 centre() const { return centre_; }
    // Degrees about +Y of the view's up direction (0: +Z points up the map).
    float headingDegrees() const { return headingDegrees_; }
    // World metres the view covers across and along.
    glm::vec2 extent() const { return viewSize / effectiveZoom(); }
    // World X/Z bounds of the view (of the turned rectangle when it follows rotation).
    glm::vec2 boundsMin() const;
    glm::vec2 boundsMax() const;
    // A world point on the map: (0,0) bottom left, (1,1) top right; outside [0,1] is off the map.
    glm::vec2 toMap(glm::vec3 world) const;

    static void reflect(TypeRegistry& registry);

    // The camera that draws the map (null before the first late frame).
    Camera* camera() const;
    // The markers of the target and of the destination (null before the first late frame).
    MapMarker* targetMarker() const { return targetMarker_.get(); }
    MapMarker* destinationMarker() const { return destinationMarker_.get(); }

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;
    void onLateFrame() override;

private:
    float effectiveZoom() const;
    void placeCamera();
    void placeMarkers();
    glm::vec2 halfBounds() const;

    glm::vec2 centre_{0.f, 0.f};
    float headingDegrees_ = 0.f;
    Ref<Camera> camera_;
    Ref<MapMarker> targetMarker_, destinationMarker_;
};

}  // namespace furrow::sdk
