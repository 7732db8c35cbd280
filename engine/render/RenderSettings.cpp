/*
 * Turns the sky named in a scene's settings into a material and keeps it until the name changes.
 * The rotation accessors go through skyMaterial(), so even reading the angle through reflection
 * builds the material when there is none yet.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MaterialLibrary.h"

namespace furrow {

Material& RenderSettings::skyMaterial() const {
    // Only the name is compared. A changed name makes a new material, and a rotation set on the
    // old one goes with it.
    if (sky_ && resolvedSky_ == sky) return *sky_;
    resolvedSky_ = sky;
    std::shared_ptr<Material> shared;
    if (!sky.empty()) {
        if (auto* library = world().service<MaterialLibrary>()) shared = library->find(sky);
        if (!shared)
            log::warn("RenderSettings on '{}': no sky material named \"{}\" in the material library; using a plain sky",
                      object().path(), sky);
    }
    // The plain sky serves an empty name, an absent library and an unknown material alike, and
    // takes skyColor as it is at this moment.
    sky_ = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>("sky", skyColor);
    return *sky_;
}

RenderSettings* RenderSettings::of(const World& world) { return world.findFirst<RenderSettings>(); }

void RenderSettings::reflect(TypeRegistry& r) {
    r.component<RenderSettings>("RenderSettings")
        .field("sky", &RenderSettings::sky)
        .field("skyColor", &RenderSettings::skyColor)
        .field("ambientColor", &RenderSettings::ambientColor)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("lightmaps", &RenderSettings::lightmaps)
        .computed<float>("skyRotation", [](const RenderSettings& s) { return s.skyRotation(); },
                         [](RenderSettings& s, float v) { s.setSkyRotation(v); });
}

}  // namespace furrow
