#pragma once
// A resizable SDL window with an OpenGL 3.3 core context (functions through libepoxy), high-DPI
// aware: the drawable may have more pixels than the window has points. Fullscreen uses the
// desktop's mode, so toggling it never changes the display's resolution.
#include "backends/sdl/PngFile.h"

#include <SDL.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace furrow::sdl {

struct WindowSettings {
    std::string title = "Furrow";
    int width = 1280;  // window points
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class SdlWindow {
public:
    // Whether a window can be opened at all: a display to open it on ($DISPLAY, $WAYLAND_DISPLAY)
    // or a video driver asked for by name ($SDL_VIDEODRIVER).
    static bool displayAvailable();

    // Opens the window and makes its context current; nullptr with the reason on failure.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    Uint32 id() const { return SDL_GetWindowID(window_); }
    glm::ivec2 windowSize() const;    // points
    glm::ivec2 drawableSize() const;  // pixels
    glm::vec2 pixelsPerPoint() const;

    bool isFullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool hasVsync() const { return vsync_; }
    // The display's refresh rate in Hz (60 when it does not say).
    int refreshRate() const;
    // "llvmpipe (LLVM 15.0.6, 256 bits), OpenGL 4.5 (Core Profile) Mesa 22.3.6"
    std::string rendererName() const;

    void swap() { SDL_GL_SwapWindow(window_); }
    // The back buffer as it is now (before swap), rows top to bottom, opaque.
    Pixels readBackBuffer() const;

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
    bool videoInitialised_ = false;
};

}  // namespace furrow::sdl
