#include "backends/sdl/MiniMapPicture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace furrow::sdl {

void MapAreaBuilder::add(glm::vec3 centre, float radius) {
    if (!(radius >= 0) || !std::isfinite(centre.x) || !std::isfinite(centre.z)) return;
    if (2 * radius > largest) {
        if (radius > widest_) widest_ = radius, widestCentre_ = centre;
        return;
    }
    const glm::vec2 c(centre.x, centre.z);
    if (!any_) lo_ = c - radius, hi_ = c + radius;
    lo_ = glm::min(lo_, c - radius);
    hi_ = glm::max(hi_, c + radius);
    any_ = true;
}

MapArea MapAreaBuilder::finish(float pad, float maxSide) const {
    glm::vec2 lo = lo_, hi = hi_;
    if (!any_) {
        // Only the ground: a square of the largest size around its middle.
        if (widest_ <= 0) return {};
        const glm::vec2 c(widestCentre_.x, widestCentre_.z);
        lo = c - largest * 0.5f;
        hi = c + largest * 0.5f;
    }
    lo = glm::floor((lo - std::max(pad, 0.f)) / grid) * grid;
    hi = glm::ceil((hi + std::max(pad, 0.f)) / grid) * grid;
    const float side = std::max({hi.x - lo.x, hi.y - lo.y, grid});
    if (side <= maxSide) return {lo, side};
    // Too wide: the middle of it.
    return {glm::floor(((lo + hi) * 0.5f - maxSide * 0.5f) / grid) * grid, maxSide};
}

PictureCamera pictureCamera(const MapArea& area, float top, float bottom) {
    const float h = area.side * 0.5f;
    const glm::vec2 c = area.centre();
    // Eye space looks down -Z with +Y up: world +X stays right, world +Z becomes up, and the
    // distance below the eye is -z.
    PictureCamera camera;
    camera.view = glm::mat4(0.f);
    camera.view[0] = {1, 0, 0, 0};  // world X -> eye x
    camera.view[1] = {0, 0, 1, 0};  // world Y -> eye z (higher is nearer)
    camera.view[2] = {0, 1, 0, 0};  // world Z -> eye y
    camera.view[3] = {-c.x, -c.y, -top, 1};
    camera.projection = glm::ortho(-h, h, -h, h, 0.f, std::max(top - bottom, 1.f));
    camera.eye = {c.x, top, c.y};
    return camera;
}

std::array<glm::vec2, 4> viewCorners(const glm::mat4& viewProjection, const MapArea& area) {
    const glm::mat4 inverse = glm::inverse(viewProjection);
    const glm::vec2 ndc[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::array<glm::vec2, 4> out{};
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 w = inverse * glm::vec4(ndc[i], 0, 1);
        const glm::vec3 p = glm::vec3(w) / (std::abs(w.w) > 1e-12f ? w.w : 1e-12f);
        out[static_cast<std::size_t>(i)] = area.empty() ? glm::vec2(0) : area.toPicture({p.x, p.z});
    }
    return out;
}

bool MiniMapRefresh::due(const MapArea& area, std::uint64_t signature, double now) {
    checkedOnce_ = true;
    lastCheck_ = now;
    if (area.empty()) return false;
    if (!hasPicture_ || area != area_) return true;
    if (signature == signature_) return false;
    return now - lastDraw_ >= interval_ || now < lastDraw_;
}

void MiniMapRefresh::drawn(const MapArea& area, std::uint64_t signature, double now) {
    hasPicture_ = true;
    area_ = area;
    signature_ = signature;
    lastDraw_ = now;
    ++redraws_;
}

void ContentSignature::add(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash_ ^= (value >> (8 * i)) & 0xffu;
        hash_ *= 1099511628211ull;
    }
}

}  // namespace furrow::sdl
