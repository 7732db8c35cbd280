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
    // Adds its listener to the button the first time it is enabled; the listener stays when the
    // component is disabled. (Adding one at every enabling would play a panel's click once for
    // each time it had been shown.)
    void onEnabled() override;

private:
    bool listening_ = false;
};

}  // namespace furrow
