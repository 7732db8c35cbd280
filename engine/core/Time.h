#pragma once
// The clocks of a world. Game time is real time times the time scale (0 pauses it); physics runs
// in fixed steps of game time.
#include <cstdint>

namespace furrow {

class Time {
public:
    static constexpr float physicsStep = 0.02f;
    // At most this many physics steps per frame, so a stall never spirals into more stalls.
    static constexpr int maxPhysicsStepsPerFrame = 8;

    // Game seconds of this frame; inside a physics step, the physics step.
    float delta() const { return inPhysicsStep_ ? physicsStep : delta_; }
    float realDelta() const { return realDelta_; }
    // A running average of recent game frame times; 0 in a frame without game time (paused), so
    // nothing that reads it moves then. The average itself survives a pause.
    float smoothDelta() const { return delta_ > 0 ? smoothDelta_ : 0.f; }
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    // While the application is suspended (another app or a full-screen ad covers it) game time
    // stands still whatever the scale; the scale the game set is kept for when it comes back.
    bool suspended() const { return suspended_; }
    void setSuspended(bool suspended) { suspended_ = suspended; }
    // Game seconds since the world started; inside a physics step, the time of that step (so
    // steps run in one frame read times 0.02 s apart).
    double gameTime() const { return inPhysicsStep_ ? physicsTime_ : gameTime_; }
    // Real seconds since the world started, unaffected by the time scale.
    double realTime() const { return realTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Advances the clocks by one frame of `realSeconds`; returns the physics steps to run.
    int advance(float realSeconds);
    // Enters the next physics step (its clock moves on by one step) or leaves it.
    void setInPhysicsStep(bool inside) {
        if (inside) physicsTime_ += physicsStep;
        inPhysicsStep_ = inside;
    }

private:
    float delta_ = 0, realDelta_ = 0, smoothDelta_ = 1.f / 60.f, scale_ = 1;
    double gameTime_ = 0, realTime_ = 0, physicsBacklog_ = 0, physicsTime_ = 0;
    std::int64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    bool suspended_ = false;
};

}  // namespace furrow
