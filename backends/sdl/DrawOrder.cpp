/*
 * Reads the six clip planes off the rows of a view-projection matrix and scales them to unit
 * normals, so plane distances compare with radii.
 */
#include "backends/sdl/DrawOrder.h"

namespace furrow::sdl {

std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<glm::vec4, 6> p{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                               row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

}  // namespace furrow::sdl
