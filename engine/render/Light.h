#pragma once
// A light: the directional sun (shining along its object's forward) or a point light.
#include "engine/core/Component.h"
#include "engine/base/Color.h"

#include <glm/glm.hpp>

#include <vector>

namespace furrow {

class World;

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;  // point lights: metres to where the light fades out
    bool shadows = false;

    // The direction the light travels (directional lights).
    glm::vec3 direction() const;

    static std::vector<Light*> all(const World& world);  // live lights of the running scenes
    static Light* sun(const World& world);               // the first live directional light

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
