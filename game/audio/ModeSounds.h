#pragma once
// Puts the current crop mode's music and ambience on the scene's sound manager before they start:
// entry k of each list belongs to mode k (Wheat, Corn, SunFlower). A mode without an entry, or an
// empty entry, keeps the clip the source already has. Sits on the manager's object, ahead of the
// music sources in the scene, so they start with the mode's clips; a source already playing is
// restarted on its new clip.
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/state/GameplayEnums.h"

#include <string>
#include <vector>

namespace furrow {

class SoundManager;
class TypeRegistry;

class ModeSounds : public Component {
public:
    Ref<SoundManager> soundManager;  // none: the manager on this object
    std::vector<std::string> musicClips;
    std::vector<std::string> ambienceClips;

    // The clip of `clips` for `mode`; empty when the list has none for it.
    static std::string pick(const std::vector<std::string>& clips, ModeType mode);
    // Puts the clips of the stored mode on the manager's sources.
    void Apply();

    static void reflect(TypeRegistry& registry);

protected:
    void onCreated() override;
};

}  // namespace furrow
