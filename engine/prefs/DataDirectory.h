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

}  // namespace furrow
