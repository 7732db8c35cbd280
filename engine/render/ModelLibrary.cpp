/*
 * Reads model files on demand and keeps the outcome by file name, failures included. mesh() goes
 * through find(), which loads a model and then, through farVersionOf(), asks find() for its far
 * file, so both end up in the same map.
 */
#include "engine/render/ModelLibrary.h"

#include "engine/log/Log.h"

namespace furrow {

std::shared_ptr<const Model> ModelLibrary::find(std::string_view file) {
    if (auto it = models_.find(file); it != models_.end()) return it->second;
    ModelLoad load = loadModelFile(folder_ / file);
    if (!load.model)
        log::error("model {}: {} (drawing its primitive instead)", std::string(file), load.error);
    else
        load.model->far = farVersionOf(file);
    // A null model is stored too, so a file that failed is not read again on the next request.
    return models_.emplace(std::string(file), std::move(load.model)).first->second;
}

std::shared_ptr<const Model> ModelLibrary::farVersionOf(std::string_view file) {
    const std::filesystem::path path(file);
    // The suffix test ends the recursion with find(): "barn.glb" looks for "barn_far.glb", which
    // looks no further.
    if (path.extension() != ".glb" || path.stem().string().ends_with(farSuffix)) return nullptr;
    const std::string far = path.stem().string() + std::string(farSuffix) + ".glb";
    std::error_code error;
    if (!std::filesystem::exists(folder_ / far, error)) return nullptr;
    return find(far);
}

std::shared_ptr<const Mesh> ModelLibrary::mesh(std::string_view file, std::string_view node) {
    const auto model = find(file);
    if (!model) return nullptr;
    if (node.empty()) return model->merged();
    const int index = model->indexOf(node);
    if (index >= 0 && model->nodes[static_cast<std::size_t>(index)].mesh) return model->nodes[static_cast<std::size_t>(index)].mesh;
    const std::string key = std::string(file) + "#" + std::string(node);
    if (!reportedNodes_[key])
        log::error("model {}: no node '{}' with a mesh (drawing its primitive instead)", std::string(file), std::string(node));
    reportedNodes_[key] = true;
    return nullptr;
}

}  // namespace furrow
