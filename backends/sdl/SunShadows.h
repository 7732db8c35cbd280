#pragma once
// The sun's shadow map: a 1024x1024 depth picture of the casters near the camera, seen along the
// sun, which the mesh shader's SHADOWS variant compares against (one hardware bilinear
// comparison: an edge a texel wide).
//
// The map covers a sphere around the part of the view from the near plane to `distance` metres.
// The sphere's size depends only on the camera's lens, and its centre moves in whole texels of
// the map, so shadow edges stay still while the camera moves and turns.
#include "backends/sdl/GlProgram.h"
#include "backends/sdl/MeshInstances.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace furrow::sdl {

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

    // Fits the map to a view (its view and projection matrices and clip distances) for a sun
    // shining along `sunDirection`, and forgets the casters of the last map.
    void fit(const glm::mat4& view, const glm::mat4& projection, float nearClip, float farClip, glm::vec3 sunDirection);
    // Whether a sphere reaches into the map's box (casters and receivers).
    bool covers(glm::vec3 centre, float radius) const;

    void addCaster(GLuint vao, GLsizei indexCount, const MeshInstance& instance);
    // Draws the casters into the map (the framebuffer and viewport are left on the map's).
    void draw(int& drawCalls, std::int64_t& triangles);

    GLuint texture() const { return depth_; }
    // World to map texture space: x, y in [0, 1] over the map, z the depth compared.
    const glm::mat4& shadowMatrix() const { return shadowMatrix_; }
    float texelWorld() const { return 2 * radius_ / mapPixels; }
    glm::vec3 centre() const { return centre_; }
    float radius() const { return radius_; }
    std::size_t casterCount() const { return casters_.size(); }

private:
    struct Caster {
        GLuint vao;
        GLsizei indexCount;
        MeshInstance instance;
    };

    GlProgram program_;
    GLuint fbo_ = 0, depth_ = 0, instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    glm::vec3 right_{1, 0, 0}, up_{0, 1, 0}, forward_{0, 0, 1};
    glm::vec3 centre_{0};
    glm::vec2 lightCentre_{0};  // snapped, in the sun's x/y
    float radius_ = 1, zNear_ = -1, zFar_ = 1;
    glm::mat4 lightViewProjection_{1}, shadowMatrix_{1};
    std::vector<Caster> casters_;
    std::vector<std::uint32_t> order_;
    std::vector<MeshInstance> staged_;
};

}  // namespace furrow::sdl
