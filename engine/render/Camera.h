#pragma once
// A view of the world. Cameras draw in order of `depth` (lower first) into their target: the
// screen, or the mini-map picture (usually a top-down orthographic camera). The camera looks
// along its object's forward (+Z) with its up (+Y), and +X is to the right of the picture.
//
// The world is left-handed, so view() mirrors z into OpenGL's eye space. That mirror turns the
// meshes' counter-clockwise front faces clockwise on screen: the front end culls with
// glFrontFace(GL_CW).
#include "engine/core/Component.h"
#include "engine/base/Color.h"

#include <glm/glm.hpp>

#include <vector>

namespace furrow {

class World;

enum class CameraTarget { Main, MiniMap };
enum class CameraClear { Sky, Color, DepthOnly };

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees (perspective)
    float nearClip = 0.3f;
    float farClip = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in metres (orthographic)
    CameraClear clear = CameraClear::Sky;
    Color clearColor{0.55f, 0.72f, 0.9f, 1};
    float depth = 0;
    CameraTarget target = CameraTarget::Main;
    glm::vec4 viewport{0, 0, 1, 1};  // x, y, width, height as fractions of the target

    glm::mat4 view() const;
    // OpenGL clip space (depth -1..1); `aspect` is width / height of the viewport in pixels.
    glm::mat4 projection(float aspect) const;
    // A world point in viewport fractions (0..1, origin bottom left) with z = distance ahead of
    // the camera (negative behind it).
    glm::vec3 worldToViewport(glm::vec3 world, float aspect) const;

    // Live cameras of the running scenes in draw order (by depth, then the order they went live),
    // into `out` (cleared first; a caller that keeps it allocates nothing once it is big enough).
    static void inDrawOrder(const World& world, std::vector<Camera*>& out);
    static std::vector<Camera*> inDrawOrder(const World& world);
    // The first camera in draw order drawing to `target`, or nullptr (allocates nothing).
    static Camera* first(const World& world, CameraTarget target);
    // The first camera drawing to the screen, or nullptr.
    static Camera* main(const World& world) { return first(world, CameraTarget::Main); }

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
