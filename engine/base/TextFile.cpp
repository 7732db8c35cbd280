/*
 * Checks a path's kind and size before opening it, then reads the expected bytes in one go and any
 * later growth in small pieces, holding the total to the limit.
 */
#include "engine/base/TextFile.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

namespace furrow {

bool readTextFile(const std::filesystem::path& file, std::string& text, std::string& error, std::uintmax_t maxBytes) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        error = "cannot open the file (does it exist?)";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "it is not a regular file (a folder, pipe or device cannot be read as data)";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // When the size cannot be had, text starts empty and the loop below does all the reading and
    // limit checking.
    if (!ec && size > maxBytes) {
        error = fmt::format("the file is {} bytes, more than the {} a data file may have", size, maxBytes);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file (is it readable?)";
        return false;
    }
    // The size may have changed since it was looked at: never read past the limit.
    text.assign(static_cast<std::size_t>(ec ? 0 : size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    char extra[4096];
    // The last piece is usually short, which makes read fail with gcount above zero; the second
    // test keeps those bytes. After a short first read the stream has already failed, so the loop
    // adds nothing.
    while (in.read(extra, sizeof extra) || in.gcount() > 0) {
        text.append(extra, static_cast<std::size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            error = fmt::format("the file grew past the {} bytes a data file may have", maxBytes);
            return false;
        }
    }
    if (in.bad()) {
        error = "reading the file failed";
        return false;
    }
    return true;
}

}  // namespace furrow
