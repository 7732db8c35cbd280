/*
 * Forwards the registry to the consent and rate-us components, one reflect call each.
 */
#include "game/services/ServiceTypes.h"

#include "game/services/ConsentScript.h"
#include "game/services/RateUsHelper.h"

namespace furrow {

void registerServiceTypes(TypeRegistry& r) {
    ConsentScript::reflect(r);
    Consent_LogoScreen::reflect(r);
    RateUsHelper::reflect(r);
}

}  // namespace furrow
