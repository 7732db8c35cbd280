#pragma once

namespace furrow {

class TypeRegistry;

// Registers the consent dialog (ConsentScript, Consent_LogoScreen) and the rate-us panel
// (RateUsHelper). Needs the core, UI and game-state types registered first.
void registerServiceTypes(TypeRegistry& registry);

}  // namespace furrow
