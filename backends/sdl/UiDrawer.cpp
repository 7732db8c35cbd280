/*
 * Draws the screen's 2D layer: the widgets of the world's canvases, the mini-map, toasts and debug
 * lines. draw() walks the UI nodes in order, and the shape and text methods append triangles in
 * framebuffer pixels, y down, to one vertex list, which flush() uploads and draws at the end of
 * the frame. Three pieces of state apply to the triangles that follow them: use() sets the texture
 * and clip, paint_ the shape, turn_ the rotation. Font atlases and text layouts are kept between
 * frames and stamped with frame_, which decides what may be dropped. init() must succeed before
 * the first draw().
 */
#include "backends/sdl/UiDrawer.h"

#include "backends/sdl/SceneRenderer.h"
#include "backends/sdl/ShaderVariants.h"
#include "backends/sdl/Shaders.h"
#include "engine/app/ToastOverlay.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MapMarker.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <numbers>

namespace furrow::sdl {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

glm::vec4 vec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// The object's turn about the screen's axis (its x axis's angle in the x-y plane), about `pivot`.
UiDrawer::Turn UiDrawer::turnOf(const SceneObject& object, glm::vec2 pivot) {
    // Only the part of the turned x axis that lies in the screen counts. When that part nearly
    // vanishes, as after a quarter turn about y, its angle means nothing and the object is drawn
    // unturned.
    const glm::vec3 x = object.transform().rotation() * glm::vec3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    if (std::abs(angle) < 1e-4f || glm::length(glm::vec2(x)) < 1e-3f) return {};
    return {true, pivot, std::cos(angle), std::sin(angle)};
}

// Needs the OpenGL context current. The buffer and vertex array are still 0 if init() failed
// early, hence the tests.
UiDrawer::~UiDrawer() {
    for (auto& [key, f] : faces_) glDeleteTextures(1, &f.texture);
    for (auto& [key, f] : iconFaces_) glDeleteTextures(1, &f.texture);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiDrawer::init(const std::filesystem::path& fontFile, Textures& textures, std::string& error) {
    // Only the address is kept, so the textures must outlive the drawer.
    textures_ = &textures;
    defaultFont_ = Font::load(fontFile, error);
    if (!defaultFont_) return false;
    fontFolder_ = fontFile.parent_path();
    // The others are built when a draw first needs them: most screens use few of them.
    if (!buildProgram(0, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the attribute layout and, with each glVertexAttribPointer call, the
    // buffer bound at that moment. The buffer must therefore be bound first, and draw() later
    // needs to bind only the array.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: the shader receives 255 as 1.0, which keeps a colour at four bytes a
    // vertex.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, mode)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, extra)));
    glBindVertexArray(0);
    // Room for a busy frame's quads and runs (about 300 quads in 30 runs in a level), so that the
    // frames of a level do not grow them one by one.
    vertices_.reserve(6 * 512);
    draws_.reserve(64);
    loadIconFont();
    return true;
}

// An index holds two choices: the shape variant, modulo shapeVariants, and whether the quads go
// without a texture, from shapeVariants upwards. Variant 3 with a texture, for example, is built
// with BOXES, FIGURES and WHEEL and named "ui BOXES FIGURES WHEEL"; variant 0 without one has
// UNTEXTURED alone.
bool UiDrawer::buildProgram(std::size_t index, std::string& error) {
    constexpr std::string_view figures[] = {"STAR", "WHEEL", "STEERING"};
    const std::size_t variant = index % shapeVariants;
    std::vector<std::string_view> names;
    if (variant >= 1) names.push_back("BOXES");
    if (variant >= 2) names.insert(names.end(), {"FIGURES", figures[variant - 2]});
    if (index >= shapeVariants) names.push_back("UNTEXTURED");
    std::string name = "ui";
    for (std::string_view n : names) name += " " + std::string(n);
    Program& p = programs_[index];
    if (!p.program.build(name, uiVertex, withDefines(uiFragment, names), error)) {
        // Remembered so that program() neither compiles again nor logs again for each later run of
        // this variant.
        p.failed = true;
        return false;
    }
    // Uniforms are set on the program in use, so this comes before set(). Unit 0 is the one draw()
    // makes active.
    p.program.use();
    p.program.set("uTexture", 0);
    return true;
}

// Leaves the program in use and its screen size up to date, building it on first need; returns
// null if it could not be built.
GlProgram* UiDrawer::program(std::size_t index) {
    Program& p = programs_[index];
    if (!p.program.id() && !p.failed) {
        std::string error;
        if (!buildProgram(index, error)) log::error("ui: {}; its quads are not drawn", error);
    }
    if (p.failed) return nullptr;
    p.program.use();
    // A program keeps its uniforms while others are in use, so the size is sent again only when
    // this program last saw a different one.
    if (p.screen != framebuffer_) {
        p.program.set("uScreen", glm::vec2(framebuffer_));
        p.screen = framebuffer_;
    }
    return &p.program;
}

// ---------------------------------------------------------------- fonts

Font* UiDrawer::font(const std::string& name) {
    if (name.empty()) return defaultFont_.get();
    auto it = fonts_.find(name);
    if (it == fonts_.end()) {
        std::shared_ptr<Font> loaded;
        const auto file = fontFolder_ / (name + ".ttf");
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            std::string error;
            loaded = Font::load(file, error);
            if (!loaded) log::warn("ui: {}", error);
        } else {
            log::info("ui: no font \"{}\" beside {}; using the default font", name, defaultFont_->file().string());
        }
        it = fonts_.emplace(name, std::move(loaded)).first;
    }
    return it->second ? it->second.get() : defaultFont_.get();
}

const FontFace* UiDrawer::face(const std::string& fontName, int pixels, GLuint& texture) {
    Font* f = font(fontName);
    // The key is the font found, not the name asked for, so all names that fall back to the
    // default font share its atlases.
    auto key = std::make_pair(static_cast<const Font*>(f), pixels);
    auto it = faces_.find(key);
    if (it == faces_.end()) {
        // Keeps the atlases of recent sizes; a size nobody drew for a while goes first.
        if (faces_.size() >= 32) {
            auto oldest = std::min_element(faces_.begin(), faces_.end(),
                                           [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
            // An atlas used in this frame may already be named by a queued run, which is drawn
            // only in flush(); deleting it now would lose that text. If all 32 are in use, the
            // cache grows past the limit instead.
            if (oldest->second.lastUsed < frame_) {
                glDeleteTextures(1, &oldest->second.texture);
                faces_.erase(oldest);
            }
        }
        Face entry;
        entry.face = f->bake(pixels);
        entry.texture = atlasTexture(*entry.face, 0);
        entry.face->releaseAtlas();  // the texture has the pixels
        it = faces_.emplace(key, std::move(entry)).first;
    }
    // Marks the face as used in this frame, so the texture and the returned pointer stay good
    // until the frame has been flushed.
    it->second.lastUsed = frame_;
    texture = it->second.texture;
    return it->second.face.get();
}

GLuint UiDrawer::atlasTexture(const FontFace& face, GLuint texture) {
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Atlas rows are one byte a pixel and packed. With OpenGL's default alignment of 4, a width
    // that is not a multiple of 4 would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, face.atlasWidth(), face.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 face.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// ---------------------------------------------------------------- batching

void UiDrawer::use(GLuint texture, const Clip& clip) {
    batchTexture_ = texture;
    batchClip_ = clip;
}

namespace {

// The variant of ui.frag that paints a quad of this mode: pictures and glyphs, rounded rectangles,
// stars, wheels, steering wheels.
int variantOf(float mode) { return mode < 1.5f ? 0 : static_cast<int>(std::lround(mode)) - 1; }

}  // namespace

// Books the three vertices just appended, so it must follow them directly. They join the last run
// if texture, clip and variant agree, and open a new one otherwise. Earlier runs are never
// searched, since joining one would change what covers what.
void UiDrawer::added(float mode) {
    // Modes 0 and 1 both give variant 0, and mode 4, a wheel, gives 3. Ten glyphs from one atlas
    // thus make a single run of 60 vertices.
    const int variant = variantOf(mode);
    const auto first = static_cast<GLint>(vertices_.size() - 3);
    if (!draws_.empty()) {
        Draw& last = draws_.back();
        if (last.texture == batchTexture_ && last.clip == batchClip_ && last.variant == variant &&
            last.first + last.count == first) {
            last.count += 3;
            return;
        }
    }
    draws_.push_back({first, 3, batchTexture_, batchClip_, variant});
}

void UiDrawer::flush() {
    if (draws_.empty()) {
        vertices_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Respecifying the whole buffer lets the driver hand out new storage instead of waiting until
    // the last frame's vertices have been read.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    for (const Draw& d : draws_) {
        if (d.clip.on) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(d.clip.box.x, d.clip.box.y, d.clip.box.z, d.clip.box.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // A variant that failed to build loses its own quads; the runs after it are still drawn.
        if (!program(static_cast<std::size_t>(d.variant) + (d.texture ? 0 : shapeVariants))) continue;
        if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
        ++drawCalls_;
    }
    draws_.clear();
    vertices_.clear();
}

void UiDrawer::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec4 color,
                        float mode) {
    Vertex v{};
    // Clamped first because a tinted colour can leave 0 to 1; adding 0.5 rounds, so 0.5 becomes
    // 128.
    for (int k = 0; k < 4; ++k) v.color[k] = static_cast<std::uint8_t>(std::clamp(color[k], 0.f, 1.f) * 255.f + 0.5f);
    v.mode = mode;
    v.shape = paint_.shape;
    v.extra = paint_.extra;
    auto put = [&](glm::vec2 p, glm::vec2 uv) {
        // Taken before the turn: the shape's own coordinates stay upright, so its half size and
        // corner radius still apply when the quad is rotated.
        v.local = p - paint_.centre;
        v.uv = uv;
        v.position = p;
        if (turn_.on) {
            const glm::vec2 d = p - turn_.pivot;
            // Rotates counter-clockwise as seen, with y down. For a quarter turn, cos 0 and sin 1,
            // a point 10 to the right of the pivot, (10, 0), goes to (0, -10), straight above it.
            v.position = turn_.pivot + glm::vec2(turn_.cos * d.x + turn_.sin * d.y, -turn_.sin * d.x + turn_.cos * d.y);
        }
        vertices_.push_back(v);
    };
    put(a, ua);
    put(b, ub);
    put(c, uc);
    added(mode);
}

// Takes the mode from paint_, so a fan of triangles is painted as the shape set there.
void UiDrawer::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec4 color) {
    triangle(a, b, c, ua, ub, uc, color, paint_.mode);
}

void UiDrawer::quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, float mode) {
    triangle(min, {max.x, min.y}, max, uvMin, {uvMax.x, uvMin.y}, uvMax, color, mode);
    triangle(min, max, {min.x, max.y}, uvMin, uvMax, {uvMin.x, uvMax.y}, color, mode);
}

void UiDrawer::rect(const UiRect& r, glm::vec4 color, const Clip& clip) {
    use(0, clip);
    quad(r.min, r.max(), plainUv, plainUv, color);
}

void UiDrawer::rounded(const UiRect& r, glm::vec4 color, float radius, float shadow) {
    use(0, {});
    // The last two pairs carry half size, corner radius and edge width, then shadow width and the
    // hollow flag, in the order image() also uses.
    paint_ = {2, r.centre(), {r.size * 0.5f, radius, 0}, {shadow, 0}};
    // Room for the shadow: a width of 10 widens the quad by 10 at the left, top and right and by
    // 13 below.
    quad(r.min - glm::vec2(shadow), r.max() + glm::vec2(shadow, shadow * 1.3f), plainUv, plainUv, color, 2);
    // Without this, later triangles that read their mode from paint_ would be painted as a rounded
    // box.
    paint_ = {};
}

void UiDrawer::disc(glm::vec2 centre, float radius, glm::vec4 color, const Clip& clip) {
    use(0, clip);
    // Steps of 18 degrees. At a radius of 10 the straight edges fall about 0.12 pixels inside the
    // true circle, which is enough for small markers.
    constexpr int segments = 20;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * pi * static_cast<float>(i) / segments, b = 2 * pi * static_cast<float>(i + 1) / segments;
        triangle(centre, centre + radius * glm::vec2(std::cos(a), std::sin(a)), centre + radius * glm::vec2(std::cos(b), std::sin(b)),
                 plainUv, plainUv, plainUv, color);
    }
}

// ---------------------------------------------------------------- widgets

namespace {

float shapeMode(const Image& img) {
    switch (img.shape) {
        // A rectangle with no rounding, edge, shadow or hollow centre stays in mode 0 and so
        // shares a program, and possibly a run, with pictures and glyphs.
        case ImageShape::Rectangle: return img.cornerRadius > 0 || img.edge > 0 || img.shadow > 0 || img.hollow ? 2.f : 0.f;
        case ImageShape::Rounded: case ImageShape::Disc: return 2;
        case ImageShape::Star: return 3;
        case ImageShape::Wheel: return 4;
        case ImageShape::SteeringWheel: return 5;
    }
    return 0;
}

}  // namespace

// Works in three steps: the picture decides texture, uvs and the fitted rectangle, the shape fills
// paint_, and the fill method cuts the quad. A picture that is not found leaves texture 0, so the
// shape appears in its plain colour. `unit` converts canvas lengths to pixels.
void UiDrawer::image(const Image& img, const UiRect& box, glm::vec4 color, const Clip& clip, float unit, bool pressed) {
    GLuint texture = 0;
    glm::vec2 uv0 = plainUv, uv1 = plainUv;
    UiRect r = box;
    if (const GlTexture* picture = img.picture.empty() ? nullptr : textures_->picture(img.picture)) {
        texture = picture->id;
        uv0 = glm::vec2(0), uv1 = glm::vec2(1);
        // A render target has its first row at the bottom, so v is swapped to show it upright.
        if (picture->bottomUp) std::swap(uv0.y, uv1.y);
        if (img.preserveAspect && picture->size.x > 0 && picture->size.y > 0) {
            const float aspect = static_cast<float>(picture->size.x) / static_cast<float>(picture->size.y);
            glm::vec2 size = r.size;
            // Shrinks the side that is too long and keeps the centre: a square picture in a 200 by
            // 100 box is drawn 100 by 100, with 50 free on either side.
            if (size.x / std::max(size.y, 1e-6f) > aspect) size.x = size.y * aspect;
            else size.y = size.x / aspect;
            r = {r.centre() - size * 0.5f, size};
        }
    }
    const float mode = shapeMode(img);
    float spread = 0;
    if (mode > 0) {
        // A pressed button sits lower: its shadow shrinks.
        spread = std::max(0.f, img.shadow * unit) * (pressed ? 0.35f : 1.f);
        const glm::vec2 half = r.size * 0.5f;
        // A disc takes half its shorter side, 20 in a box of 80 by 40, and ignores cornerRadius.
        const float radius = img.shape == ImageShape::Disc ? std::min(half.x, half.y) : std::max(0.f, img.cornerRadius * unit);
        paint_ = {mode, r.centre(), {half, radius, std::max(0.f, img.edge * unit)}, {spread, img.hollow ? 1.f : 0.f}};
    }
    // Clears paint_ on every way out, including the returns for a radial or an empty fill, so the
    // shape does not leak into the next widget.
    struct Reset {
        Paint& paint;
        ~Reset() { paint = {}; }
    } reset{paint_};
    use(texture, clip);
    const float amount = img.fillAmount();
    // Ties the uv to the place within the whole rectangle, so a cut quad shows the matching part
    // of the picture instead of squeezing all of it in: halfway across, u is 0.5. The lower bound
    // avoids dividing by a zero size.
    auto uvAt = [&](glm::vec2 p) { return glm::mix(uv0, uv1, (p - r.min) / glm::max(r.size, glm::vec2(1e-6f))); };
    glm::vec2 lo = r.min, hi = r.max();
    switch (img.fillMethod) {
        case FillMethod::None:
            // The quad takes in the soft shadow, which falls a little below the shape.
            lo -= glm::vec2(spread), hi += glm::vec2(spread, spread * 1.3f);
            break;
        // At a fill of 0.25, a rectangle 200 wide keeps its left 50 pixels, or its right 50 with
        // the origin at the right.
        case FillMethod::Horizontal:
            if (img.fillOrigin == FillOrigin::Right) lo.x = hi.x - r.size.x * amount;
            else hi.x = lo.x + r.size.x * amount;
            break;
        case FillMethod::Vertical:
            // Screen y grows down: filling from the bottom keeps the lower part.
            if (img.fillOrigin == FillOrigin::Top) hi.y = lo.y + r.size.y * amount;
            else lo.y = hi.y - r.size.y * amount;
            break;
        case FillMethod::Radial:
            radial(r, uv0, uv1, amount, static_cast<int>(img.fillOrigin), img.fillClockwise, color);
            return;
    }
    // An empty fill or a box without area adds no triangles.
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    quad(lo, hi, uvAt(lo), uvAt(hi), color, mode);
}

// A sweep around the centre from the origin side: a fan whose outer points sit on the rectangle's
// edges, with a point at every corner it passes so each edge piece is straight and exact.
void UiDrawer::radial(const UiRect& r, glm::vec2 uv0, glm::vec2 uv1, float amount, int origin, bool clockwise,
                      glm::vec4 color) {
    if (amount <= 0) return;
    auto uvAt = [&](glm::vec2 p) { return glm::mix(uv0, uv1, (p - r.min) / glm::max(r.size, glm::vec2(1e-6f))); };
    // A full sweep needs no fan: the whole rectangle is two triangles.
    if (amount >= 1) {
        quad(r.min, r.max(), uvAt(r.min), uvAt(r.max()), color, paint_.mode);
        return;
    }
    const glm::vec2 c = r.centre(), half = r.size * 0.5f;
    // Angles run clockwise on screen from straight up.
    float start = 0;
    switch (static_cast<FillOrigin>(origin)) {
        case FillOrigin::Top: start = 0; break;
        case FillOrigin::Right: start = pi / 2; break;
        case FillOrigin::Bottom: start = pi; break;
        case FillOrigin::Left: start = 3 * pi / 2; break;
    }
    const float dir = clockwise ? 1.f : -1.f, sweep = amount * 2 * pi;
    // Steps are measured from the start in the direction of the sweep, so they rise from 0 to
    // `sweep` whichever way it runs.
    std::vector<float> steps{0, sweep};
    // The angle from straight up to the upper right corner, 45 degrees for a square. The other
    // three corners mirror it.
    const float corner = std::atan2(half.x, std::max(half.y, 1e-6f));
    for (float a : {corner, pi - corner, pi + corner, 2 * pi - corner}) {
        // fmod keeps the sign, so a corner behind the start comes out negative and is moved on by
        // a full turn. On a square swept clockwise from the top by half, the corners at 45 and 135
        // degrees pass the test, giving the steps 0, 45, 135 and 180 and three triangles.
        float rel = std::fmod(dir * (a - start), 2 * pi);
        if (rel < 0) rel += 2 * pi;
        if (rel > 0 && rel < sweep) steps.push_back(rel);
    }
    std::sort(steps.begin(), steps.end());
    auto edgePoint = [&](float rel) {
        const float a = start + dir * rel;
        const glm::vec2 d(std::sin(a), -std::cos(a));
        // The distances along the ray to the side edges and to the top or bottom edge; the nearer
        // one is where it leaves the rectangle. A ray parallel to an edge never meets it, hence
        // the huge value.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const glm::vec2 a = edgePoint(steps[i]), b = edgePoint(steps[i + 1]);
        triangle(c, a, b, uvAt(c), uvAt(a), uvAt(b), color);
    }
}

void UiDrawer::layOut(const std::string& utf8, const std::string& fontName, int pixels, const UiRect& r,
                      TextAlignment alignment, bool wrap, GLuint& texture, TextLayout& out) {
    // Past the largest atlas, the largest one is drawn scaled up.
    const int baked = std::min(pixels, 256);
    const float k = static_cast<float>(pixels) / static_cast<float>(baked);
    const FontFace* f = face(fontName, baked, texture);
    // Laid out in the baked size's units and scaled back below. At 512 pixels, baked is 256 and k
    // is 2: the rectangle is halved, lines break where they would at full size, and positions are
    // doubled. The uvs need no change.
    layoutText(*f, utf8, {r.min / k, r.size / k}, alignment, wrap, out);
    if (k != 1) {
        for (auto& g : out.glyphs) g.min *= k, g.max *= k;
        out.caretTop *= k;
        out.caretHeight *= k;
        out.size *= k;
    }
}

void UiDrawer::text(const std::string& utf8, const std::string& fontName, int pixels, const UiRect& r,
                    TextAlignment alignment, bool wrap, glm::vec4 color, const Clip& clip, TextLayout* layoutOut) {
    if (pixels < 1) return;
    GLuint texture = 0;
    TextLayout layout;
    layOut(utf8, fontName, pixels, r, alignment, wrap, texture, layout);
    // The atlas is known only after laying out, so use() cannot come earlier.
    use(texture, clip);
    for (const auto& g : layout.glyphs) quad(g.min, g.max, g.uvMin, g.uvMax, color, 1);
    if (layoutOut) *layoutOut = std::move(layout);
}

// Draws a widget's text from the layout kept under its handle, laying it out again only when
// something that shapes it has changed. The returned pointer is good until draw() sorts out unused
// layouts at its end; it is null below one pixel.
const TextLayout* UiDrawer::keptText(const Text& t, int pixels, const UiRect& r, glm::vec4 color, const Clip& clip) {
    if (pixels < 1) return nullptr;
    auto at = keptLayouts_.find(t.handleId());
    if (at == keptLayouts_.end()) {
        if (spareLayouts_.empty()) {
            at = keptLayouts_.try_emplace(t.handleId()).first;
        } else {
            // The layout of a text hidden before, with its room: laid out anew.
            auto node = std::move(spareLayouts_.back());
            spareLayouts_.pop_back();
            // An extracted node may change its key, so the spare goes back in under the new handle
            // without an allocation. Its contents belong to another text, so laidOut must be
            // cleared.
            node.key() = t.handleId();
            node.mapped().laidOut = false;
            at = keptLayouts_.insert(std::move(node)).position;
        }
    }
    KeptLayout& kept = at->second;
    // Without this stamp, draw() would move the layout to the spares at the end of this frame.
    kept.frame = frame_;
    GLuint texture = 0;
    // Compares every input of the layout. Colour and clip are left out because they touch only the
    // vertices, which are made anew each frame, so a fading text keeps its layout.
    if (kept.laidOut && kept.pixels == pixels && kept.rect == r && kept.alignment == t.alignment &&
        kept.wrap == t.wrap && kept.text == t.text && kept.font == t.font) {
        face(t.font, std::min(pixels, 256), texture);  // the atlas may have been baked again since
    } else {
        layOut(t.text, t.font, pixels, r, t.alignment, t.wrap, texture, kept.layout);
        kept.text = t.text;
        kept.font = t.font;
        kept.pixels = pixels;
        kept.rect = r;
        kept.alignment = t.alignment;
        kept.wrap = t.wrap;
        kept.laidOut = true;
    }
    use(texture, clip);
    for (const auto& g : kept.layout.glyphs) quad(g.min, g.max, g.uvMin, g.uvMax, color, 1);
    return &kept.layout;
}

void UiDrawer::miniMapMarker(const World& world, const UiRect& r, const Clip& clip) {
    world.forEachLive<MapMarker>([&](const MapMarker* marker) {
        const auto m = marker->shownAt(world);
        if (!m) return;
        // shownAt() counts y upwards and the screen downwards. On a map 200 pixels square at the
        // origin, (0.25, 0.75) lands at (50, 50).
        const glm::vec2 p(r.min.x + m->x * r.size.x, r.min.y + (1 - m->y) * r.size.y);
        const float radius = std::max(3.f, std::min(r.size.x, r.size.y) * 0.035f);
        // An arrow without a heading falls back to the disc.
        const auto heading = marker->shape == MapMarkerShape::Arrow ? marker->headingOnMap(world) : std::nullopt;
        if (heading) {
            // The larger dark shape goes first, so that its rim remains as an outline around the
            // coloured one.
            mapArrow(p, radius * 2.1f, *heading, {0.1f, 0.1f, 0.1f, 1}, clip);
            mapArrow(p, radius * 1.6f, *heading, vec(marker->color), clip);
        } else {
            disc(p, radius * 1.4f, {0.1f, 0.1f, 0.1f, 1}, clip);
            disc(p, radius, vec(marker->color), clip);
        }
    });
}

// An arrow head pointing `degrees` clockwise from the map's up, about its centre.
void UiDrawer::mapArrow(glm::vec2 centre, float radius, float degrees, glm::vec4 color, const Clip& clip) {
    use(0, clip);
    const float a = glm::radians(degrees);
    const glm::vec2 up(std::sin(a), -std::cos(a)), right(-up.y, up.x);  // screen y grows down
    // The back point lies 0.45 of the radius behind the centre and the wings 0.8, which leaves a
    // notch; two triangles sharing the line from tip to back make up the head.
    const glm::vec2 tip = centre + up * radius, back = centre - up * (radius * 0.45f);
    const glm::vec2 left = centre - up * radius * 0.8f - right * radius * 0.75f;
    const glm::vec2 rightWing = centre - up * radius * 0.8f + right * radius * 0.75f;
    const glm::vec2 uv = plainUv;
    triangle(tip, rightWing, back, uv, uv, uv, color);
    triangle(tip, back, left, uv, uv, uv, color);
}

// The part of the level's picture the mini-map camera sees, turned with it, filling `r`.
void UiDrawer::miniMapPart(const Extras& extras, const UiRect& r, glm::vec4 color, const Clip& clip) {
    // The corners run bottom left, bottom right, top right, top left. All four are needed because
    // a turned view covers a slanted part of the picture, which a minimum and a maximum could not
    // describe. extras.miniMap must not be null; both callers test it.
    const auto& c = extras.miniMapCorners;
    // Screen y grows down: the view's bottom corners are the rectangle's lower ones.
    const glm::vec2 bl(r.min.x, r.max().y), br = r.max(), tr(r.max().x, r.min.y), tl = r.min;
    use(extras.miniMap->id, clip);
    triangle(bl, br, tr, c[0], c[1], c[2], color);
    triangle(bl, tr, tl, c[0], c[2], c[3], color);
}

void UiDrawer::toasts(const ToastOverlay& overlay, glm::ivec2 fb) {
    const auto lines = overlay.active();
    if (lines.empty()) return;
    // Lengths are given for a screen 1080 high: at 720 the text is 20 pixels instead of 30, and it
    // never goes below 12.
    const float s = static_cast<float>(fb.y) / 1080.f;
    const int px = std::max(12, static_cast<int>(std::lround(30 * s)));
    const float pad = 16 * s, gap = 10 * s, maxWidth = static_cast<float>(fb.x) * 0.8f;
    GLuint texture = 0;
    const FontFace* f = face("", px, texture);
    float bottom = static_cast<float>(fb.y) - 140 * s;
    // The newest sits lowest; older ones stack above it.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        // A first layout only for its size: the box is fitted around the wrapped lines, so a short
        // toast gets a narrow box.
        const TextLayout measured = layoutText(*f, it->text, {glm::vec2(0), {maxWidth - 2 * pad, 1e6f}}, TextAlignment::TopLeft, true);
        const glm::vec2 size = measured.size + glm::vec2(2 * pad);
        const UiRect box{{(static_cast<float>(fb.x) - size.x) * 0.5f, bottom - size.y}, size};
        // Fades out over the last 0.3 seconds: with 0.15 left, alpha is 0.5.
        const float alpha = std::clamp(it->remainingSeconds / 0.3f, 0.f, 1.f);
        rounded(box, {0.08f, 0.08f, 0.08f, 0.8f * alpha}, std::min(size.y * 0.5f, 24 * s), 12 * s);
        text(it->text, "", px, {box.min + glm::vec2(pad), box.size - glm::vec2(2 * pad)}, TextAlignment::Top, true,
             {1, 1, 1, alpha}, {});
        bottom -= size.y + gap;
    }
}

// ---------------------------------------------------------------- the frame

// The mini-map in a corner of the screen (or in its camera's viewport), when no widget shows it.
void UiDrawer::cornerMap(const World& world, const Extras& extras) {
    UiRect corner;
    const glm::vec2 screen(framebuffer_);
    if (extras.miniMapViewport) {
        const glm::vec4 vp = *extras.miniMapViewport;
        // The viewport is in fractions of the screen from its lower left. With y 0.7 and height
        // 0.25, the top edge lies at 1 - 0.7 - 0.25 = 0.05 of the height.
        corner = {{vp.x * screen.x, (1 - vp.y - vp.w) * screen.y}, {vp.z * screen.x, vp.w * screen.y}};
    } else {
        const float side = std::round(0.27f * screen.y), margin = std::round(0.025f * screen.y);
        corner = {{screen.x - margin - side, margin}, {side, side}};
    }
    const float border = std::max(2.f, std::round(screen.y / 360));
    // Queued before the map, which covers all but the border: 3 pixels on a screen 1080 high,
    // never fewer than 2.
    rect({corner.min - glm::vec2(border), corner.size + glm::vec2(2 * border)}, {0.1f, 0.1f, 0.1f, 0.85f});
    miniMapPart(extras, corner, {1, 1, 1, 1}, {});
    miniMapMarker(world, corner, {});
}

// Sets the OpenGL state, gathers what concerns several widgets, queues the corner map, widgets and
// overlays from back to front, and flushes once. The world and the extras need to stay unchanged
// for the length of the call.
void UiDrawer::draw(const World& world, glm::ivec2 fb, double realTime, const Extras& extras) {
    // Comes first, since faces and layouts used from here on are stamped with the new number.
    ++frame_;
    world_ = &world;
    drawCalls_ = 0;
    framebuffer_ = fb;
    glViewport(0, 0, fb.x, fb.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: 0.5 drawn over an empty target leaves
    // 0.5, where the colour's factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    batchTexture_ = 0;
    batchClip_ = {};

    collectUi(world, nodes_);
    const std::vector<UiNode>& nodes = nodes_;
    // Canvases scale to the screen the EventSystem knows; the window may differ for a frame.
    const glm::vec2 toPixels = glm::vec2(fb) / glm::max(uiScreenSize(world), glm::vec2(1));

    // Kept from frame to frame (cleared, not freed): a frame's drawing allocates nothing.
    std::vector<std::pair<const Graphic*, const Selectable*>>& tints = tints_;
    std::vector<const Text*>& carets = carets_;
    tints.clear();
    carets.clear();
    bool widgetShowsMap = false;
    // A pass of its own before any drawing, because a selectable or input field may refer to a
    // graphic on another node, possibly one drawn earlier.
    for (const UiNode& n : nodes) {
        n.object->visitAll<Selectable>([&](const Selectable* s) {
            if (!s->isLive()) return;
            const Graphic* g = s->targetGraphic.get();
            if (!g) g = n.object->get<Image>();
            if (!g) return;
            auto it = std::find_if(tints.begin(), tints.end(), [&](const auto& t) { return t.first == g; });
            if (it != tints.end()) it->second = s;  // the last selectable targeting a graphic tints it
            else tints.emplace_back(g, s);
        });
        if (const auto* field = n.object->get<InputField>(); field && field->isLive() && field->isFocused())
            if (const Text* t = field->textComponent.get()) carets.push_back(t);
        if (const auto* img = n.object->get<Image>(); img && img->isLive() && img->picture == SceneRenderer::miniMapPicture)
            widgetShowsMap = true;
    }

    // Queued ahead of the widgets, so they lie over the map where they overlap.
    if (extras.miniMap && !widgetShowsMap) cornerMap(world, extras);

    for (const UiNode& n : nodes) {
        const glm::vec2 scale = n.canvas->scaleFactor() * toPixels;
        const UiRect r{n.rect.min * scale, n.rect.size * scale};
        Clip clip;
        if (n.clipped) {
            // Rounded outwards, so pixels the clip covers only in part are kept.
            const glm::vec2 lo = glm::floor(n.clip.min * scale), hi = glm::ceil(n.clip.max() * scale);
            clip.on = true;
            // Scissor boxes count y from the bottom: on a screen 1080 high, a clip from 100 to 300
            // becomes y 780 and height 200. Sizes stop at 0 because OpenGL refuses negative ones.
            clip.box = {static_cast<int>(lo.x), fb.y - static_cast<int>(hi.y), std::max(0, static_cast<int>(hi.x - lo.x)),
                        std::max(0, static_cast<int>(hi.y - lo.y))};
        }
        // A held pedal (pointer events without a selectable) looks pressed too: darker, sunk.
        const PointerEvents* held = n.object->get<PointerEvents>();
        const bool heldDown = held && held->isLive() && held->isPressed();
        auto tinted = [&](const Graphic& g) {
            glm::vec4 c = vec(g.color);
            auto it = std::find_if(tints.begin(), tints.end(), [&](const auto& t) { return t.first == &g; });
            // A selectable's state colour takes precedence; the held darkening applies only to the
            // node's own image, not its text.
            if (it != tints.end()) c *= vec(it->second->stateColor());
            else if (heldDown && g.object().get<Image>() == &g) c *= glm::vec4(0.78f, 0.78f, 0.78f, 1);
            return c;
        };
        auto pressed = [&](const Graphic& g) {
            auto it = std::find_if(tints.begin(), tints.end(), [&](const auto& t) { return t.first == &g; });
            if (it != tints.end()) return it->second->visualState() == VisualState::Pressed;
            return heldDown;
        };
        // Turns the node's image, text and caret together about the middle of its rectangle. The
        // scissor box does not turn with them.
        turn_ = turnOf(*n.object, r.centre());
        if (const Image* img = n.object->get<Image>(); img && img->isLive()) {
            if (img->picture == SceneRenderer::miniMapPicture) {
                // Without a live mini-map (switched off) the widget shows nothing, not a stale picture.
                if (extras.miniMap) {
                    miniMapPart(extras, r, tinted(*img), clip);
                    miniMapMarker(world, r, clip);
                }
            } else {
                image(*img, r, tinted(*img), clip, scale.y, pressed(*img));
            }
        }
        if (const Text* t = n.object->get<Text>(); t && t->isLive()) {
            const int px = static_cast<int>(std::lround(static_cast<float>(t->fontSize) * scale.y));
            const int iconPx = static_cast<int>(std::lround(static_cast<float>(t->iconSize > 0 ? t->iconSize : t->fontSize) * scale.y));
            // A text with an icon shows its words only if icon() reports that it drew nothing.
            if (t->icon.empty() || !icon(t->icon, iconPx, r, tinted(*t), clip)) {
                const TextLayout* layout = keptText(*t, px, r, tinted(*t), clip);
                // The caret blinks once a second and is visible for the first 0.55 of it.
                if (layout && std::find(carets.begin(), carets.end(), t) != carets.end() &&
                    std::fmod(realTime, 1.0) < 0.55) {
                    const float w = std::max(1.f, std::round(static_cast<float>(px) / 16));
                    rect({layout->caretTop, {w, layout->caretHeight}}, tinted(*t), clip);
                }
            }
        }
        // What follows the widgets, such as toasts, must come out upright.
        turn_ = {};
    }
    // Texts not drawn this frame (gone, hidden, showing an icon) give their layouts up, to the
    // spares: the next text shown takes one with its room, so panels shown and hidden again
    // and again allocate nothing.
    spareLayouts_.reserve(spareLayouts_.size() + keptLayouts_.size());
    for (auto it = keptLayouts_.begin(); it != keptLayouts_.end();) {
        // Extracting a node invalidates its own iterator, so the next one is taken beforehand.
        const auto next = std::next(it);
        if (it->second.frame != frame_) spareLayouts_.push_back(keptLayouts_.extract(it));
        it = next;
    }

    // Queued after the widgets and therefore on top: first the overlay, then toasts, then the
    // debug lines.
    if (extras.overlay) screenOverlay(*extras.overlay, fb);
    if (extras.toasts) toasts(*extras.toasts, fb);

    if (!extras.debugLines.empty()) {
        const float s = std::max(0.5f, static_cast<float>(fb.y) / 1080.f);
        const int px = std::max(10, static_cast<int>(std::lround(18 * s)));
        float y = 8 * s;
        GLuint texture = 0;
        const FontFace* f = face("", px, texture);
        for (const auto& line : extras.debugLines) {
            // Measured first because the dark backing needs the line's size and has to be queued
            // before the text.
            const TextLayout m = layoutText(*f, line, {glm::vec2(0), glm::vec2(1e6f)}, TextAlignment::TopLeft, false);
            rect({{4 * s, y - 2 * s}, {m.size.x + 8 * s, m.size.y + 4 * s}}, {0, 0, 0, 0.6f});
            text(line, "", px, {{8 * s, y}, {1e6f, m.size.y}}, TextAlignment::TopLeft, false, {1, 1, 0.8f, 1}, {});
            y += m.size.y + 6 * s;
        }
    }

    // Everything queued above reaches OpenGL here, while the vertex array and blending are still
    // set.
    flush();
    // The last run may have left its clip on, which would also cut later drawing and clears. Depth
    // testing returns for the 3D view; face culling stays off.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace furrow::sdl
