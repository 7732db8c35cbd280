#pragma once
// The ears of the scene (usually on the camera). Its volume is the world's global volume, read and
// written through the AudioSystem, so it is one setting however many listeners scenes carry.
#include "engine/core/Component.h"

namespace furrow {

class AudioListener : public Component {
public:
    float volume() const;          // 1 without an audio system
    void setVolume(float volume);  // clamped to 0..1

    static void reflect(TypeRegistry& registry);
};

}  // namespace furrow
