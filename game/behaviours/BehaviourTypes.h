#pragma once

namespace furrow {
class TypeRegistry;
// Registers the reusable behaviours: timed enabling, fades and material animation, motion and
// look-at helpers, event relays and animator helpers, UI helpers, pooling, scene utilities.
void registerBehaviourTypes(TypeRegistry& registry);
}  // namespace furrow
