#include "game/behaviours/SkyBoxGeneric.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSettings.h"

namespace furrow {

void SkyBoxGeneric::onEnabled() {
    if (!useSkyRotation) world().destroy(*this);
}

void SkyBoxGeneric::onFrame() {
    if (!useSkyRotation) return;
    rotaionValue += time().delta();
    if (rotaionValue >= 360) rotaionValue = useSkyRestart ? 0.f : -360.f;
    // The scene's settings are looked up again only when the ones found last went away: finding
    // them walks the scene.
    RenderSettings* settings = settings_.get();
    if (!settings || settings->isDestroyed() || !settings->object().activeInHierarchy()) {
        settings = RenderSettings::of(world());
        settings_ = settings;
    }
    if (settings) settings->setSkyRotation(rotaionValue);
}

void SkyBoxGeneric::reflect(TypeRegistry& r) {
    r.component<SkyBoxGeneric>("SkyBoxGeneric")
        .field("useSkyRotation", &SkyBoxGeneric::useSkyRotation)
        .field("useSkyRestart", &SkyBoxGeneric::useSkyRestart)
        .field("rotaionValue", &SkyBoxGeneric::rotaionValue);
}

}  // namespace furrow
