#pragma once
// RGBA pictures in memory and as PNG files: screenshots are written with it, pictures for the UI
// and textures for materials are read with it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace furrow::sdl {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Turns rows bottom-to-top (as OpenGL reads them) into top-to-bottom, or back.
    void flipRows();
};

// Writes `pixels` as a PNG; creates the folder when missing. Returns an empty string on success,
// else what went wrong, naming the file.
std::string savePng(const std::filesystem::path& file, const Pixels& pixels);
// Reads a PNG (or any picture stb_image knows) as RGBA; nothing with `error` set on failure.
std::optional<Pixels> loadPicture(const std::filesystem::path& file, std::string& error);

// Sample standard deviation of the pixels' brightness (0..255): near 0 for a blank or uniform
// picture. The window tests use it to tell that something was drawn.
double brightnessDeviation(const Pixels& pixels);
// How many distinct colours the picture has (up to `limit`, where counting stops).
std::size_t distinctColours(const Pixels& pixels, std::size_t limit = 1 << 16);

}  // namespace furrow::sdl
