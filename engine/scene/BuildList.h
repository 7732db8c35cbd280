#pragma once
// The numbered list of scenes a build ships: assets/scenes/build.json, {"scenes": ["first", "menu",
// "gameplay"]}. Scene n of the list is assets/scenes/<name>.json.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class BuildList {
public:
    BuildList() = default;
    explicit BuildList(std::vector<std::string> names) : names_(std::move(names)) {}

    int indexOf(std::string_view name) const;  // -1 when not listed
    std::string nameAt(int index) const;       // empty when out of range
    int count() const { return static_cast<int>(names_.size()); }
    const std::vector<std::string>& names() const { return names_; }

    // Reads a build list; on an error the list stays as it was and `error` says why.
    bool read(const std::filesystem::path& file, std::string_view label, std::string* error);
    bool parse(std::string_view text, std::string_view label, std::string* error);

private:
    std::vector<std::string> names_;
};

}  // namespace furrow
