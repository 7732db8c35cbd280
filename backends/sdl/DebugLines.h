#pragma once
// Draws the debug view's wire shapes (DebugDraw) as lines over the 3D view, through walls, so a
// designer sees every zone.
#include "backends/sdl/GlProgram.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace furrow {
class DebugDraw;
class World;
}  // namespace furrow

namespace furrow::sdl {

class DebugLines {
public:
    DebugLines() = default;
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    bool init(std::string& error);
    // The shapes as the world's main camera sees them, into a framebuffer of `framebuffer` pixels.
    void draw(const World& world, const DebugDraw& shapes, glm::ivec2 framebuffer);
    int lineCount() const { return lines_; }

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<glm::vec3> points_;
    int lines_ = 0;
};

}  // namespace furrow::sdl
