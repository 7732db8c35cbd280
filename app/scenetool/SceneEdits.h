#pragma once
// The scene-building steps `furrow scene` performs on a scene document. Each returns a line for
// the user saying what it did, or sets `error` and changes nothing.
#include "app/scenetool/SceneDocument.h"

#include <string>

namespace furrow::scenetool {

// Every Tiling records its renderer's light map index and scale-offset; every LightMapScript
// with FillData set collects every Tiling of the scene into J_renderer and clears FillData.
std::string captureLightmaps(SceneDocument& doc, std::string& error);
// The children of `parent` are named name + " (" + i + ")".
std::string renameChildren(SceneDocument& doc, const std::string& parent, const std::string& name, std::string& error);
// The children of `parent` are sorted by name (letters before case).
std::string orderChildren(SceneDocument& doc, const std::string& parent, std::string& error);
// Sets one field of a component of an object (the value in the file's JSON form).
std::string setField(SceneDocument& doc, const std::string& objectId, const std::string& type,
                     const std::string& field, const Json& value, std::string& error);

}  // namespace furrow::scenetool
