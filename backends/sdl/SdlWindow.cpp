/*
 * Starts SDL's video, opens a window and gives it a current OpenGL context, handing the window
 * back only when the steps it depends on worked. open() fills a bare SdlWindow field by field, so
 * an early return destroys it and the destructor undoes just what had been done. Afterwards the
 * object answers questions about size, scale and refresh by asking SDL afresh, keeping no copy
 * that a resize could make stale. rendererName() and readBackBuffer() make GL calls, so they need
 * the context current, as open() leaves it.
 */
#include "backends/sdl/SdlWindow.h"

#include "engine/log/Log.h"

#include "backends/sdl/GlHeader.h"

#include <cstdlib>

namespace furrow::sdl {

bool SdlWindow::displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // A variable that is set but empty counts as not set.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
#endif
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError() +
                " (no display? run with --headless, or under xvfb-run)";
        return nullptr;
    }
    // Set only after the start succeeded, so that the destructor's SDL_QuitSubSystem pairs with
    // exactly one SDL_InitSubSystem.
    w->videoInitialised_ = true;
    // SDL reads these attributes while it creates the window and the context, so they must all be
    // set before SDL_CreateWindow. The version asked for is ES 3.0 when glesContext holds, core
    // 3.3 otherwise.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, glesContext ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, glesContext ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError() +
                " (the graphics driver is too old; Mesa's software renderer works)";
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef FURROW_GLES
    // epoxy packs the version as major * 10 + minor: 3.3 is 33, and a context of 21 is reported as
    // "2.1". It asks the current context, hence after SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + "; 3.3 is needed";
        return nullptr;
    }
#endif
    // The swap interval belongs to the current context. A driver without adaptive sync refuses -1
    // and the 1 is tried next; vsync_ stays false only when both are refused.
    if (settings.vsync) {
        // Adaptive sync where the driver has it, plain sync otherwise.
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!w->vsync_) log::info("window: the driver cannot wait for the display (no vsync); frames are paced by time");
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    const glm::ivec2 px = w->drawableSize();
    log::info("window: {}x{} pixels ({}x{} points), {}", px.x, px.y, w->windowSize().x, w->windowSize().y, w->rendererName());
    return w;
}

SdlWindow::~SdlWindow() {
    // The reverse of the order in open(): the context goes before its window, and both before the
    // video system.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // At least 1 a side, so that pixelsPerPoint() never divides by zero.
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

// A drawable of 2560x1440 for a window of 1280x720 gives (2, 2).
glm::vec2 SdlWindow::pixelsPerPoint() const { return glm::vec2(drawableSize()) / glm::vec2(windowSize()); }

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this one test also
// recognises the mode setFullscreen() uses.
bool SdlWindow::isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warn("window: cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

std::string SdlWindow::rendererName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
}

Pixels SdlWindow::readBackBuffer() const {
    const glm::ivec2 size = drawableSize();
    Pixels p;
    p.width = size.x;
    p.height = size.y;
    // The cast comes first so that the whole product is worked out in std::size_t, not int.
    p.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
    glFinish();
    // Reads the window's own buffer even if an off-screen framebuffer was bound. The read binding
    // and the pack alignment are left changed for the caller.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    // GL hands over the bottom row first.
    p.flipRows();
    // Every fourth byte from index 3 is alpha; what blending left there must not make the picture
    // see-through.
    for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
    return p;
}

}  // namespace furrow::sdl
