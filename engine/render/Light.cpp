/*
 * Answers queries about lights by walking the world's live ones on each call, so results follow
 * lights coming and going; the returned pointers don't own the lights.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace furrow {

glm::vec3 Light::direction() const { return object().transform().forward(); }

std::vector<Light*> Light::all(const World& world) {
    std::vector<Light*> lights;
    world.forEachLive<Light>([&](Light* l) { lights.push_back(l); });
    return lights;
}

Light* Light::sun(const World& world) {
    Light* sun = nullptr;
    world.forEachLive<Light>([&](Light* l) {
        // The first directional light visited wins, whatever its intensity; later ones are passed
        // over.
        if (!sun && l->type == LightType::Directional) sun = l;
    });
    return sun;
}

void Light::reflect(TypeRegistry& r) {
    r.component<Light>("Light")
        .field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("shadows", &Light::shadows);
}

}  // namespace furrow
