/*
 * Suspends or resumes game time and, where the world has one, the audio system. Focus is not
 * stored separately: the time's suspended state is read back, so a repeated call does nothing.
 */
#include "engine/app/ApplicationFocus.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace furrow {

void setApplicationFocus(World& world, bool focused) {
    if (hasApplicationFocus(world) == focused) return;
    log::info("application focus {}", focused ? "regained" : "lost");
    world.time().setSuspended(!focused);
    if (AudioSystem* audio = world.service<AudioSystem>()) audio->setSuspended(!focused);
}

bool hasApplicationFocus(const World& world) { return !world.time().suspended(); }

}  // namespace furrow
