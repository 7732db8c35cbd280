#pragma once
// Playing in a desktop window: the SDL front end draws the world and feeds it real frame times.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace furrow {

class Runtime;
struct RuntimeSettings;

struct WindowRunOptions {
    std::optional<std::int64_t> frames;                // stop after this many frames
    std::optional<std::filesystem::path> screenshot;   // written from the last frame
    bool frameReport = false;                          // print the frame-time figures at the end
    bool pace = true;  // false: neither vsync nor sleeping between frames (for measuring frame cost)
    std::optional<double> step;  // game seconds per frame instead of the real time between frames
    float renderScale = 1;       // the 3D view's resolution as a share of the window's (0.25 to 1)
    // Called before every frame (the autopilot sets its controls here); false ends the run.
    std::function<bool()> beforeFrame;
};

// Whether a window can be opened here at all (a display to open it on).
bool windowAvailable();
// Settings a windowed runtime needs (sound through the audio device, links opened for real).
void prepareWindowedRuntime(RuntimeSettings& settings);
// Runs the game in a window until it is closed or the options end it. Returns the exit code, or
// nothing when the window could not be opened (the reason is logged; the caller may run headless).
std::optional<int> runInWindow(Runtime& runtime, const WindowRunOptions& options);

}  // namespace furrow
