#pragma once
// Draws the UI over the 3D view: the widgets of the live canvases in the order of UiTree.h,
// scaled from each canvas's reference resolution to the window, then the toasts. The widgets
// decide what they look like (Selectable's state colours, Slider and ScrollBar moving their
// handle layouts, InputField keeping its Text in step); this only paints:
//
//   Image       its colour (times the state colour of a selectable that targets it), its picture,
//               shown in part by its fill method and amount
//   Text        glyphs from the font, aligned and wrapped in the widget's rectangle; a focused input
//               field's text gets a blinking caret
//   scrolling   content of a scroll area is cut to its viewport (scissor)
//   mini-map    the mini-map view in an Image whose picture is "minimap", or, when no widget shows
//               it, in a corner of the screen; with a marker where the map's target is
//
// Quads are batched; a batch ends where the texture or the clip changes.
#include "backends/sdl/Font.h"
#include "backends/sdl/GlProgram.h"
#include "backends/sdl/Textures.h"
#include "engine/ui/UiTree.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace furrow {
class Graphic;
class Image;
class Selectable;
class Text;
class ScreenOverlay;
class ToastOverlay;
class World;
namespace sdk {
class MiniMap;
}
}  // namespace furrow

namespace furrow::sdl {

// A scissor box in framebuffer pixels (origin bottom left), or none.
struct UiClip {
    bool on = false;
    glm::ivec4 box{0};
    friend bool operator==(const UiClip&, const UiClip&) = default;
};

class UiDrawer {
public:
    struct Extras {
        const ToastOverlay* toasts = nullptr;
        const ScreenOverlay* overlay = nullptr;    // the platform's banners and full-screen panel
        const GlTexture* miniMap = nullptr;        // this frame's mini-map view, if any
        std::optional<glm::vec4> miniMapViewport;  // fractions of the screen, origin bottom left
        std::vector<std::string> debugLines;       // drawn small at the top left (frame report)
    };

    UiDrawer() = default;
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Needs a current OpenGL context. The font file is the default font (others are looked up
    // beside it by name). False with the reason on failure.
    bool init(const std::filesystem::path& fontFile, Textures& textures, std::string& error);

    // Draws over whatever the framebuffer (of `framebuffer` pixels) holds; `realTime` makes the
    // caret blink.
    void draw(const World& world, glm::ivec2 framebuffer, double realTime, const Extras& extras);

    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        std::uint8_t color[4];
        float mode;  // 0: picture times colour, 1: glyph coverage times colour
    };
    struct Face {
        std::unique_ptr<FontFace> face;
        GLuint texture = 0;
        std::int64_t lastUsed = 0;
    };
    using Clip = UiClip;

    const FontFace* face(const std::string& fontName, int pixels, GLuint& texture);
    Font* font(const std::string& name);

    void use(GLuint texture, const Clip& clip);
    void flush();
    void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float mode = 0);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec4 color);
    void rect(const UiRect& r, glm::vec4 color, const Clip& clip = {});
    void disc(glm::vec2 centre, float radius, glm::vec4 color, const Clip& clip = {});
    void image(const Image& image, const UiRect& r, glm::vec4 color, const Clip& clip);
    void radial(const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax, float amount, int origin, bool clockwise,
                glm::vec4 color);
    void text(const std::string& utf8, const std::string& fontName, int pixels, const UiRect& r,
              TextAlignment alignment, bool wrap, glm::vec4 color, const Clip& clip, TextLayout* layoutOut = nullptr);
    void miniMapMarker(const World& world, const UiRect& r, const Clip& clip);
    void cornerMap(const World& world, const GlTexture& map, const std::optional<glm::vec4>& viewport);
    void toasts(const ToastOverlay& overlay, glm::ivec2 framebuffer);
    void screenOverlay(const ScreenOverlay& overlay, glm::ivec2 framebuffer);  // UiDrawerOverlay.cpp
    bool picture(const std::string& name, const UiRect& r);  // false when there is no such picture

    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    Textures* textures_ = nullptr;
    std::filesystem::path fontFolder_;
    std::shared_ptr<Font> defaultFont_;
    std::map<std::string, std::shared_ptr<Font>> fonts_;  // by name; nullptr: not found, default used
    std::map<std::pair<const Font*, int>, Face> faces_;
    std::int64_t frame_ = 0;

    std::vector<Vertex> vertices_;
    // The frame's nodes and per-node lookups, kept so that a frame allocates nothing.
    std::vector<UiNode> nodes_;
    std::vector<std::pair<const Graphic*, const Selectable*>> tints_;
    std::vector<const Text*> carets_;
    GLuint batchTexture_ = 0;
    Clip batchClip_;
    glm::ivec2 framebuffer_{0};
    int drawCalls_ = 0;
};

}  // namespace furrow::sdl
