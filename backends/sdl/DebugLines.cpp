/*
 * Turns wire shapes into one batch of coloured line segments and draws them over the picture with
 * depth testing off. init builds the shader program and records the vertex layout once, and must
 * succeed before draw is called. draw then refills the vertex list from the shapes, uploads it and
 * issues a single call, keeping the segment count for lineCount.
 */
#include "backends/sdl/DebugLines.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"

namespace furrow::sdl {

namespace {

constexpr const char* lineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vColor = aColor;
}
)";

constexpr const char* lineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

DebugLines::~DebugLines() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool DebugLines::init(std::string& error) {
    if (!program_.build("debug lines", lineVertex, lineFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer has to be bound before the attribute pointers are set, since each pointer call
    // stores the currently bound buffer in the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void DebugLines::draw(const World& world, const DebugDraw& shapes, glm::ivec2 framebuffer) {
    // Reset first, so a call that returns early reports no lines instead of the last count.
    lines_ = 0;
    const Camera* camera = Camera::main(world);
    if (!camera || shapes.shapes().empty() || framebuffer.x <= 0 || framebuffer.y <= 0) return;
    vertices_.clear();
    for (const DebugDraw::Shape& shape : shapes.shapes()) {
        points_.clear();
        DebugDraw::outline(shape, points_);
        const glm::vec4 color(shape.color.r, shape.color.g, shape.color.b, shape.color.a);
        for (const glm::vec3& p : points_) vertices_.push_back({p, color});
    }
    // A camera viewport of (0.5, 0, 0.5, 1) in 1280x720 pixels becomes 640x720 at x = 640. The
    // minimum of one pixel keeps the aspect division off zero.
    const glm::vec4 vp = glm::clamp(camera->viewport, glm::vec4(0), glm::vec4(1));
    const glm::ivec4 viewport(static_cast<int>(vp.x * framebuffer.x), static_cast<int>(vp.y * framebuffer.y),
                              std::max(1, static_cast<int>(vp.z * framebuffer.x)),
                              std::max(1, static_cast<int>(vp.w * framebuffer.y)));
    const float aspect = static_cast<float>(viewport.z) / static_cast<float>(viewport.w);
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("uViewProjection", camera->projection(aspect) * camera->view());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    // GL_LINES takes vertices in pairs, so 24 vertices make 12 lines.
    lines_ = static_cast<int>(vertices_.size() / 2);
}

}  // namespace furrow::sdl
