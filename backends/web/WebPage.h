#pragma once
// What the page gives the game besides the canvas and SDL's events: the preferences kept in the
// browser's IndexedDB, and the device's tilt.
#include <cstdint>
#include <filesystem>

namespace furrow {
class World;
}

namespace furrow::web {

// The data directory lives in memory and is copied to IndexedDB by FS.syncfs. A save is durable
// only once a sync that started after it has completed: DataSync starts a sync when the saved
// files have changed (looked at every few frames, or when asked), one at a time, and says whether
// everything saved has reached IndexedDB.
class DataSync {
public:
    explicit DataSync(std::filesystem::path directory) : directory_(std::move(directory)) {}
    void frameEnded();
    void requestSync() { wanted_ = true; startIfNeeded(); }
    void syncEnded(bool ok);
    // True when no sync is running and the files are as the last completed sync copied them.
    bool durable() const;
    std::uint64_t completedSyncs() const { return completed_; }

private:
    std::uint64_t fingerprint() const;
    void startIfNeeded();

    std::filesystem::path directory_;
    std::uint64_t synced_ = 0;     // fingerprint of the files the last completed sync copied
    std::uint64_t inFlight_ = 0;   // fingerprint when the running sync started
    bool running_ = false;
    bool wanted_ = false;
    std::uint64_t completed_ = 0;
    int frames_ = 0;
};

// Feeds the device's acceleration (gravity included, in g) into the world's Input as its tilt,
// where the browser reports device motion.
void followDeviceTilt(World& world);

// The page's size in CSS pixels (the window's inner size).
int pageWidth();
int pageHeight();

}  // namespace furrow::web
