/*
 * Turns a camera's transform and lens fields into view and projection matrices, and picks cameras
 * out of the world's live ones. worldToViewport() chains view() and projection(), so the two must
 * agree on an eye space that looks down -Z. The static queries rank by depth with ties left in
 * visiting order, so first() returns the same camera that leads its target in inDrawOrder().
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace furrow {

// The pose is built from position and rotation alone, so the object's scale never stretches the
// picture. For an unrotated camera at the origin, a point at (0, 0, 5) ends up at eye z = -5.
glm::mat4 Camera::view() const {
    const Transform& t = object().transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // Our world is left-handed (+X right, +Y up, +Z forward); OpenGL's eye space looks down -Z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(pose);
}

// The aspect must not be zero, since both matrices divide by it. With orthographicSize 5 and
// aspect 2 the orthographic box is 20 wide and 10 high.
glm::mat4 Camera::projection(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::worldToViewport(glm::vec3 world, float aspect) const {
    const glm::vec4 eye = view() * glm::vec4(world, 1);
    const glm::vec4 clip = projection(aspect) * eye;
    // In perspective, w is the distance ahead, so a point in the camera's own plane would divide
    // by zero. Behind the camera w is negative and x and y come out mirrored: check z before using
    // them.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

void Camera::inDrawOrder(const World& world, std::vector<Camera*>& out) {
    out.clear();
    // An insertion that keeps equals in list order: cameras are few, and std::stable_sort would
    // allocate a buffer on every call.
    world.forEachLive<Camera>([&](Camera* c) {
        out.push_back(c);
        // The new camera moves forward past strictly greater depths only. With 0 and 2 in the
        // list, a camera of depth 1 swaps with 2 and stops at 0.
        for (std::size_t i = out.size() - 1; i > 0 && out[i - 1]->depth > c->depth; --i) std::swap(out[i], out[i - 1]);
    });
}

std::vector<Camera*> Camera::inDrawOrder(const World& world) {
    std::vector<Camera*> cameras;
    inDrawOrder(world, cameras);
    return cameras;
}

Camera* Camera::first(const World& world, CameraTarget target) {
    Camera* found = nullptr;
    world.forEachLive<Camera>([&](Camera* c) {
        // Strictly less, so the earliest visited camera wins among equal depths.
        if (c->target == target && (!found || c->depth < found->depth)) found = c;
    });
    return found;
}

void Camera::reflect(TypeRegistry& r) {
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("clear", &Camera::clear)
        .field("clearColor", &Camera::clearColor)
        .field("depth", &Camera::depth)
        .field("target", &Camera::target)
        .field("viewport", &Camera::viewport);
}

}  // namespace furrow
