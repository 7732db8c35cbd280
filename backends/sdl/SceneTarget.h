#pragma once
// Where the 3D view is drawn: straight into the window, or, at a render scale below 1, into a
// picture of fewer pixels (colour and depth) that is then stretched over the window with linear
// filtering. The HUD is drawn afterwards into the window itself, so it stays sharp. On a software
// renderer the cost of the 3D view goes with its pixels: 0.75 shades a little over half of them.
//
//   const glm::ivec2 size = target.begin(window, scale);  // bind, the size to draw at
//   ... draw the 3D view with target.framebuffer() ...
//   target.finish(window);                                 // stretched into the window, bound
#include "backends/sdl/GlHeader.h"

#include <glm/glm.hpp>

namespace furrow::sdl {

class SceneTarget {
public:
    static constexpr float minScale = 0.25f;

    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // The size the 3D view is drawn at for a window of `window` pixels: the window's own at a
    // scale of 1 (or more), else each side times the scale (at least minScale, at least a pixel).
    static glm::ivec2 sizeFor(glm::ivec2 window, float scale);

    // Binds the framebuffer to draw the 3D view into (made or resized as needed) and returns its
    // size. At a scale of 1 that is the window's; so it is when the smaller one cannot be made.
    glm::ivec2 begin(glm::ivec2 window, float scale);
    GLuint framebuffer() const { return scaled_ ? fbo_ : 0; }
    bool scaled() const { return scaled_; }
    // Stretches a smaller view over the window; the window's framebuffer is bound afterwards.
    void finish(glm::ivec2 window);

private:
    void release();

    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    glm::ivec2 size_{0};
    bool scaled_ = false;
    bool failed_ = false;  // the driver would not make it: the window is drawn into directly
};

}  // namespace furrow::sdl
