#pragma once

namespace furrow {
class TypeRegistry;
// Registers the Input service's console operations. Needs registerCoreTypes first.
void registerInputTypes(TypeRegistry& registry);
}  // namespace furrow
