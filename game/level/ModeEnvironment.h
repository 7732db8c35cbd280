#pragma once
// The look of the running mode: when a level starts, the scene's RenderSettings (sky, ambient,
// fog) and sun (colour, strength, direction) take the values of the look listed for the mode
// the game state holds, so each mode has its own light. A mode with no look leaves the scene as
// it was written (with one warning).
#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "game/state/GameplayEnums.h"

#include <glm/glm.hpp>

#include <vector>

namespace furrow {

class Light;
class RenderSettings;
class TypeRegistry;

struct ModeLook {
    ModeType mode = ModeType::Wheat;
    Color skyColor{0.55f, 0.72f, 0.9f, 1};
    Color ambientColor{0.45f, 0.45f, 0.5f, 1};
    Color fogColor{0.75f, 0.8f, 0.85f, 1};
    float fogStart = 60;  // metres
    float fogEnd = 300;
    Color sunColor{1, 0.96f, 0.88f, 1};
    float sunIntensity = 1;
    glm::vec3 sunRotation{50, -30, 0};  // Euler angles of the sun's object, degrees
};

class ModeEnvironment : public Component {
public:
    Ref<RenderSettings> settings;
    Ref<Light> sun;
    std::vector<ModeLook> looks;

    // The look of `mode`, or nullptr.
    const ModeLook* lookFor(ModeType mode) const;
    // Puts the look of the game state's mode on the settings and the sun.
    void Apply();

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override { Apply(); }
};

}  // namespace furrow
