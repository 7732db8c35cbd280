/*
 * Gathers the registration of the HUD components in one function: each class describes its own
 * fields and operations in its static reflect, and this function passes the same registry to one
 * after another. It keeps no state itself, so a new HUD component becomes known here only once its
 * reflect call is added to the list.
 */
#include "game/level/HudTypes.h"

#include "game/level/AlertHandler.h"
#include "game/level/AlertMessgae.h"
#include "game/level/ArrowsHandler.h"
#include "game/level/AutoImageFader.h"
#include "game/level/AutoTyping.h"
#include "game/level/CounnterEffect.h"
#include "game/level/FillBarHelpingScript.h"
#include "game/level/LevelsObectiveHelper.h"
#include "game/level/ObjectiveHandler.h"
#include "game/level/ObjectiveSimple.h"

namespace furrow {

void registerHudTypes(TypeRegistry& r) {
    // text typing and the objective display
    AutoTyping::reflect(r);
    ObjectiveHandler::reflect(r);
    ObjectiveSimple::reflect(r);
    LevelsObectiveHelper::reflect(r);

    // HUD feedback
    AutoImageFader::reflect(r);
    FillBarHelpingScript::reflect(r);
    ArrowsHandler::reflect(r);
    CounnterEffect::reflect(r);
    AlertHandler::reflect(r);
    AlertMessgae::reflect(r);
}

}  // namespace furrow
