#pragma once
// The sun's shadow map: a 1024x1024 16-bit depth picture of the casters near the camera, seen along the
// sun, which the mesh shader's SHADOWS variant compares against (one hardware bilinear
// comparison: an edge a texel wide).
//
// The map covers a sphere around the part of the view from the near plane to `distance` metres.
// The sphere's size depends only on the camera's lens, and its centre moves in whole texels of
// the map, so shadow edges stay still while the camera moves and turns.
//
// There are two maps, drawn in turn. A frame draws one and, when the other was drawn the frame
// before for nearly the same view, shades with that one: its drawing is long finished, so the
// view's drawing does not wait for the map's (a software renderer would otherwise stop until the
// new map is complete before it starts on the view). What stands still shades exactly, since each
// map is read with the fit it was drawn with; what moves casts where it stood a frame ago. On a
// cut (the first frame, a jump of the camera, a turn of the sun) the frame shades with the map it
// has just drawn.
#include "backends/sdl/GlProgram.h"
#include "backends/sdl/MeshInstances.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace furrow::sdl {

// Where a map lies: the sun's axes, the covered sphere and box, and the matrices.
struct ShadowFit {
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    glm::vec3 centre{0};
    glm::vec2 lightCentre{0};  // snapped, in the sun's x/y
    float radius = 1, zNear = -1, zFar = 1;
    glm::mat4 lightViewProjection{1};
    glm::mat4 shadowMatrix{1};  // world to map texture space: x, y in [0, 1], z the depth compared

    // Whether a sphere reaches into the map's box (casters and receivers).
    bool covers(glm::vec3 centre, float radius) const;
    float texelWorld(int mapPixels) const { return 2 * radius / static_cast<float>(mapPixels); }
};

class SunShadows {
public:
    static constexpr int mapPixels = 1024;
    float distance = 24;      // metres of the view the map covers
    float casterReach = 60;   // metres towards the sun beyond the sphere that still cast into it
    float minCasterRadius = 0.2f;  // smaller things cast nothing

    SunShadows() = default;
    ~SunShadows();
    SunShadows(const SunShadows&) = delete;
    SunShadows& operator=(const SunShadows&) = delete;

    bool init(std::string& error);

    // Fits the map drawn next to a view (its view and projection matrices and clip distances) for
    // a sun shining along `sunDirection`, and forgets the casters of the last map.
    void fit(const glm::mat4& view, const glm::mat4& projection, float nearClip, float farClip, glm::vec3 sunDirection);
    // The fit of the map drawn next: what casters must reach.
    const ShadowFit& fitted() const { return maps_[drawing_].fit; }

    void addCaster(GLuint vao, GLsizei indexCount, const MeshInstance& instance);
    // Draws the casters into the fitted map (the framebuffer and viewport are left on the map's)
    // and chooses the map this frame shades with. `frame` counts the renderer's frames.
    void draw(std::uint64_t frame, int& drawCalls, std::int64_t& triangles);

    // The map this frame shades with, after draw(): its texture and fit.
    GLuint texture() const { return maps_[shown_].depth; }
    const ShadowFit& shown() const { return maps_[shown_].fit; }
    float texelWorld() const { return shown().texelWorld(mapPixels); }
    // Whether the frame shades with the map drawn the frame before.
    bool showsEarlierMap() const { return shown_ != fresh_; }
    std::size_t casterCount() const { return casters_.size(); }

private:
    struct Caster {
        GLuint vao;
        GLsizei indexCount;
        MeshInstance instance;
    };

    struct Map {
        GLuint fbo = 0, depth = 0;
        ShadowFit fit;
        std::uint64_t frame = 0;
        bool drawn = false;
    };
    bool followsOn(const Map& earlier, const Map& fresh) const;

    GlProgram program_;
    Map maps_[2];
    int drawing_ = 0;  // the map fit() and draw() work on
    int fresh_ = 0;    // the map drawn last
    int shown_ = 0;    // the map the frame shades with
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    std::vector<Caster> casters_;
    std::vector<std::uint32_t> order_;
    std::vector<MeshInstance> staged_;
};

}  // namespace furrow::sdl
