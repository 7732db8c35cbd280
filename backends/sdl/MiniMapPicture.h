#pragma once
// The mini-map's picture of the level: one orthographic top-down picture of the whole level area,
// drawn into a texture when the level has loaded and again, at a low rate, only when what it
// shows has changed (a field's painted ground, crops coming or going). The HUD shows the part
// of it the mini-map camera looks at, by texture coordinates, so the map follows and turns with
// the vehicle without drawing the world a second time every frame.
//
// This file is the part without OpenGL: the area the picture covers, the camera that draws it,
// where a view's corners fall on it, and the rule that says when to draw it again. The drawing
// is SceneRenderer's (SceneRendererMiniMap.cpp).
#include <glm/glm.hpp>

#include <array>
#include <cstdint>

namespace furrow::sdl {

// A square of the world's X/Z plane; picture coordinates run 0..1 from `min` along +X and +Z.
struct MapArea {
    glm::vec2 min{0};
    float side = 0;

    bool empty() const { return side <= 0; }
    glm::vec2 toPicture(glm::vec2 worldXZ) const { return (worldXZ - min) / side; }
    glm::vec2 centre() const { return min + glm::vec2(side * 0.5f); }
    friend bool operator==(const MapArea&, const MapArea&) = default;
};

// Grows the area from what the picture shows. Things wider than `largest` metres (the endless
// ground plane) are drawn but do not stretch the area.
class MapAreaBuilder {
public:
    static constexpr float largest = 400;
    // Sides are rounded up to this many metres, corners down to it, so small changes keep the area.
    static constexpr float grid = 16;

    void add(glm::vec3 centre, float radius);
    // The square around everything added, `pad` metres wider on every side (so a map near the
    // level's edge still shows ground), at most `maxSide` across. Empty when nothing was added.
    MapArea finish(float pad, float maxSide = 1200) const;

private:
    glm::vec2 lo_{0}, hi_{0};
    bool any_ = false;
    glm::vec3 widestCentre_{0};
    float widest_ = 0;
};

// The camera of the picture: straight down from `top` to `bottom` (world Y) over the area, +X to
// the right and +Z up the picture, OpenGL clip space; left-handed like the scene's cameras.
struct PictureCamera {
    glm::mat4 view{1}, projection{1};
    glm::vec3 eye{0};
};
PictureCamera pictureCamera(const MapArea& area, float top, float bottom);

// Where the corners of a view (clip-space square, e.g. the mini-map camera's) fall on the
// picture: bottom left, bottom right, top right, top left.
std::array<glm::vec2, 4> viewCorners(const glm::mat4& viewProjection, const MapArea& area);

// When to draw the picture: at once for a new area (a level loaded), otherwise only when the
// content's signature changed, and then no sooner than `interval` seconds after the last time.
class MiniMapRefresh {
public:
    explicit MiniMapRefresh(double interval = 2.0) : interval_(interval) {}

    // The content is looked at (a walk over the scene) no more often than this.
    static constexpr double checkEvery = 0.25;
    // Whether to look at the content now.
    bool shouldCheck(double now) const { return !checkedOnce_ || now - lastCheck_ >= checkEvery || now < lastCheck_; }
    // Given the area and signature just looked at, whether to draw now.
    bool due(const MapArea& area, std::uint64_t signature, double now);
    // The picture was drawn for this area and signature.
    void drawn(const MapArea& area, std::uint64_t signature, double now);
    // Forget the picture (no mini-map any more): the next one is drawn at once.
    void reset() { *this = MiniMapRefresh(interval_); }

    double interval() const { return interval_; }
    // The area of the picture drawn last (empty before the first).
    const MapArea& area() const { return area_; }
    int redraws() const { return redraws_; }

private:
    double interval_;
    bool hasPicture_ = false, checkedOnce_ = false;
    MapArea area_;
    std::uint64_t signature_ = 0;
    double lastDraw_ = 0, lastCheck_ = 0;
    int redraws_ = 0;
};

// A running FNV-1a hash of the picture's content.
class ContentSignature {
public:
    void add(std::uint64_t value);
    void add(float value, float step) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(glm::floor(value / step)))); }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

}  // namespace furrow::sdl
