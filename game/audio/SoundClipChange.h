#pragma once
// When created, puts one clip of a list (chosen by index or at random) on an audio source,
// optionally silencing the scene's music and starting the source.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class AudioSource;
class TypeRegistry;

class SoundClipChange : public Component {
public:
    Ref<AudioSource> audioSource;         // none: the source on this object
    std::vector<std::string> audioClips;  // clip names
    bool randome = false;
    bool play = false;
    int clipToPlay = 0;  // written back when chosen at random
    bool offOtherSounds = false;
    bool destroyAfterCall = false;

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
};

}  // namespace furrow
