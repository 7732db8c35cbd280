/*
 * Keeps shared materials by name and fills them from JSON. loadFile() reads the text and hands it
 * to loadJson(), which parses each definition through readMaterial() into a local list and calls
 * define() only once all have succeeded. A failed load therefore leaves the library as it was.
 * Errors travel as strings that name the place; an empty string means success.
 */
#include "engine/render/MaterialLibrary.h"

#include "engine/base/TextFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <vector>

namespace furrow {

std::shared_ptr<Material> MaterialLibrary::define(Material material) {
    // A known name is overwritten in place, so everyone already holding the shared pointer sees
    // the new look. Replacing the pointer instead would leave them on the old material.
    if (auto it = materials_.find(material.name); it != materials_.end()) {
        *it->second = std::move(material);
        return it->second;
    }
    auto shared = std::make_shared<Material>(std::move(material));
    // The key is read from the new object because `material` has already been moved from.
    materials_.emplace(shared->name, shared);
    return shared;
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

std::vector<std::string> MaterialLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, m] : materials_) out.push_back(name);
    return out;
}

namespace {

using nlohmann::json;

// `out` needs room for maxCount values. Elements the list doesn't give keep what the caller put
// there, and a failure midway leaves the earlier ones written.
std::string readFloats(const json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        return minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                    : "expected a list of " + std::to_string(minCount) + " to " +
                                          std::to_string(maxCount) + " numbers";
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "element " + std::to_string(i) + " is not a number";
        out[i] = j[i].get<float>();
    }
    return {};
}

// Stops at the first bad key and leaves m partly filled, so the caller must drop m on an error.
std::string readMaterial(const json& j, Material& m) {
    if (!j.is_object()) return "expected an object";
    for (const auto& [key, value] : j.items()) {
        std::string err;
        if (key == "color") {
            // Alpha is preset to 1, so a list of three such as [0.5, 0.2, 0.1] gives an opaque
            // colour.
            float c[4] = {1, 1, 1, 1};
            err = readFloats(value, c, 3, 4);
            m.color = {c[0], c[1], c[2], c[3]};
        } else if (key == "texture") {
            if (!value.is_string()) err = "expected a texture name";
            else m.mainTexture = value.get<std::string>();
        } else if (key == "textureScale") {
            // Writing two floats from the address of x relies on y lying directly after it in the
            // vector.
            err = readFloats(value, &m.textureScale.x, 2, 2);
        } else if (key == "textureOffset") {
            err = readFloats(value, &m.textureOffset.x, 2, 2);
        } else if (key == "renderMode") {
            // A value that isn't a string matches no mode and ends in the same error as an unknown
            // one.
            const std::string mode = value.is_string() ? value.get<std::string>() : "";
            if (mode == "Opaque") m.renderMode = RenderMode::Opaque;
            else if (mode == "Cutout") m.renderMode = RenderMode::Cutout;
            else if (mode == "Transparent") m.renderMode = RenderMode::Transparent;
            else err = "expected \"Opaque\", \"Cutout\" or \"Transparent\"";
        } else if (key == "floats") {
            // Errors in here return directly because they build their own prefix, such as
            // "floats._Glossiness: expected a number"; the shared return below would add the key
            // again.
            if (!value.is_object()) return key + ": expected an object of named numbers";
            for (const auto& [property, number] : value.items()) {
                if (!number.is_number()) return "floats." + property + ": expected a number";
                m.setFloat(property, number.get<float>());
            }
        } else {
            err = "unknown key (known: color, texture, textureScale, textureOffset, renderMode, floats)";
        }
        if (!err.empty()) return key + ": " + err;
    }
    return {};
}

}  // namespace

std::string MaterialLibrary::loadJson(std::string_view text, std::string_view origin) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // numbers out of range too, not only syntax
        return std::string(origin) + ": not valid JSON (" + e.what() + ")";
    }
    if (!root.is_object()) return std::string(origin) + ": expected an object of named materials";
    std::vector<Material> parsed;
    for (const auto& [name, definition] : root.items()) {
        // Starts from the defaults, not from a material already defined under this name. Loading a
        // definition with only a texture thus resets an earlier colour and drops earlier floats.
        Material m(name);
        if (auto err = readMaterial(definition, m); !err.empty())
            return std::string(origin) + ": material \"" + name + "\": " + err;
        parsed.push_back(std::move(m));
    }
    // Kept apart from the parsing loop: defining there would leave the first materials changed
    // when a later one fails.
    for (Material& m : parsed) define(std::move(m));
    return {};
}

std::string MaterialLibrary::loadFile(const std::filesystem::path& file) {
    std::string text, why;
    if (!readTextFile(file, text, why)) return file.string() + ": cannot read the material file: " + why;
    // The path serves as the origin, so parse errors name the file as read errors do.
    return loadJson(text, file.string());
}

}  // namespace furrow
