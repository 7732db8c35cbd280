#pragma once
#include <cstdint>

namespace furrow {

class TypeRegistry;

// When the one-shot timed behaviours act: never, a delay after being enabled, or at once when
// disabled.
enum class EnableType : std::int32_t { None = 0, OnEnable = 1, OnDisable = 2 };

void reflectEnableType(TypeRegistry& registry);

}  // namespace furrow
