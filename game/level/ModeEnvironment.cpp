/*
 * Copies one entry of a list of looks onto the scene's render settings and sun, chosen by the mode
 * the game manager holds. Apply runs on the component's first frame and is also registered as an
 * operation, so it can be called again after the mode has changed. Settings and sun are
 * independent: one that is unset is skipped and the other still gets its values.
 */
#include "game/level/ModeEnvironment.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/state/EnumsHolder.h"
#include "game/state/GameManager.h"

namespace furrow {

// The first match wins, so a second entry for the same mode has no effect. The result points into
// `looks` and must not be kept across a change to that vector.
const ModeLook* ModeEnvironment::lookFor(ModeType mode) const {
    for (const ModeLook& look : looks)
        if (look.mode == mode) return &look;
    return nullptr;
}

void ModeEnvironment::Apply() {
    const ModeType mode = GameManager::Instance().modeType;
    const ModeLook* look = lookFor(mode);
    if (!look) {
        log::warn("ModeEnvironment on '{}': no look for mode {}; the scene's own light stays", object().path(),
                  enumeratorName(modeTypeNames, static_cast<std::int32_t>(mode)));
        return;
    }
    if (RenderSettings* s = settings.get()) {
        s->skyColor = look->skyColor;
        // A named sky is the scene's own copy of a library material: its colour is the sky's.
        if (!s->sky.empty()) s->skyMaterial().color = look->skyColor;
        s->ambientColor = look->ambientColor;
        s->fogColor = look->fogColor;
        s->fogStart = look->fogStart;
        s->fogEnd = look->fogEnd;
    }
    if (Light* light = sun.get()) {
        light->color = look->sunColor;
        light->intensity = look->sunIntensity;
        // The direction belongs to the transform of the light's object, not to the light, and
        // replaces the rotation set there before.
        light->object().transform().setEulerAngles(look->sunRotation);
    }
}

void ModeEnvironment::reflect(TypeRegistry& r) {
    r.record<ModeLook>("ModeLook")
        .field("mode", &ModeLook::mode)
        .field("skyColor", &ModeLook::skyColor)
        .field("ambientColor", &ModeLook::ambientColor)
        .field("fogColor", &ModeLook::fogColor)
        .field("fogStart", &ModeLook::fogStart)
        .field("fogEnd", &ModeLook::fogEnd)
        .field("sunColor", &ModeLook::sunColor)
        .field("sunIntensity", &ModeLook::sunIntensity)
        .field("sunRotation", &ModeLook::sunRotation);
    r.component<ModeEnvironment>("ModeEnvironment")
        .field("settings", &ModeEnvironment::settings)
        .field("sun", &ModeEnvironment::sun)
        .field("looks", &ModeEnvironment::looks)
        .operation("Apply", &ModeEnvironment::Apply);
}

}  // namespace furrow
