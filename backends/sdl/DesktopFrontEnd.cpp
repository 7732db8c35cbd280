/*
 * Runs the game in one window: events go in, the caller's frame advances the world, and the 3D
 * view, debug lines and UI are drawn into the back buffer. create builds the parts in dependency
 * order and registers services in the world, which the destructor withdraws. step performs one
 * turn without swapping; run wraps it with screenshots, the swap, pacing and the stop conditions.
 * The two share timing state: step stamps lastTick_, and run measures its sleep from it.
 */
#include "backends/sdl/DesktopFrontEnd.h"

#include "backends/sdl/SdlAudioBackend.h"
#include "backends/sdl/SdlInput.h"
#include "engine/app/Application.h"
#include "engine/app/DesktopPlatformBridge.h"
#include "engine/app/ScreenOverlay.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <vector>

namespace furrow::sdl {

namespace {
// The processor time this thread has used, in seconds (0 where the clock is missing).
double mainThreadSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
    return 0;
}
}  // namespace

// showStats_ reads the member settings_, because the parameter has been moved from by then;
// settings_ is declared earlier and so is initialised first.
DesktopFrontEnd::DesktopFrontEnd(World& world, FrontEndSettings settings)
    : world_(world), settings_(std::move(settings)), showStats_(settings_.showFrameStats) {}

std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::create(World& world, FrontEndSettings settings, std::string& error) {
    if (!SdlWindow::displayAvailable()) {
        error = "there is no display to open a window on ($DISPLAY is not set): run with --headless, or under xvfb-run";
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on a failed return
    // destroys front, so the destructor has to cope with a half-built object. settings has been
    // moved, so later steps read front->settings_.
    std::unique_ptr<DesktopFrontEnd> front(new DesktopFrontEnd(world, std::move(settings)));
    front->window_ = SdlWindow::open(front->settings_.window, error);
    if (!front->window_) return nullptr;
    // The renderer and the debug lines make OpenGL objects, so they follow the window; the UI
    // comes after the renderer because it shares its textures.
    if (!front->renderer_.init(error)) {
        error = "the 3D renderer cannot start: " + error;
        return nullptr;
    }
    if (!front->debugLines_.init(error)) {
        error = "the debug view cannot start: " + error;
        return nullptr;
    }
    world.provide<DebugDraw>(&front->debugDraw_);
    front->renderer_.textures().setSearchFolders(front->settings_.pictureFolders);
    if (!front->ui_.init(front->settings_.fontFile, front->renderer_.textures(), error)) {
        error = "the UI cannot start: " + error;
        return nullptr;
    }

    // An Input already in the world is used and left there at the end; only one made here is kept
    // in ownInput_ and removed by the destructor.
    front->input_ = world.service<Input>();
    if (!front->input_) {
        front->ownInput_ = std::make_unique<Input>(world);
        world.addSystem(*front->ownInput_);
        world.provide<Input>(front->ownInput_.get());
        front->input_ = front->ownInput_.get();
    }
    front->sdlInput_ = std::make_unique<SdlInput>(*front->input_);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) front->sdlInput_->openControllers();
    else log::info("input: game controllers are not available: {}", SDL_GetError());
    SDL_StartTextInput();
    front->syncScreenSize();
    if (front->settings_.measureBareSwap) front->measureBareSwap();
    GlProgram::releaseCompiler();  // the programs of a usual frame are built by now
    return front;
}

DesktopFrontEnd::~DesktopFrontEnd() {
    // A service is withdrawn only if it is still ours, so one that replaced it in the meantime
    // stays registered. Members then go in reverse order of declaration, which keeps window_ until
    // the parts that delete OpenGL objects are gone.
    if (world_.service<DebugDraw>() == &debugDraw_) world_.provide<DebugDraw>(nullptr);
    if (ownInput_) {
        world_.removeSystem(*ownInput_);
        if (world_.service<Input>() == ownInput_.get()) world_.provide<Input>(nullptr);
    }
    // sdlInput_ is set only when create reached the controller start-up, so an earlier failure
    // skips this. It goes before the subsystem shuts down, since it opened its controllers through
    // it.
    if (sdlInput_) {
        sdlInput_.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

std::unique_ptr<AudioBackend> DesktopFrontEnd::makeAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

// An Application request leaves quit_ unset, so pumpEvents still returns true and run ends only
// after finishing that turn's picture.
bool DesktopFrontEnd::quitRequested() const {
    if (quit_) return true;
    const auto* app = world_.service<Application>();
    return app && app->quitRequested();
}

const ToastOverlay* DesktopFrontEnd::toastOverlay() const {
    // An overlay set by the caller wins. Otherwise the bridge is looked up under its own type,
    // then under PlatformBridge, where the cast yields null for another kind of bridge.
    if (toasts_) return toasts_;
    if (const auto* bridge = world_.service<DesktopPlatformBridge>()) return &bridge->overlay();
    if (const auto* bridge = dynamic_cast<const DesktopPlatformBridge*>(world_.service<PlatformBridge>()))
        return &bridge->overlay();
    return nullptr;
}

// ---------------------------------------------------------------- the loop

void DesktopFrontEnd::syncScreenSize() {
    // step calls this before the frame runs, so a resized window reaches input and UI in the same
    // turn. The event system is told only when the size differs.
    const glm::ivec2 px = window_->drawableSize();
    sdlInput_->setPixelScale(window_->pixelsPerPoint(), glm::vec2(px));
    if (auto* events = world_.service<EventSystem>(); events && events->screenSize() != glm::vec2(px))
        events->setScreenSize(glm::vec2(px));
}

bool DesktopFrontEnd::handleOwnKeys(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    switch (e.key.keysym.sym) {
        case SDLK_F11: window_->toggleFullscreen(); return true;
        // Only noted here: run takes the picture once the turn is drawn and before the swap.
        case SDLK_F12: screenshotRequested_ = true; return true;
        case SDLK_F3: showStats_ = !showStats_; return true;
        case SDLK_F2:
            debugDraw_.enabled = !debugDraw_.enabled;
            debugDraw_.clear();
            return true;
        default: return false;
    }
}

// The platform's overlay sits above the game: a full-screen ad takes every press, a banner the
// presses on it, and the game hears none of them.
bool DesktopFrontEnd::overlayTakes(const SDL_Event& e) {
    const ScreenOverlay* overlay = world_.service<ScreenOverlay>();
    if (!overlay || overlay->empty()) return false;
    const glm::vec2 screen(window_->drawableSize());
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports a touch as a mouse press. SDL_FINGERDOWN presses the overlay
            // itself, so this copy must not press it a second time; it is only withheld from the
            // game while a full panel is up.
            if (e.button.which == SDL_TOUCH_MOUSEID) return overlay->panel.has_value();
            // Mouse positions are in window points: 400 at 2 pixels per point is pixel 800. Finger
            // positions below run from 0 to 1, so 0.5 of a 1920-pixel width is 960.
            return overlay->press(glm::vec2(e.button.x, e.button.y) * window_->pixelsPerPoint(), screen);
        case SDL_FINGERDOWN: return overlay->press(glm::vec2(e.tfinger.x, e.tfinger.y) * screen, screen);
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_MOUSEWHEEL: return overlay->panel.has_value();
        case SDL_KEYDOWN:
        case SDL_KEYUP: return overlay->panel.has_value() && e.key.keysym.sym != SDLK_F12 && e.key.keysym.sym != SDLK_F11;
        default: return false;
    }
}

bool DesktopFrontEnd::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE && e.window.windowID == window_->id())
            quit_ = true;
        // The return value is not used, so keys answered here still go on to Input unless the
        // overlay takes them.
        handleOwnKeys(e);
        if (overlayTakes(e)) continue;
        sdlInput_->handle(e);
    }
    return !quit_;
}

void DesktopFrontEnd::render() {
    const glm::ivec2 fb = window_->drawableSize();
    const glm::ivec2 view = sceneTarget_.begin(fb, settings_.renderScale);
    renderer_.render(world_, view, sceneTarget_.framebuffer());
    if (debugDraw_.enabled) {  // with the 3D view's depth
        debugDraw_.addTriggerVolumes(world_, Color{0.2f, 0.9f, 1, 0.8f});
        // Takes the 3D view's size, not the window's: the lines go into the scene target before
        // finish brings it to the window.
        debugLines_.draw(world_, debugDraw_, view);
    }
    sceneTarget_.finish(fb);
    debugDraw_.clear();  // the gizmos add theirs again next frame
    UiDrawer::Extras extras;
    extras.toasts = toastOverlay();
    extras.overlay = world_.service<ScreenOverlay>();
    if (renderer_.hasMiniMap()) {
        extras.miniMap = &renderer_.miniMapTexture();
        extras.miniMapCorners = renderer_.miniMapCorners();
        glm::vec4 vp;
        if (renderer_.miniMapViewport(vp)) extras.miniMapViewport = vp;
    }
    if (showStats_) {
        const RenderStats& s = renderer_.stats();
        extras.debugLines = {frameReport(),
                             fmt::format("3D: {} draw calls, {} instances ({} culled), {} triangles, {} particles",
                                         s.drawCalls, s.instances, s.culled, s.triangles, s.particles),
                             fmt::format("UI: {} draw calls; {}x{} pixels{}{}", ui_.drawCalls(), fb.x, fb.y,
                                         sceneTarget_.scaled() ? fmt::format(", 3D at {}x{}", view.x, view.y) : "",
                                         window_->hasVsync() ? ", vsync" : "")};
    }
    ui_.draw(world_, fb, world_.time().realTime(), extras);
}

// Leaves the picture in the back buffer for the caller to present, which lets run read the pixels
// first. False comes only from pumpEvents, before the turn's frame has run.
bool DesktopFrontEnd::step(const FrameCallback& runFrame) {
    if (!pumpEvents()) return false;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double real = lastTick_ ? static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency())
                                  : 1.0 / 60.0;
    lastTick_ = now;
    const double cpu = mainThreadSeconds();
    // The first turn has no frame before it; the renderer's figures are still the last frame's.
    if (frames_ > 0)
        frameStats_.record(real, renderer_.stats().drawCalls, renderer_.stats().triangles, cpu - lastMainThread_);
    lastMainThread_ = cpu;
    syncScreenSize();
    // With the default limit a two-second stall reaches the game as 0.1 s, while the statistics
    // above record the full two seconds. The lower bound keeps the step above zero.
    runFrame(static_cast<float>(std::clamp(real, 1e-4, static_cast<double>(settings_.maxFrameSeconds))));
    render();
    GlProgram::releaseCompiler();  // the programs this frame needed are built
    ++frames_;
    return true;
}

int DesktopFrontEnd::run(const FrameCallback& runFrame, const RunOptions& options) {
    int code = 0;
    std::int64_t shown = 0;
    bool wroteScreenshot = false;
    while (step(runFrame)) {
        ++shown;
        const bool last = options.frames && shown >= *options.frames;
        // A run that ends before its frames (the autopilot done, a quit) keeps its last frame too.
        const bool stopping = quitRequested() || (options.stop && options.stop());
        // The pixels are read before present(), since a swap leaves the back buffer's contents
        // undefined.
        if ((last || stopping) && options.screenshot) {
            const std::string error = savePng(*options.screenshot, window_->readBackBuffer());
            if (error.empty()) log::info("screenshot: {} after {} frames", options.screenshot->string(), shown);
            else log::error("screenshot: {}", error);
            code = error.empty() ? 0 : 1;
            wroteScreenshot = true;
        }
        if (screenshotRequested_) {
            screenshotRequested_ = false;
            const auto file = nextScreenshotPath();
            const std::string error = savePng(file, window_->readBackBuffer());
            if (error.empty()) log::info("screenshot: {}", file.string());
            else log::warn("screenshot: {}", error);
        }
        present();
        if (last || stopping) break;
        if (!window_->hasVsync() && settings_.paceWithoutVsync) {
            // Sleeps out what is left of one display refresh.
            const double period = 1.0 / window_->refreshRate();
            // At 60 Hz the period is 16.67 ms; with 5 ms spent since step's tick, 11.67 ms remain
            // and SDL_Delay gets 11, as the cast drops the fraction. A turn longer than the period
            // skips the sleep.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - lastTick_) /
                                 static_cast<double>(SDL_GetPerformanceFrequency());
            if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
        }
    }
    // Reached without a picture when step returned false, as when the window is closed in the
    // fourth turn of ten; the missing file makes the result 1.
    if (options.screenshot && !wroteScreenshot) {
        log::error("screenshot: {} was not written: the window closed after {} of {} frames",
                   options.screenshot->string(), shown, options.frames.value_or(shown));
        code = 1;
    }
    return code;
}

std::string DesktopFrontEnd::budgetReport() const {
    std::string report = frameStats_.budgetReport();
    // Figures of a smaller 3D view are not those of the whole window: the report says so.
    if (sceneTarget_.scaled()) {
        const glm::ivec2 view = SceneTarget::sizeFor(window_->drawableSize(), settings_.renderScale);
        report += fmt::format("; 3D view at render scale {:.2f} ({}x{})", settings_.renderScale, view.x, view.y);
    }
    return report;
}

double DesktopFrontEnd::measureBareSwap(int frames) {
    const glm::ivec2 fb = window_->drawableSize();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    std::uint64_t last = 0;
    constexpr int warmUp = 10;
    // With 60 frames the loop turns 70 times. The first 10 are not recorded but still set last, so
    // the first recorded interval has a real start.
    for (int i = 0; i < warmUp + frames; ++i) {
        SDL_PumpEvents();
        // glClear obeys the scissor box, so scissoring goes off to let the clear cover the whole
        // window.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, fb.x, fb.y);
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window_->swap();
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (i >= warmUp) times.push_back(static_cast<double>(now - last) / frequency);
        last = now;
    }
    const double median = medianOf(std::move(times));
    frameStats_.setBaseline(median);
    log::info("frame report: the bare clear-and-swap takes {:.2f} ms ({} frames, median)", median * 1e3, frames);
    return median;
}

// ---------------------------------------------------------------- screenshots

std::string DesktopFrontEnd::saveScreenshot(const std::filesystem::path& file) {
    // Drawn anew because the back buffer cannot be relied on after a swap.
    render();
    return savePng(file, window_->readBackBuffer());
}

std::filesystem::path DesktopFrontEnd::nextScreenshotPath() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = settings_.screenshotFolder / fmt::format("furrow-{}.png", stamp);
    std::error_code ec;
    // Stamps are one second apart, so a second picture within the same second gets "-2" and the
    // next "-3". If exists fails it returns false, which ends the loop with the current name
    // instead of throwing.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = settings_.screenshotFolder / fmt::format("furrow-{}-{}.png", stamp, n);
    return file;
}

}  // namespace furrow::sdl
