/*
 * Moves RGBA pictures between memory and files, and measures how varied their colours are.
 * Everything here relies on one layout: four bytes a pixel, rows packed without padding. Saving
 * returns an error text, empty on success, while loading returns no picture and fills `error`.
 */
#include "backends/sdl/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstring>
#include <system_error>
#include <unordered_set>

namespace furrow::sdl {

// Swaps rows in place from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row
// 2 stays.
void Pixels::flipRows() {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[static_cast<std::size_t>(y) * stride];
        std::uint8_t* b = &rgba[static_cast<std::size_t>(height - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

std::string savePng(const std::filesystem::path& file, const Pixels& pixels) {
    // The writer gets a bare pointer and trusts the dimensions, so the buffer must match them
    // exactly.
    if (pixels.empty() || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
        return "cannot write " + file.string() + ": the picture is empty";
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create the folder of " + file.string() + ": " + ec.message();
    if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4))
        return "cannot write " + file.string() + ": check that the folder is writable and the disk is not full";
    return {};
}

std::optional<Pixels> loadPicture(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the copy below counts 4
    // bytes a pixel and not `channels`.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = "cannot read the picture " + file.string() + ": " + (reason ? reason : "unknown format");
        return std::nullopt;
    }
    Pixels out;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return out;
}

// Sample standard deviation in one pass: a black and a white pixel give sums 255 and 65025, so
// sqrt(32512.5), about 180.3. The clamp to 0 keeps rounding on an even picture from reaching sqrt
// as a negative.
double brightnessDeviation(const Pixels& pixels) {
    const std::size_t n = static_cast<std::size_t>(pixels.width) * pixels.height;
    if (n < 2) return 0;
    double sum = 0, sumSq = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = &pixels.rgba[i * 4];
        const double v = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        sum += v;
        sumSq += v * v;
    }
    const double mean = sum / static_cast<double>(n);
    return std::sqrt(std::max(0.0, (sumSq - mean * sum) / static_cast<double>(n - 1)));
}

// Alpha is ignored. Counting stops at `limit`, so a result equal to it means at least that many
// colours.
std::size_t distinctColours(const Pixels& pixels, std::size_t limit) {
    std::unordered_set<std::uint32_t> seen;
    const std::size_t n = static_cast<std::size_t>(pixels.width) * pixels.height;
    for (std::size_t i = 0; i < n && seen.size() < limit; ++i) {
        const std::uint8_t* p = &pixels.rgba[i * 4];
        seen.insert(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                    static_cast<std::uint32_t>(p[2]) << 16);
    }
    return seen.size();
}

}  // namespace furrow::sdl
