/*
 * Turns names into OpenGL textures and keeps them, so that a file is read or a pattern painted
 * once per name. picture() looks at the registered targets, then at pictures already loaded or
 * missed, then in the search folders. material() asks picture() first and otherwise uploads what
 * proceduralTexture() paints from noise seeded by the name, so a name gives the same pixels on
 * each run. Whatever makes or deletes a texture, the destructor included, needs the OpenGL context
 * current.
 */
#include "backends/sdl/Textures.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace furrow::sdl {

namespace {

// Scrambles the bits so that neighbouring inputs give unrelated outputs. Each step can be undone,
// so two different inputs never collide, but 0 stays 0.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t hashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    // The cast keeps bytes above 127 from being sign-extended where char is signed, so a name
    // hashes alike on every platform.
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Value noise on a lattice of `period` cells that wraps, so the texture tiles.
float noise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The addition and second modulo bring negative indices into range: with a period of 4, -1
        // becomes 3 and 4 becomes 0, so the last cell blends into the first.
        i = ((i % period) + period) % period;
        j = ((j % period) + period) % period;
        return static_cast<float>(hash(static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u ^ seed) &
                                       0xFFFF) /
               65535.f;
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

float fractal(float u, float v, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    // Periods 4, 8, 16 and 32 with weights 0.5, 0.25, 0.125 and 0.0625. Scaling u and v by the
    // same period that wraps the noise keeps every octave tiling; dividing by the weights' sum,
    // 0.9375, brings the result back to 0 to 1.
    for (int octave = 0, period = 4; octave < 4; ++octave, period *= 2) {
        sum += noise(u * static_cast<float>(period), v * static_cast<float>(period), period, seed + static_cast<std::uint32_t>(octave)) * amp;
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

bool has(std::string_view name, std::initializer_list<std::string_view> words) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

}  // namespace

Pixels proceduralTexture(std::string_view name, int size) {
    Pixels out;
    out.width = out.height = size;
    out.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    const std::uint32_t seed = hashName(name);
    enum class Kind { Soil, Grass, Wheat, Road, Sand, Water, Wood, Stone, Checker, Grain } kind = Kind::Grain;
    // The first list with a match wins, and a word counts anywhere in the name, so the order
    // decides names that fit two: "wheat_field" is soil because of "field", and "sandstone" is
    // sand.
    if (has(name, {"soil", "dirt", "mud", "plough", "plow", "furrow", "field"})) kind = Kind::Soil;
    else if (has(name, {"grass", "meadow", "lawn", "hay"})) kind = Kind::Grass;
    else if (has(name, {"wheat", "corn", "crop", "straw", "barley"})) kind = Kind::Wheat;
    else if (has(name, {"road", "asphalt", "tarmac"})) kind = Kind::Road;
    else if (has(name, {"sand", "path", "gravel"})) kind = Kind::Sand;
    else if (has(name, {"water", "pond", "river", "lake"})) kind = Kind::Water;
    else if (has(name, {"wood", "plank", "fence", "barn"})) kind = Kind::Wood;
    else if (has(name, {"stone", "rock", "concrete", "wall"})) kind = Kind::Stone;
    else if (has(name, {"checker", "grid", "tile"})) kind = Kind::Checker;

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(size), v = static_cast<float>(y) / static_cast<float>(size);
            const float n = fractal(u, v, seed);
            const float fine = static_cast<float>(hash(static_cast<std::uint32_t>(x + y * size) ^ seed) & 0xFF) / 255.f;
            glm::vec3 c;
            switch (kind) {
                case Kind::Soil: {
                    // Furrows: dark and light bands across v, broken up by clods.
                    const float band = 0.5f + 0.5f * std::sin(v * 6.2831853f * 8);
                    c = glm::mix(glm::vec3(0.36f, 0.24f, 0.15f), glm::vec3(0.55f, 0.39f, 0.25f), band * 0.6f + n * 0.4f);
                    c *= 0.9f + 0.2f * fine;
                    break;
                }
                case Kind::Grass:
                    c = glm::mix(glm::vec3(0.25f, 0.48f, 0.16f), glm::vec3(0.45f, 0.66f, 0.25f), n);
                    c *= 0.85f + 0.3f * fine;
                    break;
                case Kind::Wheat: {
                    // Sixteen whole waves across u, shifted by up to 4 radians of noise. Both the
                    // waves and n repeat at the edge, so the pattern does too; a fractional count
                    // of waves would leave a seam.
                    const float stalk = 0.5f + 0.5f * std::sin(u * 6.2831853f * 16 + n * 4);
                    c = glm::mix(glm::vec3(0.78f, 0.62f, 0.28f), glm::vec3(0.96f, 0.84f, 0.48f), stalk * 0.5f + n * 0.5f);
                    break;
                }
                case Kind::Road: c = glm::vec3(0.32f + 0.12f * n + 0.08f * fine); break;
                case Kind::Sand: c = glm::mix(glm::vec3(0.72f, 0.62f, 0.45f), glm::vec3(0.86f, 0.78f, 0.6f), n) * (0.92f + 0.12f * fine); break;
                case Kind::Water: c = glm::mix(glm::vec3(0.18f, 0.38f, 0.6f), glm::vec3(0.35f, 0.58f, 0.8f), n); break;
                case Kind::Wood: {
                    const float ring = 0.5f + 0.5f * std::sin((v + n * 0.15f) * 6.2831853f * 10);
                    c = glm::mix(glm::vec3(0.45f, 0.3f, 0.18f), glm::vec3(0.62f, 0.45f, 0.28f), ring);
                    break;
                }
                case Kind::Stone: c = glm::vec3(0.55f + 0.3f * n) * (0.9f + 0.15f * fine); break;
                // Eight squares a side, 16 pixels each at the default size of 128. The size must
                // be at least 8 here, or the divisor is 0.
                case Kind::Checker: c = glm::vec3(((x / (size / 8)) + (y / (size / 8))) % 2 ? 1.f : 0.7f); break;
                case Kind::Grain: c = glm::vec3(0.82f + 0.18f * n) * (0.96f + 0.06f * fine); break;
            }
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // The clamp matters for the brightest pixels: grain reaches 1.0 * 1.02, which would
            // not fit a byte. Adding 0.5 rounds to the nearest level.
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.f, 1.f) * 255.f + 0.5f);
            p[3] = 255;
        }
    return out;
}

Textures::Textures() = default;

// Made on first use: the cache exists before the OpenGL context does.
GLuint Textures::white() {
    if (!white_) {
        Pixels one;
        one.width = one.height = 1;
        one.rgba = {255, 255, 255, 255};
        white_ = upload(one, true, false).id;
    }
    return white_;
}

Textures::~Textures() {
    if (white_) glDeleteTextures(1, &white_);
    // A borrowed id belongs to pictures_ or to a registered target; deleting it here would free it
    // twice or take it from its owner.
    for (auto& [name, t] : materials_)
        if (!borrowed_.count(t.id)) glDeleteTextures(1, &t.id);
    for (auto& [name, t] : pictures_)
        if (t.id) glDeleteTextures(1, &t.id);
}

GlTexture Textures::upload(const Pixels& pixels, bool repeat, bool mipmaps) {
    GlTexture t;
    t.size = {pixels.width, pixels.height};
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A mipmap filter on a texture without mipmaps would leave it incomplete, so the filter
    // follows the flag.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

const GlTexture* Textures::loadFile(const std::string& name) {
    for (const auto& folder : folders_) {
        const auto file = folder / (name + ".png");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string error;
        // A file that fails to load is logged and the next folder tried, so a good copy further on
        // is still found.
        if (auto pixels = loadPicture(file, error)) {
            // Growing the map does not move its elements, so the returned pointer outlives later
            // insertions.
            auto [it, inserted] = pictures_.insert_or_assign(name, upload(*pixels, true, true));
            return &it->second;
        }
        log::warn("{}", error);
    }
    return nullptr;
}

GLuint Textures::material(const std::string& name) {
    if (name.empty()) return white();
    if (auto it = materials_.find(name); it != materials_.end()) return it->second.id;
    const GlTexture* file = picture(name);
    GlTexture t = file ? *file : upload(proceduralTexture(name), true, true);
    if (file) borrowed_.insert(t.id);  // the picture's texture; deleted with the pictures
    // From now on the name keeps this texture, even if a target of the same name is registered
    // later.
    materials_[name] = t;
    return t.id;
}

const GlTexture* Textures::picture(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = targets_.find(name); it != targets_.end()) return &it->second;
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second.id ? &it->second : nullptr;
    if (const GlTexture* t = loadFile(name)) return t;
    log::info("ui: no picture \"{}\" in the search folders; drawing its colour", name);
    // An entry with id 0 marks the miss, so the folders are searched and the message logged once
    // per name.
    pictures_[name] = GlTexture{};
    return nullptr;
}

}  // namespace furrow::sdl
