/*
 * Hooks a listener to the button beside it; each click then asks for the current SoundManager, so
 * no manager is held between clicks.
 */
#include "game/audio/PlayButtonPressSound.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundManager.h"

namespace furrow {

void PlayButtonPressSound::onEnabled() {
    Button* button = get<Button>();
    if (!button || listening_) return;
    listening_ = true;
    // The listener can outlive this component, so it holds a Ref it can test, with the world and
    // the flag's present value captured separately.
    Ref<PlayButtonPressSound> self(this);
    World* w = &world();
    const bool fallback = buttonSound;
    button->onClick.addListener([self, w, fallback] {
        // Reads the flag at click time; a removed component leaves its last choice behind.
        const bool click = self ? self->buttonSound : fallback;
        SoundManager& sounds = SoundManager::instance(*w);
        if (click) sounds.PlayButtonSound(false);
        else sounds.PlayPopUpSound(false);
    });
}

void PlayButtonPressSound::reflect(TypeRegistry& r) {
    r.component<PlayButtonPressSound>("PlayButtonPressSound").field("buttonSound", &PlayButtonPressSound::buttonSound);
}

}  // namespace furrow
