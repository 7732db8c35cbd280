#pragma once
// A quick reader for the plain scene and prefab files most loads see: ASCII strings with the
// simple escapes, numbers, comments. It gives exactly the value the general reader (nlohmann's)
// gives, and declines anything else (an error, a \u escape, a byte above 127 in a string, a
// number out of range, deep nesting) so that the general reader reads it and words any error.
#include "engine/scene/file/SceneText.h"

#include <string_view>

namespace furrow::scenefile {

// True with `out` set when the text was read; false (out unspecified) when it was declined.
bool readPlainJson(std::string_view text, Json& out);

}  // namespace furrow::scenefile
