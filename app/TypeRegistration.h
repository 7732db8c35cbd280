#pragma once

namespace furrow {
class TypeRegistry;
// Registers every reflected type of the program: engine, packages and game.
void registerAllTypes(TypeRegistry& registry);
}  // namespace furrow
