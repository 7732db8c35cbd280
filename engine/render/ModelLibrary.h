#pragma once
// The models of assets/models/, read on first use and kept. A world reaches it as a service:
// world.provide<ModelLibrary>(&library). A file that is missing or broken is reported once, with
// its name, and stays unresolved: the filters that name it draw their primitive instead.
//
// A model "X.glb" with a file "X_far.glb" beside it has that as its far version: the whole
// model's mesh carries the far file's (Mesh::farVersion), which the renderer draws for it far
// from the camera. A far file that cannot be read is reported and the model drawn as it is.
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
    static constexpr std::string_view farSuffix = "_far";
    // The mesh a filter draws: the named node's, or the whole model with no node named. nullptr
    // (and one warning naming the file and node) when there is none.
    std::shared_ptr<const Mesh> mesh(std::string_view file, std::string_view node);

private:
    // The far version of `file` when its far file is there.
    std::shared_ptr<const Model> farVersionOf(std::string_view file);

    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;  // null: failed
    std::map<std::string, bool, std::less<>> reportedNodes_;
};

}  // namespace furrow
