#pragma once
// The look of a scene as a whole: the sky, ambient light, fog and the baked light maps. One per
// scene (the first live one counts). The sky material is the scene's own copy of the named
// library material, so turning the sky ("_Rotation", degrees) lasts only as long as the scene.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <vector>

namespace furrow {

class World;

class RenderSettings : public Component {
public:
    std::string sky;  // a material library name; empty: a plain sky of `skyColor`
    Color skyColor{0.55f, 0.72f, 0.9f, 1};
    Color ambientColor{0.45f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.75f, 0.8f, 0.85f, 1};
    float fogStart = 60;  // linear fog, in metres from the camera
    float fogEnd = 300;
    std::vector<std::string> lightmaps;  // texture names, in the order the scene's objects index them

    Material& skyMaterial() const;
    float skyRotation() const { return skyMaterial().getFloat("_Rotation"); }
    void setSkyRotation(float degrees) { skyMaterial().setFloat("_Rotation", degrees); }

    // The scene's settings: the first live RenderSettings of the running scenes, or nullptr.
    static RenderSettings* of(const World& world);

    static void reflect(TypeRegistry& registry);

private:
    // Made on first use (the library is a service of the world, reachable once attached).
    mutable std::string resolvedSky_;
    mutable std::shared_ptr<Material> sky_;
};

}  // namespace furrow
