#pragma once
// A particle emitter (dust behind the plough, water from the sprayer, a burst on a pick-up). The
// simulation runs here, in game time, so headless runs and tests see the same counts the window
// draws; the front end only draws particles(). Particles live in world space: moving the emitter
// leaves the ones already out where they are.
//
// Pooled: the particle store is sized to `maxParticles` when the effect becomes live, so emitting
// never allocates afterwards; poolGrowths() counts the times the store had to grow (a raised
// `maxParticles` while live), which tests and benchmarks read. Each particle keeps the size and
// colour the effect had when it was emitted, so an effect driven by its cause (exhaust darkening
// with the throttle) changes new particles only.
#include "engine/core/Component.h"
#include "engine/base/Color.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace furrow {

class ParticleEffect : public Component {
public:
    bool playOnCreate = true;  // plays each time it becomes live (becoming not live clears it)
    bool loop = true;          // keep emitting; without it emission ends after `duration`
    float duration = 1;        // seconds of one emission cycle
    float emissionRate = 20;   // particles per second while playing
    int burst = 0;             // particles emitted at once at the start of each cycle
    float lifetime = 1;        // seconds a particle lives
    float startSpeed = 2;      // metres per second along the emitter's up, within `spread`
    float spread = 25;         // half angle of the emission cone, degrees
    float startSize = 0.2f;
    float gravity = 0;         // metres per second squared, downwards
    float growth = 0;          // metres per second a particle's size grows (smoke and mist spread)
    Color color;
    int maxParticles = 500;

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float size;
        Color color;
    };

    void play();
    // Stops emitting; the particles already out live their lifetime.
    void stop();
    // Stops and removes every particle at once.
    void clear();
    bool isPlaying() const { return playing_; }
    // Playing or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Times the particle store grew since the effect was made (0 after the first sizing means
    // every emission reused the pool).
    int poolGrowths() const { return poolGrowths_; }

    // Advances the effect by `seconds` of game time (the frame does this).
    void simulate(float seconds);

    static void reflect(TypeRegistry& registry);

protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

private:
    void emit(int count);
    void reservePool();
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    // In double, so n frames of 1/60 s emit what n/60 s at the rate comes to.
    double emitClock_ = 0;  // seconds since play
    double emitCarry_ = 0;  // the fraction of a particle owed from the last step
    std::int64_t cycles_ = 0;
    std::uint32_t seed_ = 0x2545f491u;
    int poolGrowths_ = 0;
};

}  // namespace furrow
