#pragma once
// The quick reader of scene and prefab files: RapidJSON's reader, its events building the same
// values the general reader (nlohmann's) gives. It declines (returns false) on any error and on the
// few texts where the two readers could disagree (and on nesting deeper than 256), so that the
// general reader reads those and words every error.
#include "engine/scene/file/SceneText.h"

#include <string>

namespace furrow::scenefile {

// True with `out` set when the text was read; false (out unspecified) when it was declined.
bool readJsonQuickly(const std::string& text, Json& out);

}  // namespace furrow::scenefile
