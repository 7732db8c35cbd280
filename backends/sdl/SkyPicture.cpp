/*
 * Draws the sky small into a texture, spreads that texture over the view, and finds the rectangle
 * around the sun that needs full detail. draw() sizes the texture to the view through resize() and
 * must return true before stretch() has a picture to show. Once a framebuffer proves unusable,
 * broken_ makes later draws decline at once, and the caller falls back to the full-size sky.
 * squareAround() is plain arithmetic and touches no GL state.
 */
#include "backends/sdl/SkyPicture.h"

#include "backends/sdl/Shaders.h"
#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdl {

SkyPicture::~SkyPicture() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPicture::init(std::string& error) {
    if (!program_.build("sky picture", skypictureVertex, skypictureFragment, error)) return false;
    // Stays without attributes, but a core context needs some vertex array bound to draw. A
    // nonzero vao_ also tells draw() that init() succeeded.
    glGenVertexArrays(1, &vao_);
    return true;
}

glm::ivec2 SkyPicture::sizeFor(glm::ivec2 view) {
    // Rounds up so that the last pixels of a view are covered: 1280 gives 320, 1281 gives 321.
    return {std::max(1, (view.x + reduction - 1) / reduction), std::max(1, (view.y + reduction - 1) / reduction)};
}

bool SkyPicture::resize(glm::ivec2 size) {
    // size_ starts at 0 and sizeFor() gives at least 1, so the first call always goes on to make
    // the texture.
    if (size == size_) return true;
    if (!colour_) glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::warn("sky: the driver cannot draw into a {}x{} picture; the sky is drawn at full size", size.x, size.y);
        // Never cleared, so the warning is logged once and not every frame.
        broken_ = true;
        return false;
    }
    size_ = size;
    return true;
}

bool SkyPicture::draw(glm::ivec4 viewport, const std::function<void()>& drawSky, GLuint target) {
    if (broken_ || !vao_) return false;
    const glm::ivec2 size = sizeFor({viewport.z, viewport.w});
    const bool ready = resize(size);
    if (ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, size.x, size.y);
        glScissor(0, 0, size.x, size.y);
        // The picture has no depth buffer to test against. The test is switched on again below
        // because stretch() relies on it to keep to uncovered pixels.
        glDisable(GL_DEPTH_TEST);
        drawSky();
        glEnable(GL_DEPTH_TEST);
    }
    // Done even after a failed resize(), which leaves fbo_ bound.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    return ready;
}

void SkyPicture::stretch(glm::ivec4 viewport) {
    program_.use();
    program_.set("uPicture", 0);
    program_.set("uOrigin", glm::vec2(viewport.x, viewport.y));
    program_.set("uInvSize", glm::vec2(1.f / static_cast<float>(viewport.z), 1.f / static_cast<float>(viewport.w)));
    // Binds to whichever texture unit is active; uPicture reads unit 0, so that one must be active
    // here.
    glBindTexture(GL_TEXTURE_2D, colour_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

std::optional<glm::ivec4> SkyPicture::squareAround(const glm::mat4& viewProjection, const glm::mat4& projection,
                                                   glm::vec3 towards, float radius, int margin, glm::ivec4 viewport) {
    // With w = 0 the camera's position drops out and only its rotation counts, as for a point
    // infinitely far away.
    const glm::vec4 clip = viewProjection * glm::vec4(towards, 0);
    // Behind the eye or square to the view; dividing by such a w would mirror the point or throw
    // it far off.
    if (clip.w <= 1e-6f) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::vec2 size(viewport.z, viewport.w);
    const glm::vec2 centre = glm::vec2(viewport.x, viewport.y) + (ndc * 0.5f + 0.5f) * size;
    // Pixels for a tangent of one at the centre of the view, in the wider direction.
    const float pixelsPerTangent = 0.5f * std::max(size.x * projection[0][0], size.y * projection[1][1]);
    // For a view 720 high with a 90 degree vertical field, projection[1][1] is 1 and a tangent of
    // one spans 360 pixels; a radius of 0.05 with a margin of 2 then gives about 20.
    const float half = std::tan(radius) * pixelsPerTangent + static_cast<float>(margin);
    // Rounded outwards, so that pixels the square only partly covers are included, then cut to the
    // viewport.
    const int x0 = std::max(viewport.x, static_cast<int>(std::floor(centre.x - half)));
    const int y0 = std::max(viewport.y, static_cast<int>(std::floor(centre.y - half)));
    const int x1 = std::min(viewport.x + viewport.z, static_cast<int>(std::ceil(centre.x + half)));
    const int y1 = std::min(viewport.y + viewport.w, static_cast<int>(std::ceil(centre.y + half)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return glm::ivec4(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace furrow::sdl
