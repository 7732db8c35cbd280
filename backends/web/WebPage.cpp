/*
 * Notices changed preference files by comparing fingerprints and copies them to IndexedDB, and
 * passes device motion to the world's Input. Frame ends and explicit requests both lead to
 * startIfNeeded, which hands the copy to the page. The page answers later through an exported
 * function, and syncEnded then settles the state and may start the next copy.
 */
#include "backends/web/WebPage.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <system_error>

namespace furrow::web {

namespace {
constexpr int framesBetweenLooks = 20;
constexpr double gravity = 9.80665;
}  // namespace

std::uint64_t DataSync::fingerprint() const {
    // The preferences store and its journal: size and change time of each.
    std::uint64_t h = 1469598103934665603ull;
    // With the error code, a directory that cannot be opened gives no entries instead of throwing.
    // The hash then keeps its non-zero start value, which differs from the initial synced_ of 0,
    // so a first sync still runs.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("preferences", 0) != 0) continue;
        const auto size = entry.file_size(ec);
        const auto time = entry.last_write_time(ec).time_since_epoch().count();
        for (const std::uint64_t v : {static_cast<std::uint64_t>(std::hash<std::string>{}(name)),
                                      static_cast<std::uint64_t>(size), static_cast<std::uint64_t>(time)})
            h = (h ^ v) * 1099511628211ull;
    }
    return h;
}

void DataSync::frameEnded() {
    if (++frames_ < framesBetweenLooks) return;
    frames_ = 0;
    if (fingerprint() != synced_) wanted_ = true;
    startIfNeeded();
}

void DataSync::startIfNeeded() {
    if (running_ || !wanted_) return;
    wanted_ = false;
    running_ = true;
    // Taken before the copy begins, so a file changed while it runs no longer matches in syncEnded
    // and is synced again.
    inFlight_ = fingerprint();
    EM_ASM({
        FS.syncfs(false, function(error) {
            if (error) console.warn("furrow: saving to IndexedDB failed", error);
            Module._furrow_web_sync_done(error ? 0 : 1);
        });
    });
}

void DataSync::syncEnded(bool ok) {
    running_ = false;
    if (ok) {
        synced_ = inFlight_;
        ++completed_;
    } else {
        log::warn("the saved game could not be written to the browser's storage; trying again");
        // A failed sync leaves synced_ alone and is retried at once by the call below, without
        // waiting for frameEnded.
        wanted_ = true;
    }
    if (fingerprint() != synced_) wanted_ = true;
    startIfNeeded();
}

bool DataSync::durable() const { return !running_ && !wanted_ && fingerprint() == synced_; }

namespace {

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* data) {
    auto* world = static_cast<World*>(data);
    if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return 0;
    // For example, z = 9.80665 from the browser becomes -1 here.
    if (Input* input = world->service<Input>()) {
        // The browser's axes point right, up the screen and out of it, and a phone lying screen up
        // reads +g on z; the engine's reads (0, 0, -1) there.
        input->setTilt(glm::vec3(-e->accelerationIncludingGravityX, -e->accelerationIncludingGravityY,
                                 -e->accelerationIncludingGravityZ) /
                       static_cast<float>(gravity));
    }
    return 0;
}

}  // namespace

void followDeviceTilt(World& world) {
    // The callback keeps this raw pointer, so the world must outlive the registration.
    if (emscripten_set_devicemotion_callback(&world, 0, onMotion) != EMSCRIPTEN_RESULT_SUCCESS)
        log::info("page: no device motion here; the tilt stays level");
}

int pageWidth() { return EM_ASM_INT({ return window.innerWidth || 1280; }); }
int pageHeight() { return EM_ASM_INT({ return window.innerHeight || 720; }); }

}  // namespace furrow::web
