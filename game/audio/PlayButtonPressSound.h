#pragma once
// Gives the button on its object a click or pop-up sound from the scene's sound manager.
#include "engine/core/Component.h"

namespace furrow {

class TypeRegistry;

class PlayButtonPressSound : public Component {
public:
    bool buttonSound = false;  // true: the click sound; false: the pop-up sound

    static void reflect(TypeRegistry& registry);

protected:
    // Adds a listener each time; listeners stay when the component is disabled.
    void onEnabled() override;
};

}  // namespace furrow
