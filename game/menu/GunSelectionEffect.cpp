/*
 * Loops a reload-and-fire show: enabling starts one coroutine that alternates two triggers, two
 * clips and the visibility of the flash, and disabling stops it and turns flash and sound off.
 * Each Ref is checked on use, so a part left unset is skipped while the rest keeps running.
 */
#include "game/menu/GunSelectionEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/menu/MenuSupport.h"

namespace furrow {

void GunSelectionEffect::showMuzzle(bool shown) {
    if (SceneObject* m = muzzle.get())
        if (MeshRenderer* renderer = m->get<MeshRenderer>()) renderer->setEnabled(shown);
}

void GunSelectionEffect::play(const std::string& clip) {
    if (AudioSource* source = audioSource.get(); source && !clip.empty()) source->playOneShot(clip);
}

void GunSelectionEffect::onEnabled() {
    // The muzzle object is made active once; after that only its renderer is switched, which would
    // show nothing on an inactive object.
    setActive(muzzle, true);
    showMuzzle(false);
    startRoutine(cycle());
}

void GunSelectionEffect::onDisabled() {
    stopAllRoutines();  // enabling again starts one cycle, never a second beside it
    showMuzzle(false);
    if (AudioSource* source = audioSource.get()) source->stop();
}

// With the defaults one round takes 1.1 seconds: "Reload" at 0, "Fire" at 1.0, and the flash
// hidden at 1.1 by the first step of the next round.
Routine GunSelectionEffect::cycle() {
    while (true) {
        showMuzzle(false);
        if (Animator* a = animator.get()) a->setTrigger("Reload");
        play(reloadClip);
        co_await wait::seconds(repeatDelay);
        if (Animator* a = animator.get()) a->setTrigger("Fire");
        showMuzzle(true);
        play(fireClip);
        co_await wait::seconds(muzzleTime);
    }
}

void GunSelectionEffect::reflect(TypeRegistry& r) {
    using G = GunSelectionEffect;
    r.component<G>("GunSelectionEffect")
        .field("repeatDelay", &G::repeatDelay)
        .field("startDelay", &G::startDelay)
        .field("muzzleTime", &G::muzzleTime)
        .field("animator", &G::animator)
        .field("muzzle", &G::muzzle)
        .field("fireClip", &G::fireClip)
        .field("reloadClip", &G::reloadClip)
        .field("audioSource", &G::audioSource);
}

void TruckPlayerSeletion::reflect(TypeRegistry& r) { r.component<TruckPlayerSeletion>("TruckPlayerSeletion"); }

}  // namespace furrow
