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
// GoUTility's other steps, on the children of `parent` (the found objects):
//   scale:     the local scale of every grandchild becomes `value` ([x, y, z]);
//   meshes:    the MeshRenderer of every child is switched on or off (`value` true or false);
//   material:  the MeshRenderer of every child gets the material `value` (a name);
//   triggers:  the collider of every grandchild becomes a trigger volume.
// With `ofChildren`, meshes and material act on the children's children instead.
std::string applyToFound(SceneDocument& doc, const std::string& step, const std::string& parent, const Json& value,
                         bool ofChildren, std::string& error);
// Sets one field of a component of an object (the value in the file's JSON form).
std::string setField(SceneDocument& doc, const std::string& objectId, const std::string& type,
                     const std::string& field, const Json& value, std::string& error);

}  // namespace furrow::scenetool
