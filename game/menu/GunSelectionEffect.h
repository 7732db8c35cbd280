#pragma once
// The showroom's repeating effect: "Reload" (trigger and clip), a wait of repeatDelay, then
// "Fire" with the muzzle flash shown and its clip, for as long as the object stays active. The
// flash stays visible for muzzleTime before the next "Reload" hides it again, so it is drawn.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace furrow {

class Animator;
class AudioSource;
class SceneObject;
class TypeRegistry;

class GunSelectionEffect : public Component {
public:
    float repeatDelay = 1;
    float startDelay = 0.5f;  // kept for scenes; the cycle does not read it
    float muzzleTime = 0.1f;
    Ref<Animator> animator;
    Ref<SceneObject> muzzle;
    std::string fireClip;
    std::string reloadClip;
    Ref<AudioSource> audioSource;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;

private:
    void showMuzzle(bool shown);
    void play(const std::string& clip);
    Routine cycle();
};

// A marker on the tractor selection panel; it has no behaviour.
class TruckPlayerSeletion : public Component {
public:
    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
