#include "engine/prefs/DataDirectory.h"

#include "engine/log/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace furrow {
namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> homeDirectory() {
    if (auto home = environment("HOME")) return home;
    // Services and some sandboxes start without HOME; the account database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                  *entry->pw_dir != '\0') {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path userDataDirectory(const std::optional<std::string>& commandLineOverride) {
    if (commandLineOverride && !commandLineOverride->empty()) return *commandLineOverride;
    if (auto dir = environment("FURROW_DATA_DIR")) return *dir;
    // The XDG base directory rules say a relative value is invalid and must be ignored.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "furrow";
    }
    if (auto home = homeDirectory()) return std::filesystem::path(*home) / ".local" / "share" / "furrow";
    std::error_code ec;
    std::filesystem::path fallback = std::filesystem::current_path(ec) / "furrow-data";
    log::warn("no home directory is known; using {} as the data directory (set FURROW_DATA_DIR or "
              "pass --data-dir to choose one)",
              fallback.string());
    return fallback;
}

std::filesystem::path preferencesFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "preferences.sqlite";
}

}  // namespace furrow
