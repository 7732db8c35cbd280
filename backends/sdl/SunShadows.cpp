#include "backends/sdl/SunShadows.h"

#include "backends/sdl/Shaders.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace furrow::sdl {

SunShadows::~SunShadows() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool SunShadows::init(std::string& error) {
    if (!program_.build("sun depth", sundepthVertex, sundepthFragment, error)) return false;
    // Room for a busy view's casters, so that the lists do not grow in play as the camera moves.
    constexpr std::size_t usualCasters = 256;
    casters_.reserve(usualCasters);
    order_.reserve(usualCasters);
    staged_.reserve(usualCasters);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapPixels, mapPixels, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // GL_LINEAR with comparison: each lookup blends four texels' results (a small filter for free).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map the shader takes the sun as shining (ES has no border colour to say so).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "sun shadows: the shadow map's framebuffer is incomplete";
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

void SunShadows::fit(const glm::mat4& view, const glm::mat4& projection, float nearClip, float farClip,
                     glm::vec3 sunDirection) {
    casters_.clear();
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
    radius_ = std::max(1.f, std::ceil(r * 2) / 2);
    centre_ = glm::vec3(glm::inverse(view) * glm::vec4(middle, 1));

    forward_ = glm::normalize(sunDirection);
    const glm::vec3 reference = std::abs(forward_.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    right_ = glm::normalize(glm::cross(reference, forward_));
    up_ = glm::cross(forward_, right_);
    const float texel = texelWorld();
    lightCentre_ = {std::floor(glm::dot(centre_, right_) / texel) * texel, std::floor(glm::dot(centre_, up_) / texel) * texel};
    const float cz = glm::dot(centre_, forward_);
    zNear_ = cz - radius_ - casterReach;
    zFar_ = cz + radius_;

    glm::mat4 m(0);
    const float depthScale = 2 / (zFar_ - zNear_);
    for (int c = 0; c < 3; ++c) {
        m[c][0] = right_[c] / radius_;
        m[c][1] = up_[c] / radius_;
        m[c][2] = forward_[c] * depthScale;
    }
    m[3] = {-lightCentre_.x / radius_, -lightCentre_.y / radius_, -zNear_ * depthScale - 1, 1};
    lightViewProjection_ = m;
    const glm::mat4 bias(glm::vec4(0.5f, 0, 0, 0), glm::vec4(0, 0.5f, 0, 0), glm::vec4(0, 0, 0.5f, 0),
                         glm::vec4(0.5f, 0.5f, 0.5f, 1));
    shadowMatrix_ = bias * m;
}

bool SunShadows::covers(glm::vec3 centre, float radius) const {
    const float x = glm::dot(centre, right_) - lightCentre_.x, y = glm::dot(centre, up_) - lightCentre_.y;
    const float z = glm::dot(centre, forward_);
    return std::abs(x) <= radius_ + radius && std::abs(y) <= radius_ + radius && z >= zNear_ - radius &&
           z <= zFar_ + radius;
}

void SunShadows::addCaster(GLuint vao, GLsizei indexCount, const MeshInstance& instance) {
    casters_.push_back({vao, indexCount, instance});
}

void SunShadows::draw(int& drawCalls, std::int64_t& triangles) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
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
    program_.set("uLightViewProjection", lightViewProjection_);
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
