#pragma once
// The game in a desktop window: SDL for the window, input and sound, OpenGL for the picture.
//
//   auto front = sdl::DesktopFrontEnd::create(world, settings, error);  // after Input is installed
//   return front->run([&](float dt) { world.runFrame(dt); }, {.frames = n, .screenshot = file});
//
// Each turn of the loop pumps SDL's events into Input (and so the UI), measures the real time
// since the last turn (clamped to maxFrameSeconds, so a stall or a breakpoint never floods the
// physics), runs the frame with it, draws the world and the UI, and shows the picture. The loop
// ends when the window is closed, the Application asks to quit, requestQuit() is called, the
// caller's stop condition holds, or the frame count is reached.
//
// Keys the front end itself answers (they still reach Input): F11 fullscreen, F12 a screenshot
// into the screenshot folder, F3 the frame-time figures over the picture.
//
// FrontEndSettings::renderScale below 1 draws the 3D view smaller and stretches it over the window
// (SceneTarget.h), the HUD at the window's own size; the frame report then says so.
#include "backends/sdl/DebugLines.h"
#include "backends/sdl/FrameStats.h"
#include "backends/sdl/SceneRenderer.h"
#include "backends/sdl/SceneTarget.h"
#include "backends/sdl/SdlWindow.h"
#include "backends/sdl/UiDrawer.h"
#include "engine/render/DebugDraw.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace furrow {
class AudioBackend;
class Input;
class ToastOverlay;
class World;
}  // namespace furrow

namespace furrow::sdl {

class SdlInput;

struct FrontEndSettings {
    WindowSettings window;
    std::filesystem::path fontFile = defaultFontFile();
    // Where pictures and textures are looked for by name (<name>.png), e.g. assets/pictures.
    std::vector<std::filesystem::path> pictureFolders;
    // Where F12 puts screenshots (the data directory); the working folder when empty.
    std::filesystem::path screenshotFolder;
    float maxFrameSeconds = 0.1f;
    // Without vsync, wait out the rest of a display refresh so the loop does not spin.
    bool paceWithoutVsync = true;
    bool showFrameStats = false;
    // At start-up, time bare clear-and-swap frames of the window (the frame report's baseline).
    bool measureBareSwap = false;
    // The 3D view's resolution as a share of the window's (each side; SceneTarget.h): below 1 it is
    // drawn smaller and stretched, the HUD staying sharp. 1 draws every pixel.
    float renderScale = 1;
};

struct RunOptions {
    std::optional<std::int64_t> frames;                // stop after this many frames
    std::optional<std::filesystem::path> screenshot;   // written from the last frame shown
    std::function<bool()> stop;                        // checked after every frame
};

class DesktopFrontEnd {
public:
    using FrameCallback = std::function<void(float seconds)>;

    // Opens the window and hooks into `world`: it feeds the world's Input service (making one
    // if the world has none) and drives its player vehicle from keyboard and gamepad. nullptr with
    // the reason when there is no display or no usable OpenGL.
    static std::unique_ptr<DesktopFrontEnd> create(World& world, FrontEndSettings settings, std::string& error);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // The audio backend to give the world's AudioSystem: the sound device, or silent mixing when
    // there is none (logged). Works without a window too.
    static std::unique_ptr<AudioBackend> makeAudioBackend();

    // Runs the loop; returns 0, or 1 when the screenshot asked for could not be written.
    int run(const FrameCallback& runFrame, const RunOptions& options = {});
    // One turn of the loop (events, frame, picture, swap); false once the loop should end.
    bool step(const FrameCallback& runFrame);
    // Takes the pending SDL events into Input; false when the window was closed.
    bool pumpEvents();
    // Draws the world and the UI into the back buffer (no swap).
    void render();
    void present() { window_->swap(); }

    // Draws the current state again and writes it as a PNG; returns an empty string or the error.
    std::string saveScreenshot(const std::filesystem::path& file);
    // A screenshot file name in the screenshot folder: furrow-YYYYMMDD-HHMMSS.png.
    std::filesystem::path nextScreenshotPath() const;

    const FrameStats& frameStats() const { return frameStats_; }
    // The frame-time figures over the last 600 frames (FrameStats::report), and against the bare
    // clear-and-swap when it was measured (FrameStats::budgetReport).
    std::string frameReport() const { return frameStats_.report(); }
    std::string budgetReport() const;
    // Times `frames` frames of only glClear and a swap (after a few unmeasured ones) and returns
    // their median in seconds; it also becomes the frame report's baseline.
    double measureBareSwap(int frames = 60);
    const RenderStats& renderStats() const { return renderer_.stats(); }

    // Toasts to draw; by default the world's DesktopPlatformBridge's overlay, if it has one.
    void setToastOverlay(const ToastOverlay* overlay) { toasts_ = overlay; }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const;

    SdlWindow& window() { return *window_; }
    SceneRenderer& renderer() { return renderer_; }
    SdlInput& input() { return *sdlInput_; }
    World& world() { return world_; }

private:
    DesktopFrontEnd(World& world, FrontEndSettings settings);
    bool handleOwnKeys(const SDL_Event& e);
    bool overlayTakes(const SDL_Event& e);
    void syncScreenSize();
    const ToastOverlay* toastOverlay() const;

    World& world_;
    FrontEndSettings settings_;
    std::unique_ptr<SdlWindow> window_;
    SceneRenderer renderer_;
    SceneTarget sceneTarget_;
    DebugLines debugLines_;
    DebugDraw debugDraw_;  // the debug view (F2): gizmos and trigger volumes
    UiDrawer ui_;
    std::unique_ptr<Input> ownInput_;
    Input* input_ = nullptr;
    std::unique_ptr<SdlInput> sdlInput_;
    const ToastOverlay* toasts_ = nullptr;
    FrameStats frameStats_;
    std::uint64_t lastTick_ = 0;
    double lastMainThread_ = 0;  // the main thread's processor seconds at the last step
    std::int64_t frames_ = 0;
    bool quit_ = false;
    bool showStats_ = false;
    bool screenshotRequested_ = false;
};

}  // namespace furrow::sdl
