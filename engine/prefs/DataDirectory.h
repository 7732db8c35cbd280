#pragma once
// Where the player's files (preferences, log) live.
#include <filesystem>
#include <optional>
#include <string>

namespace furrow {

// The `--data-dir` value when given, else $FURROW_DATA_DIR, else $XDG_DATA_HOME/furrow, else
// $HOME/.local/share/furrow. Empty values count as unset, as does a relative $XDG_DATA_HOME.
std::filesystem::path userDataDirectory(const std::optional<std::string>& commandLineOverride);

// The preferences store inside a data directory.
std::filesystem::path preferencesFile(const std::filesystem::path& dataDirectory);

// Holds a data directory for one running game, so that a second one does not play on the same
// progress: an advisory lock on its `furrow.lock`, released with the object (or when the
// process ends, however it ends).
class DataDirectoryLock {
public:
    // Creates the directory when needed. On failure `error` says why, in a sentence for the user.
    static std::optional<DataDirectoryLock> acquire(const std::filesystem::path& dataDirectory, std::string& error);

    DataDirectoryLock(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock& operator=(DataDirectoryLock&& other) noexcept;
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

private:
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace furrow
