/*
 * Registers the render enumerations and components with the type registry in one call. The
 * enumerations are listed here, while each component describes its own fields in its reflect().
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderSettings.h"

namespace furrow {

void registerRenderTypes(TypeRegistry& r) {
    // Names are paired with numbers by hand, so a value added to one of these enums needs an entry
    // here too.
    r.enumeration<PrimitiveShape>("PrimitiveShape",
                                  {{"None", 0}, {"Cube", 1}, {"Sphere", 2}, {"Cylinder", 3}, {"Cone", 4}, {"Plane", 5}});
    r.enumeration<CameraTarget>("CameraTarget", {{"Main", 0}, {"MiniMap", 1}});
    r.enumeration<CameraClear>("CameraClear", {{"Sky", 0}, {"Color", 1}, {"DepthOnly", 2}});
    r.enumeration<LightType>("LightType", {{"Directional", 0}, {"Point", 1}});

    // A new render component needs its reflect() called here to be registered along with the
    // others.
    MeshFilter::reflect(r);
    MeshRenderer::reflect(r);
    RenderSettings::reflect(r);
    Camera::reflect(r);
    Light::reflect(r);
    ParticleEffect::reflect(r);
    Animator::reflect(r);
    GroundShadow::reflect(r);
    LevelOfDetail::reflect(r);
}

}  // namespace furrow
