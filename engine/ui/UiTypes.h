#pragma once

namespace furrow {
class TypeRegistry;
// Registers the UI: canvas, layout, widgets, their enumerations, and the EventSystem's console
// operations. Needs registerCoreTypes first.
void registerUiTypes(TypeRegistry& registry);
}  // namespace furrow
