#pragma once
// How a surface is drawn: a colour (its alpha makes it see-through), a main texture with scale and
// offset, and named numbers the shaders read ("_Rotation" turns the sky, "_Glossiness" ...).
// Materials are shared by name through the MaterialLibrary; a renderer that changes its own look
// takes a private copy first (MeshRenderer::material()).
#include "engine/base/Color.h"

#include <glm/glm.hpp>

#include <map>
#include <string>
#include <string_view>

namespace furrow {

enum class RenderMode { Opaque, Cutout, Transparent };

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = {}) : name(std::move(name)), color(color) {}

    std::string name;
    Color color;
    std::string mainTexture;  // a texture name the front end resolves; empty: none
    glm::vec2 textureScale{1, 1};
    glm::vec2 textureOffset{0, 0};
    RenderMode renderMode = RenderMode::Opaque;

    // Drawn in the transparent pass: asked for, or made so by a colour with alpha below 1.
    bool isTransparent() const { return renderMode == RenderMode::Transparent || color.a < 1.f; }

    bool hasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }
    float getFloat(std::string_view property, float fallback = 0) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? fallback : it->second;
    }
    void setFloat(std::string_view property, float value) { floats_.insert_or_assign(std::string(property), value); }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace furrow
