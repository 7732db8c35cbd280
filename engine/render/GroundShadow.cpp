/*
 * Computes a flat rectangle under an object from the bounds of the meshes in its hierarchy. The
 * corners of each mesh's bounds are measured along the object's right and forward directions,
 * flattened to the ground plane, so the patch turns with the object's heading but ignores its
 * tilt. Nothing is cached: each call walks the hierarchy again.
 */
#include "engine/render/GroundShadow.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace furrow {

std::optional<GroundShadow::Patch> GroundShadow::patch() const {
    const Transform& t = object().transform();
    // Dropping y leaves a zero vector when right points straight up; the tiny x offset gives
    // normalize() a direction even then.
    const glm::vec3 origin = t.position(), right = glm::normalize(t.right() * glm::vec3(1, 0, 1) + glm::vec3(1e-6f, 0, 0));
    const glm::vec3 forward(-right.z, 0, right.x);
    // The limits start inverted, so the first corner replaces them all.
    glm::vec2 lo(1e9f), hi(-1e9f);
    float bottom = 1e9f;
    object().visitAllInChildren<MeshRenderer>([&](const MeshRenderer* part) {
        const MeshFilter* f = part->object().get<MeshFilter>();
        const Mesh* mesh = f ? f->mesh() : nullptr;
        if (!mesh || mesh->empty()) return;
        const Bounds b = mesh->bounds();
        const glm::mat4& m = part->object().transform().localToWorld();
        for (int c = 0; c < 8; ++c) {
            // All eight corners are needed, because under rotation any of them can become the
            // outermost or the lowest.
            const glm::vec3 local(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z);
            const glm::vec3 w = glm::vec3(m * glm::vec4(local, 1)) - origin;
            const glm::vec2 along(glm::dot(w, right), glm::dot(w, forward));
            lo = glm::min(lo, along);
            hi = glm::max(hi, along);
            // w is relative to the origin, so its height is added back to compare in world space.
            bottom = std::min(bottom, w.y + origin.y);
        }
    });
    // Still at its starting value: no mesh contributed a corner.
    if (bottom > 1e8f) return std::nullopt;
    // The ground is at the wheels, or at the object's own origin when its meshes float above it.
    bottom = std::min(bottom, origin.y);
    const glm::vec2 mid = (lo + hi) * 0.5f;
    const glm::vec3 centre = origin + right * mid.x + forward * mid.y;
    // The 0.03 lift keeps the patch out of the ground's own plane. Heading is 0 along +Z and a
    // quarter turn along +X. A 2 by 4 footprint with spread 1.25 gives 2.5 by 5.
    return Patch{{centre.x, bottom + 0.03f, centre.z}, std::atan2(forward.x, forward.z), (hi - lo) * spread};
}

void GroundShadow::reflect(TypeRegistry& r) {
    r.component<GroundShadow>("GroundShadow").field("spread", &GroundShadow::spread);
}

}  // namespace furrow
