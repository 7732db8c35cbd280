/*
 * Opens the desktop front end on a runtime's world and passes it a callback that advances that
 * world one frame at a time. The front end owns the loop; a quit raised through the runtime
 * reaches it by the stop callback.
 */
#include "app/WindowRun.h"

#include "app/Runtime.h"
#include "backends/sdl/DesktopFrontEnd.h"
#include "backends/sdl/SdlWindow.h"
#include "engine/audio/AudioBackend.h"
#include "engine/log/Log.h"
#include "sdk/vehicle/DrivingInput.h"

#include <cstdio>

namespace furrow {

bool windowAvailable() { return sdl::SdlWindow::displayAvailable(); }

void prepareWindowedRuntime(RuntimeSettings& settings) {
    settings.audioBackend = [] { return sdl::DesktopFrontEnd::makeAudioBackend(); };
    settings.openLinks = true;
}

std::optional<int> runInWindow(Runtime& runtime, const WindowRunOptions& options) {
    sdl::FrontEndSettings settings;
    settings.pictureFolders = {runtime.settings().assetsDirectory / "pictures"};
    settings.screenshotFolder = runtime.settings().dataDirectory;
    if (!options.pace) {
        settings.window.vsync = false;
        settings.paceWithoutVsync = false;
    }
    settings.measureBareSwap = options.frameReport;
    settings.renderScale = options.renderScale;
    std::string error;
    auto front = sdl::DesktopFrontEnd::create(runtime.world(), settings, error);
    // This function has added no system to the world yet, so the caller can still run it headless.
    if (!front) {
        log::warn("cannot open a window ({}); running headless", error);
        return std::nullopt;
    }
    // The keyboard and gamepad drive the player's vehicle; after Input, so it reads this frame's axes.
    sdk::DrivingInput driving;
    runtime.world().addSystem(driving);
    sdl::RunOptions run;
    run.frames = options.frames;
    run.screenshot = options.screenshot;
    run.stop = [&runtime] { return runtime.quitRequested(); };
    const int code = front->run(
        [&](float seconds) {
            // Ends the run through the runtime's quit request, and the world does not run for this
            // frame.
            if (options.beforeFrame && !options.beforeFrame()) {
                runtime.requestQuit();
                return;
            }
            // With a step of 0.02 the world advances 0.02 s however long the real frame took.
            runtime.world().runFrame(options.step ? static_cast<float>(*options.step) : seconds);
        },
        run);
    // The driving system is a local object, so the world must let go of it before this function
    // returns.
    runtime.world().removeSystem(driving);
    if (options.frameReport) std::printf("%s\n%s\n", front->frameReport().c_str(), front->budgetReport().c_str());
    return code;
}

}  // namespace furrow
