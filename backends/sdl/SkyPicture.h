#pragma once
// The sky of a view drawn at a quarter of its width and height into a picture, then stretched
// over the pixels nothing covers. A software renderer shades every sky pixel with the sky shader
// (gradient, two octaves of clouds, sun, fog), a quarter or more of the frame's shading; the
// sky is smooth enough to be worked out for one pixel in sixteen and filtered up. Only the sun's
// disc has a sharp edge: the square around it is drawn again at full size with the sky shader.
//
//   if (picture.draw(viewport, [&] { draw the sky }, target)) {
//       picture.stretch(viewport);
//       if (auto sun = SkyPicture::squareAround(...)) { scissor to *sun; draw the sky }
//   } else { draw the sky }
#include "backends/sdl/GlHeader.h"
#include "backends/sdl/GlProgram.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <string>

namespace furrow::sdl {

class SkyPicture {
public:
    static constexpr int reduction = 4;  // the picture's pixels per side of a view's

    SkyPicture() = default;
    ~SkyPicture();
    SkyPicture(const SkyPicture&) = delete;
    SkyPicture& operator=(const SkyPicture&) = delete;

    // False with the reason when its shader fails; the sky is then drawn at full size.
    bool init(std::string& error);

    // The picture's size for a view of `view` pixels (at least one pixel a side).
    static glm::ivec2 sizeFor(glm::ivec2 view);

    // Draws the sky (`drawSky`, with the viewport and scissor set to the picture) into the
    // picture for a view whose viewport is `viewport` (x, y, width, height), then binds `target`
    // again. False when the picture cannot be made: draw the sky at full size then.
    bool draw(glm::ivec4 viewport, const std::function<void()>& drawSky, GLuint target);
    // Stretches the picture over the view's empty pixels (depth test on, the view's viewport set).
    void stretch(glm::ivec4 viewport);

    // The window-pixel square (x, y, width, height) around where `viewProjection` shows a point
    // infinitely far along `towards`: `radius` radians round it and `margin` pixels more, clipped
    // to the viewport; nothing when that point is behind the eye or the square outside the view.
    static std::optional<glm::ivec4> squareAround(const glm::mat4& viewProjection, const glm::mat4& projection,
                                                  glm::vec3 towards, float radius, int margin, glm::ivec4 viewport);

private:
    bool resize(glm::ivec2 size);

    GlProgram program_;
    GLuint vao_ = 0, fbo_ = 0, colour_ = 0;
    glm::ivec2 size_{0};
    bool broken_ = false;
};

}  // namespace furrow::sdl
