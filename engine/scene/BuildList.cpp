/*
 * Holds the ordered list of scene names read from a JSON file and maps between a name and its
 * position. read() loads the text and parse() checks it; both return false on failure and describe
 * the problem, after the caller's label, in `error` when that is not null.
 */
#include "engine/scene/BuildList.h"

#include "engine/base/TextFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace furrow {

int BuildList::indexOf(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

// An index out of range gives an empty string, which cannot be mistaken for a scene because
// parse() refuses empty names.
std::string BuildList::nameAt(int index) const {
    return index >= 0 && index < count() ? names_[static_cast<std::size_t>(index)] : std::string();
}

bool BuildList::read(const std::filesystem::path& file, std::string_view label, std::string* error) {
    std::string text, why;
    if (!readTextFile(file, text, why)) {
        if (error) *error = std::string(label) + ": cannot read the build list: " + why;
        return false;
    }
    return parse(text, label, error);
}

bool BuildList::parse(std::string_view text, std::string_view label, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = std::string(label) + ": " + why;
        return false;
    };
    nlohmann::json doc;
    try {
        // The last two arguments make the parser throw on errors, which the catch below relies on,
        // and skip comments in the file.
        doc = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {  // numbers out of range too, not only syntax
        return fail(std::string("not valid JSON: ") + e.what());
    }
    // Only an object is searched by key; for other documents end() stands in, and the test below
    // turns them down.
    const auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array())
        return fail("expected {\"scenes\": [\"first\", \"menu\", ...]}");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const auto& s = (*scenes)[i];
        // Names the entry by its position from zero, so the third one is reported as "/scenes/2:
        // ".
        const std::string where = "/scenes/" + std::to_string(i) + ": ";
        if (!s.is_string() || s.get<std::string>().empty())
            return fail(where + "expected a scene name in quotes, got " + s.dump());
        std::string name = s.get<std::string>();
        // Both "maps/farm" and "farm.json" are turned down, as an entry is a bare name.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.ends_with(".json"))
            return fail(where + "\"" + name + "\" is not a scene name: write the file name under scenes/ without \".json\"");
        // Names stay unique, so indexOf() has one possible answer for each.
        if (std::find(names.begin(), names.end(), name) != names.end())
            return fail(where + "\"" + name + "\" is listed twice");
        names.push_back(std::move(name));
    }
    // The names are gathered in a local list and moved in only after every entry has passed, so a
    // failed parse leaves the previous list as it was.
    names_ = std::move(names);
    return true;
}

}  // namespace furrow
