// Cost of one preferences save after a typical burst of changes: 100 of 300 keys, on a real file.
#include "engine/prefs/Preferences.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void savePreferences(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("furrow-bench-prefs-" + std::to_string(getpid()));
    // A process id can be reused, so leftovers from an earlier run under the same name are cleared
    // first.
    std::filesystem::remove_all(dir);
    const int keys = 300;
    const int changed = static_cast<int>(state.range(0));
    {
        furrow::Preferences prefs(dir / "preferences.sqlite");
        for (int i = 0; i < keys; ++i) {
            const std::string key = "setting." + std::to_string(i);
            if (i % 3 == 0) prefs.setInt(key, i);
            if (i % 3 == 1) prefs.setFloat(key, static_cast<float>(i) * 0.5f);
            if (i % 3 == 2) prefs.setString(key, "value of " + key);
        }
        // Stores all 300 keys before timing starts; after an error here the loop below runs no
        // iterations.
        if (!prefs.save()) state.SkipWithError("the store could not be saved");

        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int i = 0; i < changed; ++i) {
                // Spread the changes over the store and keep each key's type.
                const int index = (i * 3 + round) % keys;
                // With 100 changes a round touches 100 distinct keys of one type: round 1 gives 1,
                // 4, ... 298, all floats, and three rounds cover all 300. Above 100, i = 100 would
                // repeat the key of i = 0.
                const std::string key = "setting." + std::to_string(index);
                if (index % 3 == 0) prefs.setInt(key, round);
                if (index % 3 == 1) prefs.setFloat(key, static_cast<float>(round));
                if (index % 3 == 2) prefs.setString(key, "round " + std::to_string(round));
            }
            if (!prefs.save()) {
                state.SkipWithError("save failed");
                // Leaves the loop but still reaches the directory removal below.
                break;
            }
        }
    }
    // Runs after the inner scope has destroyed prefs.
    std::filesystem::remove_all(dir);
}

// Wall time also counts waiting on the disk, which CPU time would miss.
BENCHMARK(savePreferences)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
