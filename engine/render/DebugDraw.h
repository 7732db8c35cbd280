#pragma once
// Wire shapes over the 3D view, for the window's debug view: components add spheres and boxes
// during a frame (only while the view is on); the front end draws them, with every trigger
// volume of the scene, and empties the list. A world reaches it as a service; without a front
// end there is none and nothing is gathered.
#include "engine/base/Color.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace furrow {

class World;

class DebugDraw {
public:
    struct Shape {
        bool sphere = false;
        glm::vec3 centre{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 size{1};  // a box's edges; a sphere's radius in x
        Color color;
    };

    bool enabled = false;

    void box(glm::vec3 centre, glm::vec3 size, Color color, glm::quat rotation = glm::quat(1, 0, 0, 0));
    void sphere(glm::vec3 centre, float radius, Color color);
    // Every live trigger collider of the running scenes, as it stands now.
    void addTriggerVolumes(const World& world, Color color);

    const std::vector<Shape>& shapes() const { return shapes_; }
    void clear() { shapes_.clear(); }

    // The line segments (pairs of points) drawing a shape: a box's 12 edges, a sphere's three
    // great circles of `segments` pieces each.
    static void outline(const Shape& shape, std::vector<glm::vec3>& points, int segments = 24);

    // The world's debug view when it is on, else nullptr.
    static DebugDraw* active(const World& world);

private:
    std::vector<Shape> shapes_;
};

}  // namespace furrow
