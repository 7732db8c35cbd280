#pragma once
// Chooses the background track of the scene's sound manager from a list, stepping left or right
// with wrap-around; optionally advances once on its own after a delay each time it is enabled.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

class ChangeBgSounds : public Component {
public:
    std::vector<std::string> bgSoundsClips;  // clip names
    bool repeat = false;
    // Seconds of game time before the automatic advance; 0 or less: the current track's length.
    float customeRepeatDelay = 5;
    int trackCounter = 0;
    // Set while the automatic advance steps (no click sound); stays set after it.
    bool selfChanging = false;

    void ChangeSounds(bool right);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;

private:
    Routine autoAdvance();
    float currentTrackLength() const;
};

}  // namespace furrow
