/*
 * Emits and moves particles in steps of game time. onEnabled() sizes the pool and may start
 * playing, onFrame() hands the frame's time to simulate(), and onDisabled() empties the store.
 * simulate() first ages and moves what is already out and emits afterwards, so a new particle
 * stays at its origin until the next step.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace furrow {

// Starts over even when already playing: clock, carry and cycle count are reset together, and the
// particles already out stay. The burst here belongs to cycle 0, so simulate() adds bursts from
// cycle 1 on.
void ParticleEffect::play() {
    playing_ = true;
    emitClock_ = 0;
    emitCarry_ = 0;
    cycles_ = 0;
    emit(burst);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::clear() {
    playing_ = false;
    particles_.clear();
}

void ParticleEffect::reservePool() {
    // Clamped before the cast, since a negative maxParticles would turn into an enormous size.
    const auto wanted = static_cast<std::size_t>(std::max(maxParticles, 0));
    // Clearing and erasing keep the vector's capacity, so a lowered maxParticles returns here and
    // the pool never shrinks.
    if (particles_.capacity() >= wanted) return;
    // The first sizing is the pool being made; any later one is a growth.
    if (particles_.capacity() > 0) ++poolGrowths_;
    particles_.reserve(wanted);
}

void ParticleEffect::onEnabled() {
    reservePool();
    if (playOnCreate) play();
}

void ParticleEffect::onDisabled() { clear(); }

void ParticleEffect::onFrame() { simulate(time().delta()); }

float ParticleEffect::random01() {
    // xorshift: cheap, and the same sequence on every run so headless runs repeat exactly.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::emit(int count) {
    if (count <= 0) return;
    reservePool();
    const Transform& t = object().transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 up = t.up(), right = t.right(), forward = t.forward();
    const float maxAngle = glm::radians(std::clamp(spread, 0.f, 180.f));
    // Once the pool is full the rest of the count is dropped, not saved for a later step.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction in the cone around the emitter's up.
        const float angle = maxAngle * std::sqrt(random01());
        // The square root above keeps directions from crowding at the axis: a random value of 0.25
        // gives half the maximum angle.
        const float around = glm::two_pi<float>() * random01();
        const glm::vec3 dir = up * std::cos(angle) +
                              (right * std::cos(around) + forward * std::sin(around)) * std::sin(angle);
        particles_.push_back({origin, dir * startSpeed, 0.f, startSize, color});
    }
}

void ParticleEffect::simulate(float seconds) {
    if (seconds <= 0) return;
    // Age and move what is out, dropping the particles that outlived their lifetime.
    const glm::vec3 fall(0, -gravity * seconds, 0);
    const float grow = growth * seconds;
    std::erase_if(particles_, [&](Particle& p) {
        p.age += seconds;
        if (p.age >= lifetime) return true;
        // Velocity changes before position, so gravity already counts in this step's movement.
        p.velocity += fall;
        p.position += p.velocity * seconds;
        p.size = std::max(0.f, p.size + grow);
        return false;
    });
    if (!playing_) return;

    double emitting = seconds;
    if (!loop) {
        // Only the part of the step inside the duration emits: with a duration of 1 and the clock
        // at 0.95, a step of 0.1 emits for 0.05 seconds.
        emitting = std::min<double>(seconds, std::max(0.0, duration - emitClock_));
        emitClock_ += seconds;
        // The small tolerance is for summed frame times that end a hair short of the duration.
        if (emitClock_ + 1e-6 >= duration) playing_ = false;
    } else {
        emitClock_ += seconds;
        // A long step may cross several cycles and owes a burst for each: a duration of 0.5 and a
        // first step of 1.2 give two. A duration of zero has no cycles, and the test also keeps it
        // out of the division.
        if (duration > 0)
            for (const auto cycle = static_cast<std::int64_t>(emitClock_ / duration + 1e-6); cycles_ < cycle; ++cycles_)
                emit(burst);
    }
    // Accumulated step by step (not from the start), so changing the rate mid-play is smooth.
    emitCarry_ += emissionRate * emitting;
    // At a rate of 20 a step of 1/60 second owes a third of a particle, so every third step emits
    // one. The tolerance lets a sum just under 1 count as whole; the tiny negative carry this
    // leaves is made up in the next step.
    const auto whole = static_cast<std::int64_t>(emitCarry_ + 1e-6);
    emitCarry_ -= static_cast<double>(whole);
    emit(static_cast<int>(whole));
}

void ParticleEffect::reflect(TypeRegistry& r) {
    r.component<ParticleEffect>("ParticleEffect")
        .field("playOnCreate", &ParticleEffect::playOnCreate)
        .field("loop", &ParticleEffect::loop)
        .field("duration", &ParticleEffect::duration)
        .field("emissionRate", &ParticleEffect::emissionRate)
        .field("burst", &ParticleEffect::burst)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("startSpeed", &ParticleEffect::startSpeed)
        .field("spread", &ParticleEffect::spread)
        .field("startSize", &ParticleEffect::startSize)
        .field("gravity", &ParticleEffect::gravity)
        .field("growth", &ParticleEffect::growth)
        .field("color", &ParticleEffect::color)
        .field("maxParticles", &ParticleEffect::maxParticles)
        .property("isPlaying", &ParticleEffect::isPlaying)
        .property("isAlive", &ParticleEffect::isAlive)
        .property("particleCount", &ParticleEffect::particleCount)
        .property("poolGrowths", &ParticleEffect::poolGrowths)
        .operation("play", &ParticleEffect::play)
        .operation("stop", &ParticleEffect::stop)
        .operation("clear", &ParticleEffect::clear);
}

}  // namespace furrow
