#pragma once
#include <cstdint>

namespace furrow {

class TypeRegistry;

// When a helper acts on its own: never, when created, before its first frame, each time it is
// enabled, each time it is disabled.
enum class CallEventOn : std::int32_t { None = 0, OnCreated = 1, OnFirstFrame = 2, OnEnable = 3, OnDisable = 4 };

void reflectCallEventOn(TypeRegistry& registry);

}  // namespace furrow
