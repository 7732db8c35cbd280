#pragma once
// Named shared materials ("wheat_stalk", "sky_day" ...) that scenes refer to by name. A world
// reaches its library as a service: world.provide<MaterialLibrary>(&library).
#include "engine/render/Material.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class MaterialLibrary {
public:
    // Adds a material, or updates the one of that name in place so renderers sharing it see the
    // change. Returns the shared material.
    std::shared_ptr<Material> define(Material material);
    std::shared_ptr<Material> find(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return materials_.size(); }

    // Definitions from JSON text, an object of named materials:
    //   { "wheat_stalk": { "color": [0.9, 0.8, 0.3, 1], "texture": "wheat", "textureScale": [4, 4],
    //                      "textureOffset": [0, 0], "renderMode": "Opaque", "floats": { "_Glossiness": 0.1 } } }
    // All or nothing: on an error nothing is defined and the message names the place.
    // Returns an empty string on success.
    std::string loadJson(std::string_view text, std::string_view origin = "materials");
    std::string loadFile(const std::filesystem::path& file);

private:
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

}  // namespace furrow
