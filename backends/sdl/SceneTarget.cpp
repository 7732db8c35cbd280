/*
 * Manages an off-screen framebuffer whose colour and depth storage is rebuilt only when the wanted
 * size changes. begin() decides each time whether it is used and records that in scaled_, which
 * framebuffer() and finish() go by, so finish() has to follow the begin() of the same frame, with
 * the same window size. Once the framebuffer could not be made, later frames go straight to the
 * window.
 */
#include "backends/sdl/SceneTarget.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdl {

SceneTarget::~SceneTarget() { release(); }

// Zeroes the names and the size, so a second call does nothing and the next scaled begin() builds
// afresh. The GL context must still be current while anything is held.
void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint buffers[] = {colour_, depth_};
    if (colour_ || depth_) glDeleteRenderbuffers(2, buffers);
    fbo_ = colour_ = depth_ = 0;
    size_ = glm::ivec2(0);
}

glm::ivec2 SceneTarget::sizeFor(glm::ivec2 window, float scale) {
    if (!(scale < 1)) return window;  // also NaN
    scale = std::max(scale, minScale);
    // Rounded to the nearest pixel: at 0.75, 1366 x 768 becomes 1025 x 576.
    auto side = [&](int pixels) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale))); };
    return {side(window.x), side(window.y)};
}

glm::ivec2 SceneTarget::begin(glm::ivec2 window, float scale) {
    const glm::ivec2 size = sizeFor(window, scale);
    scaled_ = size != window && !failed_;
    if (!scaled_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return window;
    }
    if (size != size_) {
        release();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::warn("render scale: the smaller picture for the 3D view cannot be made; drawing it at the window's size");
            release();
            // Stays set, so the attempt and its warning are not repeated every frame.
            failed_ = true;
            scaled_ = false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return window;
        }
        size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return size;
}

void SceneTarget::finish(glm::ivec2 window) {
    if (!scaled_) return;
    // A scissor box left from drawing would clip the blit too.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace furrow::sdl
