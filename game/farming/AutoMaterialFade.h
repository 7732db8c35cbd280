#pragma once
// Fades a material's alpha in or out at a fixed rate and removes itself once the fade has ended;
// the material keeps its last alpha. The field work adds one to each touched soil patch.
//
// The faded material is either this object's MeshRenderer's own copy (FadeNow(fadeIn, rate)) or a
// shared material of the library named by `material` (the forms that take a material name; every
// renderer sharing it fades along). Without a mesh renderer or a known material the fade still
// runs and ends, but nothing is drawn differently. A fade started from scene data alone
// (isFading set) fades the material named by `material`, else the renderer's.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace furrow {

class Material;
class MeshRenderer;
class TypeRegistry;

class AutoMaterialFade : public Component {
public:
    bool fadeIn = true;       // direction of the fade
    float cutOffMin = 0;      // alpha at which a fade-out ends
    float cutOffMax = 1;      // alpha at which a fade-in ends
    std::string material;     // name of the material being faded
    float fadeDuration = 0.1f;  // the fade rate, in alpha units per second (despite the name)
    float alpha = 0;          // current alpha
    bool isCompleted = false;
    bool isFading = false;

    // Again with the stored direction and rate, on the renderer's material.
    void FadeNow();
    void FadeNow(bool _fadeIn);
    // On this object's mesh renderer's own material.
    void FadeNow(bool _fadeIn, float _fadeDuration);
    // On the library material named `materialName`.
    void FadeNow(const std::string& materialName, bool _fadeIn, float _fadeDuration);
    // Switches to the library material `materialName` and the rate, keeping direction and alpha.
    void FadeNow(const std::string& materialName, float _fadeDuration);
    // A name given as a literal is a material name, not a direction.
    void FadeNow(const char* materialName, bool _fadeIn, float _fadeDuration) {
        FadeNow(std::string(materialName), _fadeIn, _fadeDuration);
    }
    void FadeNow(const char* materialName, float _fadeDuration) { FadeNow(std::string(materialName), _fadeDuration); }
    // One step of an upward fade without the completion test; stops fading at alpha 1.
    void Fading();

    // The material the fade writes, or nullptr when there is none.
    Material* fadedMaterial();

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onFrame() override;

private:
    void begin(bool _fadeIn, float _fadeDuration);
    void writeAlpha();

    // The target: a renderer's own copy, or a shared library material.
    Ref<MeshRenderer> renderer_;
    std::shared_ptr<Material> shared_;
    bool targetChosen_ = false;
};

}  // namespace furrow
