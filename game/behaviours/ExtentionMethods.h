#pragma once
// General helpers: a substring test under a chosen comparison, a fade of a mesh's alpha, and a
// copy of one component's registered fields and properties onto another object.
#include "engine/base/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

namespace furrow {

class Component;
class SceneObject;

enum class StringComparison { Ordinal, OrdinalIgnoreCase };

struct ExtentionMethods {
    // False when there is no source.
    static bool Contains(const std::string* source, std::string_view value, StringComparison comparisonType);

    // Fades the alpha of the MeshRenderer on `t` to `targetAlpha` over `duration` game seconds
    // (a duration of 0 or less sets it at once). With enableObject the renderer's object is
    // hidden first. Start it on a component that stays active (a routine of a hidden object ends).
    static Routine FadeOut3D(Ref<SceneObject> t, float targetAlpha, bool enableObject, float duration);

    // Finds a component of the original's registered class on `destination` (or adds one) and
    // copies every registered field and writable property into it, except "name". Nullptr when
    // the class cannot be made or its values refused (logged).
    static Component* CopyComponent(const Component& original, SceneObject& destination);
};

}  // namespace furrow
