#pragma once
// Keeps the audio source on its object audible while the game is muted or paused (global volume 0).
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

class IgnoreAudioLister : public Component {
public:
    // Also keep playing while the listener is paused. Our audio system never pauses the
    // listener, so this needs nothing beyond the volume flag.
    bool ignoreListnerPause = true;

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
};

}  // namespace furrow
