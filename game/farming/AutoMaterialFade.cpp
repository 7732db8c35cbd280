/*
 * Steps alpha each frame while isFading is set, writes it into the faded material and destroys
 * this component once a cut-off is reached. The FadeNow forms choose the target, renderer_ or
 * shared_, and set targetChosen_; a fade set up in scene data leaves the choice to the first
 * fadedMaterial call. One target is held at a time, because fadedMaterial prefers the renderer.
 */
#include "game/farming/AutoMaterialFade.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace furrow {

namespace {
// A missing service and an unknown name end alike: a warning and nullptr, which writeAlpha skips.
std::shared_ptr<Material> libraryMaterial(const Component& self, const std::string& name) {
    MaterialLibrary* library = self.world().service<MaterialLibrary>();
    std::shared_ptr<Material> found = library ? library->find(name) : nullptr;
    if (!found)
        log::warn("AutoMaterialFade on '{}': no material named \"{}\" in the material library; the fade "
                  "changes nothing on screen",
                  self.object().path(), name);
    return found;
}
}  // namespace

void AutoMaterialFade::FadeNow() { FadeNow(fadeIn, fadeDuration); }

void AutoMaterialFade::FadeNow(bool _fadeIn) { FadeNow(_fadeIn, fadeDuration); }

void AutoMaterialFade::FadeNow(bool _fadeIn, float _fadeDuration) {
    renderer_ = get<MeshRenderer>();
    shared_.reset();
    if (renderer_) {
        material = renderer_->material().name;  // makes the renderer's own copy
    } else if (!material.empty()) {
        // With no renderer, the name already stored, from the scene or an earlier fade, is the
        // fallback.
        shared_ = libraryMaterial(*this, material);
    } else {
        log::warn("AutoMaterialFade on '{}': no mesh renderer to fade; the fade changes nothing on screen",
                  object().path());
    }
    begin(_fadeIn, _fadeDuration);
}

void AutoMaterialFade::FadeNow(const std::string& materialName, bool _fadeIn, float _fadeDuration) {
    // Dropped because fadedMaterial would otherwise go on returning the renderer's copy.
    renderer_ = nullptr;
    material = materialName;
    shared_ = libraryMaterial(*this, materialName);
    begin(_fadeIn, _fadeDuration);
}

void AutoMaterialFade::FadeNow(const std::string& materialName, float _fadeDuration) {
    renderer_ = nullptr;
    material = materialName;
    shared_ = libraryMaterial(*this, materialName);
    // begin is bypassed since it would reset alpha: a fade that stands at 0.4 goes on from 0.4 on
    // the new material.
    targetChosen_ = true;
    fadeDuration = _fadeDuration;
    isCompleted = false;
    isFading = true;
}

void AutoMaterialFade::begin(bool _fadeIn, float _fadeDuration) {
    targetChosen_ = true;
    fadeIn = _fadeIn;
    fadeDuration = _fadeDuration;
    alpha = fadeIn ? 0.f : 1.f;
    isCompleted = false;
    isFading = true;
}

Material* AutoMaterialFade::fadedMaterial() {
    // Looked up once even when nothing is found, so a missing material does not warn again every
    // frame.
    if (!targetChosen_) {
        // A fade set up in the scene: the named material, else this object's renderer.
        targetChosen_ = true;
        if (!material.empty()) shared_ = libraryMaterial(*this, material);
        else renderer_ = get<MeshRenderer>();
    }
    if (MeshRenderer* r = renderer_.get()) return &r->material();
    return shared_.get();
}

void AutoMaterialFade::writeAlpha() {
    // Red, green and blue stay; the alpha is written as it is, past the cut-off included.
    if (Material* m = fadedMaterial()) m->color.a = alpha;
}

void AutoMaterialFade::Fading() {
    // Adds whatever fadeIn says, and leaves isCompleted alone, so reaching 1 here does not make
    // onFrame remove the component.
    alpha += fadeDuration * time().delta();
    writeAlpha();
    if (alpha >= 1.f) isFading = false;
}

void AutoMaterialFade::onEnabled() {
    isCompleted = false;
    // Enabling again restarts a running fade from its start value instead of resuming it.
    if (isFading) alpha = fadeIn ? 0.f : 1.f;
}

void AutoMaterialFade::onFrame() {
    if (isFading) {
        const float step = fadeDuration * time().delta();
        alpha += fadeIn ? step : -step;
        writeAlpha();
        // At rate 0.1 a fade-in from 0 to a cutOffMax of 1 takes about 10 seconds. The test
        // follows the write, so the material has its last alpha before the component goes.
        if ((fadeIn && alpha >= cutOffMax) || (!fadeIn && alpha <= cutOffMin)) {
            isCompleted = true;
            isFading = false;
        }
    }
    if (isCompleted) world().destroy(*this);
}

void AutoMaterialFade::reflect(TypeRegistry& r) {
    using Self = AutoMaterialFade;
    // Each cast picks one FadeNow overload; the const char* forms are not registered.
    r.component<Self>("AutoMaterialFade")
        .field("fadeIn", &Self::fadeIn)
        .field("cutOffMin", &Self::cutOffMin)
        .field("cutOffMax", &Self::cutOffMax)
        .field("material", &Self::material)
        .field("fadeDuration", &Self::fadeDuration)
        .field("alpha", &Self::alpha)
        .field("isCompleted", &Self::isCompleted)
        .field("isFading", &Self::isFading)
        .operation("FadeNow", static_cast<void (Self::*)()>(&Self::FadeNow))
        .operation("FadeNow", static_cast<void (Self::*)(bool)>(&Self::FadeNow))
        .operation("FadeNow", static_cast<void (Self::*)(bool, float)>(&Self::FadeNow))
        .operation("FadeNow", static_cast<void (Self::*)(const std::string&, bool, float)>(&Self::FadeNow))
        .operation("FadeNow", static_cast<void (Self::*)(const std::string&, float)>(&Self::FadeNow))
        .operation("Fading", &Self::Fading);
}

}  // namespace furrow
