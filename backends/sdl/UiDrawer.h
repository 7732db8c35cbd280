#pragma once
// Draws the UI over the 3D view: the widgets of the live canvases in the order of UiTree.h,
// scaled from each canvas's reference resolution to the window, then the toasts. The widgets
// decide what they look like (Selectable's state colours, Slider and ScrollBar moving their
// handle layouts, InputField keeping its Text in step); this only paints:
//
//   Image       its colour (times the state colour of a selectable that targets it), its picture,
//               shown in part by its fill method and amount, in its shape (the shader draws
//               rounded rectangles, discs, stars, wheels and steering wheels from signed distances,
//               with a darker edge and a soft shadow, in one quad); a pressed button sinks a little
//   Text        its icon from the icon font when it names one the font has, else glyphs from the
//               font, aligned and wrapped in the widget's rectangle; a focused input field's text
//               gets a blinking caret
//   turning     images and texts turn with their object's rotation about the screen's axis
//   scrolling   content of a scroll area is cut to its viewport (scissor)
//   mini-map    the part of the level's picture the mini-map camera looks at, turned with it, in an
//               Image whose picture is "minimap", or, when no widget shows it, in a corner of the
//               screen; with the map markers over it (dots, or arrows turned with their target)
//
// The frame's quads go to the driver at once and are drawn in runs; a run ends where the texture,
// the clip or the variant of the UI shader changes. Each quad is drawn with the cheapest variant
// that paints it (text and pictures skip the shapes' distances; rounded panels skip the stars',
// wheels' and steering wheels', and each of those the others'; plain colours sample no
// texture), since a software renderer pays for every line of a shader, taken or not, in every
// pixel of the draw. The values that are the same over a quad (colour, mode, shape) are not
// interpolated across it.
#include "backends/sdl/Font.h"
#include "backends/sdl/GlProgram.h"
#include "backends/sdl/Textures.h"
#include "engine/base/Ref.h"
#include "engine/ui/UiTree.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace furrow {
class Graphic;
class Image;
class Selectable;
class SceneObject;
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
        const GlTexture* miniMap = nullptr;        // the level's mini-map picture, if there is a mini-map
        std::array<glm::vec2, 4> miniMapCorners{};  // the view on it: bottom left, bottom right, top right, top left
        std::optional<glm::vec4> miniMapViewport;  // fractions of the screen, origin bottom left
        std::vector<std::string> debugLines;       // drawn small at the top left (frame report)
    };

    UiDrawer() = default;
    ~UiDrawer();
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    // Needs a current OpenGL context. The font file is the default font (others are looked up
    // beside it by name); the icon font is looked for at iconFontFile(), and without it icons show
    // their texts. False with the reason on failure.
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
        float mode;         // 0: picture times colour, 1: glyph coverage times colour, 2+: shapes (ui.frag)
        glm::vec2 local;    // shapes: pixels from the shape's centre, before turning
        glm::vec4 shape;    // shapes: half size, corner radius, edge width (pixels)
        glm::vec2 extra;    // shapes: shadow spread (pixels), hollow (0 or 1)
    };
    // What the next vertices carry for a shape, and the turn applied to their positions.
    struct Paint {
        float mode = 0;
        glm::vec2 centre{0};
        glm::vec4 shape{0};
        glm::vec2 extra{0};
    };
    struct Turn {
        bool on = false;
        glm::vec2 pivot{0};
        float cos = 1, sin = 0;
    };
    struct IconFace {
        std::unique_ptr<FontFace> face;
        std::vector<char32_t> codepoints;
        GLuint texture = 0;
    };
    struct Face {
        std::unique_ptr<FontFace> face;
        GLuint texture = 0;
        std::int64_t lastUsed = 0;
    };
    // A Text's layout, kept while the Text is drawn frame after frame and laid out again only
    // when what it depends on changes.
    struct KeptLayout {
        std::string text, font;
        int pixels = 0;
        UiRect rect;
        TextAlignment alignment = TextAlignment::TopLeft;
        bool wrap = false;
        bool laidOut = false;
        std::int64_t frame = 0;  // the last frame that drew it
        TextLayout layout;
    };
    using Clip = UiClip;
    // The uv of quads painted without a texture (texture 0: ui.frag's UNTEXTURED variants).
    static constexpr glm::vec2 plainUv{0.5f, 0.5f};

    const FontFace* face(const std::string& fontName, int pixels, GLuint& texture);
    // Uploads the face's atlas into `texture` (a new one for 0) and returns it.
    static GLuint atlasTexture(const FontFace& face, GLuint texture);
    Font* font(const std::string& name);

    // The texture and clip of the quads that follow.
    void use(GLuint texture, const Clip& clip);
    // Joins the triangle just added to the last draw, or starts a draw (ui.frag's variant for `mode`).
    void added(float mode);
    // Sends the vertices waiting and makes their draws.
    void flush();
    void quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float mode = 0);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec4 color);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec4 color,
                  float mode);
    void rect(const UiRect& r, glm::vec4 color, const Clip& clip = {});
    void disc(glm::vec2 centre, float radius, glm::vec4 color, const Clip& clip = {});
    // A rounded rectangle with a soft shadow of `shadow` pixels, unclipped (toasts).
    void rounded(const UiRect& r, glm::vec4 color, float radius, float shadow);
    void image(const Image& image, const UiRect& r, glm::vec4 color, const Clip& clip, float unit, bool pressed);
    // The icon centred in `r`; false when there is no icon font or no such icon (UiDrawerIcons.cpp).
    bool icon(const std::string& name, int pixels, const UiRect& r, glm::vec4 color, const Clip& clip);
    // The code of icon `name` in the icon font (looked up once), or nullopt.
    std::optional<char32_t> iconCode(const std::string& name);
    // Every icon a text of the running scenes names, shown or not, into `codes` (once each), so
    // that a size's atlas is baked once for all of them rather than again at each new icon.
    void sceneIcons(std::vector<char32_t>& codes);
    const World* world_ = nullptr;  // while drawing
    void loadIconFont();
    static Turn turnOf(const SceneObject& object, glm::vec2 pivot);
    void radial(const UiRect& r, glm::vec2 uvMin, glm::vec2 uvMax, float amount, int origin, bool clockwise,
                glm::vec4 color);
    void text(const std::string& utf8, const std::string& fontName, int pixels, const UiRect& r,
              TextAlignment alignment, bool wrap, glm::vec4 color, const Clip& clip, TextLayout* layoutOut = nullptr);
    // `text` of a Text widget, with the layout kept for it; nullptr when nothing was drawn.
    const TextLayout* keptText(const Text& t, int pixels, const UiRect& r, glm::vec4 color, const Clip& clip);
    // Lays out with the face of `pixels` (the largest baked one scaled up past it) and gives its texture.
    void layOut(const std::string& utf8, const std::string& fontName, int pixels, const UiRect& r,
                TextAlignment alignment, bool wrap, GLuint& texture, TextLayout& out);
    void miniMapMarker(const World& world, const UiRect& r, const Clip& clip);
    void cornerMap(const World& world, const Extras& extras);
    void miniMapPart(const Extras& extras, const UiRect& r, glm::vec4 color, const Clip& clip);
    void mapArrow(glm::vec2 centre, float radius, float degrees, glm::vec4 color, const Clip& clip);
    void toasts(const ToastOverlay& overlay, glm::ivec2 framebuffer);
    void screenOverlay(const ScreenOverlay& overlay, glm::ivec2 framebuffer);  // UiDrawerOverlay.cpp
    bool picture(const std::string& name, const UiRect& r);  // false when there is no such picture

    // ui.frag's variants: pictures and glyphs; rounded rectangles; stars; wheels; steering wheels;
    // then the same five UNTEXTURED.
    static constexpr std::size_t shapeVariants = 5;
    struct Program {
        GlProgram program;
        bool failed = false;
        glm::ivec2 screen{0};  // the uScreen it holds
    };
    std::array<Program, 2 * shapeVariants> programs_;
    bool buildProgram(std::size_t index, std::string& error);
    // The variant, built on first use, in use and set for the framebuffer; nullptr if it does not build.
    GlProgram* program(std::size_t index);
    GLuint vao_ = 0, vbo_ = 0;
    Textures* textures_ = nullptr;
    std::filesystem::path fontFolder_;
    std::shared_ptr<Font> defaultFont_;
    std::map<std::string, std::shared_ptr<Font>> fonts_;  // by name; nullptr: not found, default used
    std::map<std::pair<const Font*, int>, Face> faces_;
    std::int64_t frame_ = 0;
    std::shared_ptr<Font> iconFont_;
    std::map<std::string, std::optional<char32_t>> iconCodes_;  // by name; nullopt: not in the font
    std::map<int, IconFace> iconFaces_;                         // by pixel size
    Paint paint_;
    Turn turn_;

    // A run of vertices drawn with one texture, clip and variant.
    struct Draw {
        GLint first = 0;
        GLsizei count = 0;
        GLuint texture = 0;
        Clip clip;
        int variant = 0;
    };
    std::vector<Vertex> vertices_;  // the frame's, sent at once
    std::vector<Draw> draws_;
    // The frame's nodes and per-node lookups, kept so that a frame allocates nothing.
    std::vector<UiNode> nodes_;
    std::vector<std::pair<const Graphic*, const Selectable*>> tints_;
    std::vector<const Text*> carets_;
    std::unordered_map<HandleId, KeptLayout> keptLayouts_;  // by the Text's handle; dropped when not drawn
    std::vector<std::unordered_map<HandleId, KeptLayout>::node_type> spareLayouts_;  // dropped ones
    GLuint batchTexture_ = 0;
    Clip batchClip_;
    glm::ivec2 framebuffer_{0};
    int drawCalls_ = 0;
};

}  // namespace furrow::sdl
