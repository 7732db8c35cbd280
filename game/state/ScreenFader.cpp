/*
 * Cross-casts a component to the fader interface; null stays null.
 */
#include "game/state/ScreenFader.h"

#include "engine/core/Component.h"

namespace furrow {

ScreenFader* ScreenFader::in(Component* component) { return dynamic_cast<ScreenFader*>(component); }

}  // namespace furrow
