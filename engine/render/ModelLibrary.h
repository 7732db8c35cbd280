#pragma once
// The models of assets/models/, read on first use and kept. A world reaches it as a service:
// world.provide<ModelLibrary>(&library). A file that is missing or broken is reported once, with
// its name, and stays unresolved: the filters that name it draw their primitive instead.
#include "engine/render/Model.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace furrow {

class ModelLibrary {
public:
    explicit ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& folder() const { return folder_; }
    // The model of that file name ("tractor_red.glb"), or nullptr when it cannot be read.
    std::shared_ptr<const Model> find(std::string_view file);
    // The mesh a filter draws: the named node's, or the whole model with no node named. nullptr
    // (and one warning naming the file and node) when there is none.
    std::shared_ptr<const Mesh> mesh(std::string_view file, std::string_view node);

private:
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;  // null: failed
    std::map<std::string, bool, std::less<>> reportedNodes_;
};

}  // namespace furrow
