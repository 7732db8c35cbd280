#pragma once
// What every instance of an instanced mesh draw carries, and how a mesh's vertex array reads it
// (attributes 3-8, one step per instance).
#include "backends/sdl/GlHeader.h"

#include <glm/glm.hpp>

#include <cstddef>

namespace furrow::sdl {

struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 texture;  // scale xy, offset zw
};

// Points the bound vertex array's instance attributes at `buffer`, from instance `first` on.
inline void setInstancePointers(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = first * sizeof(MeshInstance);
    for (int i = 0; i < 6; ++i)
        glVertexAttribPointer(static_cast<GLuint>(3 + i), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<const void*>(base + static_cast<std::size_t>(i) * sizeof(glm::vec4)));
}

}  // namespace furrow::sdl
