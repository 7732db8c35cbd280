/*
 * On creation, looks up the clips for GameManager's current modeType and puts them on the
 * manager's music and ambience sources. pick turns a missing entry into an empty name, which
 * setClip takes as "leave the source alone". Apply can be called again after the mode changes.
 */
#include "game/audio/ModeSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/state/GameManager.h"

namespace furrow {

namespace {

void setClip(AudioSource* source, const std::string& clip) {
    // The equality test keeps a track that is already right from starting over.
    if (!source || clip.empty() || source->clip == clip) return;
    // Read before the clip changes; a source that was silent only gets the new name and is not
    // started.
    const bool playing = source->isPlaying();
    source->clip = clip;
    if (playing) source->play();
}

}  // namespace

std::string ModeSounds::pick(const std::vector<std::string>& clips, ModeType mode) {
    const auto index = static_cast<std::int32_t>(mode);
    // With 2 clips, modes 0 and 1 have an entry and mode 2 gets the empty name.
    if (index < 0 || index >= static_cast<std::int32_t>(clips.size())) return {};
    return clips[static_cast<std::size_t>(index)];
}

void ModeSounds::Apply() {
    SoundManager* manager = soundManager.get();
    if (!manager) manager = get<SoundManager>();
    if (!manager) return;
    const ModeType mode = GameManager::Instance().modeType;
    setClip(manager->audioSourceBG.get(), pick(musicClips, mode));
    setClip(manager->audioSourceBgAmbience.get(), pick(ambienceClips, mode));
}

void ModeSounds::onCreated() { Apply(); }

void ModeSounds::reflect(TypeRegistry& r) {
    r.component<ModeSounds>("ModeSounds")
        .field("soundManager", &ModeSounds::soundManager)
        .field("musicClips", &ModeSounds::musicClips)
        .field("ambienceClips", &ModeSounds::ambienceClips)
        .operation("Apply", &ModeSounds::Apply);
}

}  // namespace furrow
