#pragma once
// A scene file opened for editing: checked by the loader first (so a file the game would refuse
// is refused here with the same messages), then held as its JSON tree with the key order and
// the leading comment block of the file. Writing prints it in the same readable layout the
// scene generators use and replaces the file in one step (a temporary file renamed over it), so
// a failed write never leaves half a file. Comments inside the body are not kept.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace furrow {

class TypeRegistry;

namespace scenetool {

using Json = nlohmann::ordered_json;

class SceneDocument {
public:
    // Reads and checks `file`; prefabs are looked up in `prefabDirectory`. On failure `error`
    // holds the loader's messages and the document stays empty.
    bool read(const TypeRegistry& registry, const std::filesystem::path& file,
              const std::filesystem::path& prefabDirectory, std::string& error);

    Json& root() { return root_; }
    const std::string& header() const { return header_; }
    bool hadInnerComments() const { return innerComments_; }

    // Every object written in the file (not the insides of prefab instances or grids), depth
    // first in file order; `parent` is null for a root.
    void visitObjects(const std::function<void(Json& object, Json* parent)>& visit);
    Json* findObject(const std::string& id);
    // The first component of `type` on `object`, or null.
    static Json* component(Json& object, const std::string& type);
    // The object's id, giving it a new one (from its name, unique in the file) when it has none.
    std::string ensureId(Json& object);

    // The text the document prints as.
    std::string text() const;
    // Checks the printed text with the loader, then writes it to `file` through a temporary
    // file. Nothing is written when the check or the write fails.
    bool write(const TypeRegistry& registry, const std::filesystem::path& file, std::string& error) const;

private:
    Json root_;
    std::string header_;  // the comment lines before the JSON, as written
    bool innerComments_ = false;
    std::filesystem::path prefabDirectory_;
    std::filesystem::path displayRoot_;
};

// The readable layout: a value stays on one line when it fits in 110 columns, otherwise its
// members open up one per line, indented by two.
std::string printJson(const Json& value);

}  // namespace scenetool
}  // namespace furrow
