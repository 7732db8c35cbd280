// UiDrawer: icons from the icon font. Each pixel size has one atlas holding the icons drawn at
// that size so far and every icon the running scenes' texts name; an icon not in it (a scene
// loaded since) bakes the size again. A missing icon font or an icon it lacks is
// logged once, and the widget shows its text instead.
#include "backends/sdl/UiDrawer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace furrow::sdl {

void UiDrawer::loadIconFont() {
    const std::filesystem::path file = iconFontFile();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::warn("ui: no icon font at {} (install fonts-materialdesignicons-webfont or set FURROW_ICON_FONT): "
                  "buttons show their words instead of icons", file.string());
        return;
    }
    std::string error;
    iconFont_ = Font::load(file, error);
    if (!iconFont_) log::warn("ui: {}: buttons show their words instead of icons", error);
}

std::optional<char32_t> UiDrawer::iconCode(const std::string& name) {
    auto code = iconCodes_.find(name);
    if (code == iconCodes_.end()) {
        std::string error;
        std::optional<char32_t> c = iconFont_->icon(name, error);
        if (!c) log::error("ui: {}; its widget shows its text instead", error);
        code = iconCodes_.emplace(name, c).first;
    }
    return code->second;
}

void UiDrawer::sceneIcons(std::vector<char32_t>& codes) {
    if (!world_) return;
    world_->visitObjects([&](SceneObject& o) {
        if (const Text* t = o.get<Text>(); t && !t->icon.empty())
            if (const auto c = iconCode(t->icon); c && std::find(codes.begin(), codes.end(), *c) == codes.end())
                codes.push_back(*c);
        return false;
    });
}

bool UiDrawer::icon(const std::string& name, int pixels, const UiRect& r, glm::vec4 color, const Clip& clip) {
    if (!iconFont_ || pixels < 1) return false;
    const std::optional<char32_t> code = iconCode(name);
    if (!code) return false;
    const char32_t c = *code;

    const int baked = std::min(pixels, 256);
    if (iconFaces_.size() >= 16 && !iconFaces_.count(baked)) {  // sizes of an earlier window size
        flush();  // draws waiting may use the atlases about to go
        for (auto& [size, f] : iconFaces_) glDeleteTextures(1, &f.texture);
        iconFaces_.clear();
    }
    IconFace& f = iconFaces_[baked];
    if (std::find(f.codepoints.begin(), f.codepoints.end(), c) == f.codepoints.end()) {
        flush();  // quads waiting to be drawn may use the atlas about to change
        sceneIcons(f.codepoints);  // with all the scene's icons: the next ones shown are baked already
        if (std::find(f.codepoints.begin(), f.codepoints.end(), c) == f.codepoints.end()) f.codepoints.push_back(c);
        f.face = iconFont_->bake(baked, f.codepoints);
        f.texture = atlasTexture(*f.face, f.texture);
        f.face->releaseAtlas();
    }
    GlyphQuad q;
    if (!f.face->quad(c, 0, 0, q)) return true;  // a glyph with no ink: nothing to draw
    const float k = static_cast<float>(pixels) / static_cast<float>(baked);
    q.min *= k, q.max *= k;
    const glm::vec2 offset = glm::round(r.centre() - (q.min + q.max) * 0.5f);
    use(f.texture, clip);
    quad(q.min + offset, q.max + offset, q.uvMin, q.uvMax, color, 1);
    return true;
}

}  // namespace furrow::sdl
