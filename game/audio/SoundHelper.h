#pragma once
// Silences sources at start from two stored flags, "Sounds" and "Music": a value above 0
// silences (the opposite sense of the settings' "Music" switch; nothing in the game writes
// "Sounds").
#include "engine/base/Ref.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace furrow {

class AudioSource;
class TypeRegistry;

class SoundHelper : public Component {
public:
    bool FindWithTag = false;  // collect the music sources by tag
    std::string MusicTag = "Music";
    std::vector<Ref<AudioSource>> MusicaudioSource;
    bool FindAutoaudio = true;  // collect every audio source of the loaded scenes
    std::vector<Ref<AudioSource>> audioSources;
    bool EffectOnAudioListner = false;  // also set the global volume to 0

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;

private:
    void silenceListener();
};

}  // namespace furrow
