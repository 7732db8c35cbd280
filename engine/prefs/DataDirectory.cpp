/*
 * Picks the directory for the player's files and guards it against a second running game. The path
 * functions only compute paths; acquire() is what creates the directory, then takes a lock whose
 * lifetime is that of one open file descriptor, passed along by moves and closed by the last
 * owner.
 */
#include "engine/prefs/DataDirectory.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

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
    // Unlike XDG_DATA_HOME, a relative value is accepted here and is resolved against the working
    // directory.
    if (auto dir = environment("FURROW_DATA_DIR")) return *dir;
    // The XDG base directory rules say a relative value is invalid and must be ignored.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "furrow";
    }
    if (auto home = homeDirectory()) return std::filesystem::path(*home) / ".local" / "share" / "furrow";
    std::error_code ec;
    // If the working directory cannot be read, current_path gives an empty path and the result is
    // the relative "furrow-data".
    std::filesystem::path fallback = std::filesystem::current_path(ec) / "furrow-data";
    log::warn("no home directory is known; using {} as the data directory (set FURROW_DATA_DIR or "
              "pass --data-dir to choose one)",
              fallback.string());
    return fallback;
}

std::filesystem::path preferencesFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory / "preferences.sqlite";
}

std::optional<DataDirectoryLock> DataDirectoryLock::acquire(const std::filesystem::path& dataDirectory,
                                                            std::string& error) {
    std::error_code ec;
    // A directory that already exists is not an error here.
    std::filesystem::create_directories(dataDirectory, ec);
    if (ec) {
        error = "cannot create the data directory " + dataDirectory.string() + ": " + ec.message();
        return std::nullopt;
    }
    const std::filesystem::path file = dataDirectory / "furrow.lock";
    // Close-on-exec matters: a program started by the game would otherwise inherit the descriptor
    // and hold the lock after the game ends.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // game to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close() may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK)
            error = "another game is already running on the data directory " + dataDirectory.string() +
                    "; close it first, or pass --data-dir to play on another one";
        else
            error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return std::nullopt;
    }
    // The temporary is moved into the optional and left with -1, so its destructor does not drop
    // the lock.
    return DataDirectoryLock(fd);
}

DataDirectoryLock::DataDirectoryLock(DataDirectoryLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirectoryLock& DataDirectoryLock::operator=(DataDirectoryLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is released before the other one is taken over; the self-move check
        // keeps an object from closing its own descriptor.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace furrow
