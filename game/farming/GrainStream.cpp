/*
 * Compares the sequencer's progress counter with the previous frame's and turns a rise into a
 * particle rate that outlasts it by a short hold time.
 */
#include "game/farming/GrainStream.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleEffect.h"
#include "game/farming/ToolsController.h"

#include <algorithm>

namespace furrow {

void GrainStream::onEnabled() {
    lastCounter_ = -1;
    lastTask_ = -1;
    // So far in the past that the hold test fails until a first step is seen.
    lastStep_ = -1e9;
    flowing_ = false;
}

void GrainStream::onFrame() {
    ParticleEffect* fx = get<ParticleEffect>();
    if (!fx) return;
    const double now = time().gameTime();
    const ToolsController* tc = ToolsController::instance.get();
    const bool pouring = tc && std::find(tasks.begin(), tasks.end(), tc->currentTask.taskType) != tasks.end();
    if (pouring) {
        // A step of the same task since the last frame; a task that just began does not count.
        if (tc->taskCounter == lastTask_ && tc->Counter > lastCounter_) lastStep_ = now;
        lastCounter_ = tc->Counter;
        lastTask_ = tc->taskCounter;
    } else {
        // Forgetting the task makes the next pouring frame only record a baseline, even if the
        // task number is the same.
        lastTask_ = -1;
    }
    // With a hold of 0.25, a step seen at 10.0 keeps grain flowing up to 10.25, but leaving the
    // listed tasks stops it at once.
    flowing_ = pouring && now - lastStep_ <= holdSeconds;
    fx->emissionRate = flowing_ ? rate : 0;
    if (!fx->isPlaying()) fx->play();
}

void GrainStream::reflect(TypeRegistry& r) {
    r.component<GrainStream>("GrainStream")
        .field("tasks", &GrainStream::tasks)
        .field("rate", &GrainStream::rate)
        .field("holdSeconds", &GrainStream::holdSeconds)
        .property("flowing", &GrainStream::flowing);
}

}  // namespace furrow
