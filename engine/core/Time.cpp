#include "engine/core/Time.h"

#include <algorithm>

namespace furrow {

int Time::advance(float realSeconds) {
    realSeconds = std::max(0.f, realSeconds);
    realDelta_ = realSeconds;
    delta_ = suspended_ ? 0.f : realSeconds * scale_;
    realTime_ += realSeconds;
    gameTime_ += delta_;
    ++frameCount_;
    if (delta_ > 0) smoothDelta_ += (delta_ - smoothDelta_) * 0.2f;

    physicsBacklog_ += delta_;
    // A tiny tolerance so that exactly 0.02 s of game time makes one step despite rounding.
    int steps = static_cast<int>((physicsBacklog_ + 1e-7) / physicsStep);
    if (steps > maxPhysicsStepsPerFrame) {
        steps = maxPhysicsStepsPerFrame;
        physicsBacklog_ = 0;  // drop the backlog instead of catching up over the next frames
        physicsTime_ = gameTime_ - steps * static_cast<double>(physicsStep);
    } else {
        physicsBacklog_ = std::max(0.0, physicsBacklog_ - steps * static_cast<double>(physicsStep));
    }
    return steps;
}

}  // namespace furrow
