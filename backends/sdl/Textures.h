#pragma once
// The textures materials and UI pictures name. A name resolves, in order, to a picture the front
// end registered in code (the mini-map's view), a PNG file `<name>.png` in one of the search
// folders, or, for materials, a texture made from the name: soil, grass, wheat, road and the like
// get a pattern of their own, any other name a light neutral grain that the material's colour
// tints. A picture that cannot be found is logged once and drawn as plain colour.
#include "backends/sdl/PngFile.h"

#include "backends/sdl/GlHeader.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace furrow::sdl {

// The pattern for a material texture name, `size` pixels square, tiling seamlessly.
Pixels proceduralTexture(std::string_view name, int size = 128);

struct GlTexture {
    GLuint id = 0;
    glm::ivec2 size{0};
    bool bottomUp = false;  // rows as OpenGL renders them (a render target), not as a file has them
};

class Textures {
public:
    Textures();
    ~Textures();
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;

    void setSearchFolders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }

    GLuint white();
    // A material's main texture (white for an empty name).
    GLuint material(const std::string& name);
    // A UI picture; nullptr when there is none of that name.
    const GlTexture* picture(const std::string& name);
    // A texture drawn into by the front end (not owned here), found by pictures of that name.
    void registerTarget(const std::string& name, GlTexture texture) { targets_[name] = texture; }

    static GlTexture upload(const Pixels& pixels, bool repeat, bool mipmaps);

private:
    const GlTexture* loadFile(const std::string& name);

    std::vector<std::filesystem::path> folders_;
    GLuint white_ = 0;
    std::unordered_map<std::string, GlTexture> materials_;
    std::unordered_map<std::string, GlTexture> pictures_;  // id 0: looked for, not found
    std::unordered_map<std::string, GlTexture> targets_;
    std::set<GLuint> borrowed_;  // material entries that share a picture's texture
};

}  // namespace furrow::sdl
