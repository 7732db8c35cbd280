#include "backends/sdl/SunShadows.h"

#include "backends/sdl/Shaders.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace furrow::sdl {

SunShadows::~SunShadows() {
    for (Map& map : maps_) {
        if (map.fbo) glDeleteFramebuffers(1, &map.fbo);
        if (map.depth) glDeleteTextures(1, &map.depth);
    }
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool SunShadows::init(std::string& error) {
    if (!program_.build("sun depth", sundepthVertex, sundepthFragment, error)) return false;
    // Room for a busy view's casters, so that the lists do not grow in play as the camera moves.
    constexpr std::size_t usualCasters = 256;
    casters_.reserve(usualCasters);
    order_.reserve(usualCasters);
    staged_.reserve(usualCasters);
    for (Map& map : maps_) {
        glGenTextures(1, &map.depth);
        glBindTexture(GL_TEXTURE_2D, map.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, mapPixels, mapPixels, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        // GL_LINEAR with comparison: each lookup blends four texels' results (a small filter for free).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Beyond the map the shader takes the sun as shining (ES has no border colour to say so).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &map.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.depth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            error = "sun shadows: the shadow map's framebuffer is incomplete";
            return false;
        }
    }
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

void SunShadows::fit(const glm::mat4& view, const glm::mat4& projection, float nearClip, float farClip,
                     glm::vec3 sunDirection) {
    casters_.clear();
    ShadowFit& f = maps_[drawing_].fit;
    // The view's corners at its near plane and at `distance`, in the camera's own space (points
    // along a corner's edge move linearly in view depth, so the far plane's corners give the
    // direction). Worked out there, the sphere's size is the lens's alone, frame after frame.
    const glm::mat4 unproject = glm::inverse(projection);
    const float t = std::clamp((distance - nearClip) / std::max(farClip - nearClip, 1e-3f), 0.f, 1.f);
    std::array<glm::vec3, 8> corners;
    glm::vec3 mean(0);
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 xy((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f);
        const glm::vec4 n = unproject * glm::vec4(xy, -1, 1);
        const glm::vec4 f = unproject * glm::vec4(xy, 1, 1);
        const glm::vec3 a = glm::vec3(n) / n.w, b = glm::vec3(f) / f.w;
        corners[static_cast<std::size_t>(i)] = a;
        corners[static_cast<std::size_t>(i + 4)] = a + (b - a) * t;
        mean += a + corners[static_cast<std::size_t>(i + 4)];
    }
    const glm::vec3 middle = mean / 8.f;
    float r = 0;
    for (const glm::vec3& c : corners) r = std::max(r, glm::length(c - middle));
    f.radius = std::max(1.f, std::ceil(r * 2) / 2);
    f.centre = glm::vec3(glm::inverse(view) * glm::vec4(middle, 1));

    f.forward = glm::normalize(sunDirection);
    const glm::vec3 reference = std::abs(f.forward.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    f.right = glm::normalize(glm::cross(reference, f.forward));
    f.up = glm::cross(f.forward, f.right);
    const float texel = f.texelWorld(mapPixels);
    f.lightCentre = {std::floor(glm::dot(f.centre, f.right) / texel) * texel, std::floor(glm::dot(f.centre, f.up) / texel) * texel};
    const float cz = glm::dot(f.centre, f.forward);
    f.zNear = cz - f.radius - casterReach;
    f.zFar = cz + f.radius;

    glm::mat4 m(0);
    const float depthScale = 2 / (f.zFar - f.zNear);
    for (int c = 0; c < 3; ++c) {
        m[c][0] = f.right[c] / f.radius;
        m[c][1] = f.up[c] / f.radius;
        m[c][2] = f.forward[c] * depthScale;
    }
    m[3] = {-f.lightCentre.x / f.radius, -f.lightCentre.y / f.radius, -f.zNear * depthScale - 1, 1};
    f.lightViewProjection = m;
    const glm::mat4 bias(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                         glm::vec4(0.5f, 0.5f, 0.5f, 1));
    f.shadowMatrix = bias * m;
}

bool ShadowFit::covers(glm::vec3 point, float reach) const {
    const float x = glm::dot(point, right) - lightCentre.x, y = glm::dot(point, up) - lightCentre.y;
    const float z = glm::dot(point, forward);
    return std::abs(x) <= radius + reach && std::abs(y) <= radius + reach && z >= zNear - reach && z <= zFar + reach;
}

// Whether a frame may shade with `earlier` instead of the `fresh` map: it was drawn the frame
// before, for the same sun and lens, and the view moved by less than an eighth of the covered
// sphere (what the fresh map adds at its edge lies far from the camera, where the map fades out).
bool SunShadows::followsOn(const Map& earlier, const Map& fresh) const {
    if (!earlier.drawn || earlier.frame + 1 != fresh.frame) return false;
    const ShadowFit &a = earlier.fit, &b = fresh.fit;
    return a.radius == b.radius && glm::dot(a.forward, b.forward) > 0.9999f &&
           glm::length(a.centre - b.centre) < b.radius / 8;
}

void SunShadows::addCaster(GLuint vao, GLsizei indexCount, const MeshInstance& instance) {
    casters_.push_back({vao, indexCount, instance});
}

void SunShadows::draw(std::uint64_t frame, int& drawCalls, std::int64_t& triangles) {
    Map& map = maps_[drawing_];
    const Map& earlier = maps_[fresh_];
    map.frame = frame;
    shown_ = followsOn(earlier, map) ? fresh_ : drawing_;  // the first draw has no earlier map
    map.drawn = true;
    fresh_ = drawing_;
    drawing_ = 1 - drawing_;

    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, mapPixels, mapPixels);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (casters_.empty()) return;

    order_.resize(casters_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) { return casters_[a].vao < casters_[b].vao; });
    staged_.clear();
    for (std::uint32_t i : order_) staged_.push_back(casters_[i].instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(staged_.size() * sizeof(MeshInstance));
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staged_.data());

    program_.use();
    program_.set("uLightViewProjection", map.fit.lightViewProjection);
    // Both faces cast (leaves and panels are open); the offset keeps lit faces off their own depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    for (std::size_t i = 0; i < order_.size();) {
        const Caster& first = casters_[order_[i]];
        std::size_t j = i + 1;
        while (j < order_.size() && casters_[order_[j]].vao == first.vao) ++j;
        glBindVertexArray(first.vao);
        setInstancePointers(instanceBuffer_, i);
        glDrawElementsInstanced(GL_TRIANGLES, first.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++drawCalls;
        triangles += static_cast<std::int64_t>(first.indexCount / 3) * static_cast<std::int64_t>(j - i);
        i = j;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

}  // namespace furrow::sdl
