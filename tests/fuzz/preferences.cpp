// Fuzzes the preferences store's file: the input is the file found at open. Whatever it holds,
// opening never crashes; a store that opens is usable, and a value saved to it reads back after a
// reopen. A store judged damaged is moved aside byte for byte.
#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// A memory-backed folder where there is one: each run writes and syncs a few files.
fs::path workFolder() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("furrow-fuzz-prefs-" + std::to_string(getpid()));
        fs::create_directories(d, ec);
        return d;
    }();
    return dir;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "preferences fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    furrow::log::setConsoleLevel(furrow::log::Level::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = workFolder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    const fs::path file = dir / "preferences.sqlite";
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));

    {
        furrow::Preferences prefs(file);
        if (!prefs.movedAsideFile().empty()) check(readFile(prefs.movedAsideFile()) == input, "moved aside changed");
        // Whatever was there reads as some value or the fallback, never as a crash.
        for (const char* key : {"Coins", "levelsUnlocked", "PlayerName", ""}) {
            (void)prefs.getInt(key, -1);
            (void)prefs.getFloat(key, -1.f);
            (void)prefs.getString(key, "none");
        }
        prefs.setInt("fuzzSaved", 1234);
        prefs.setString("Coins", "spent");
        const bool saved = prefs.save();
        check(!saved || prefs.isPersistent(), "a store kept in memory reported a save");
        if (!saved) return 0;
    }
    furrow::Preferences reopened(file);
    check(reopened.movedAsideFile().empty(), "a store that saved was moved aside on reopen");
    check(reopened.getInt("fuzzSaved") == 1234 && reopened.getString("Coins") == "spent", "a saved value was lost");
    furrow::log::clear();
    return 0;
}
