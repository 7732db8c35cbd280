/*
 * Drives the playing sources of one world from its frame-end hook. install() connects the hook and
 * the service, and uninstall(), which the destructor also runs, undoes both and silences the
 * mixer. attach() and detach() keep the active list; frameEnded() advances its sources, drops the
 * finished ones and hands the same seconds to the backend.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/log/Log.h"

#include <algorithm>

namespace furrow {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<HeadlessAudioBackend>()) {
    // Set before clips() can be reached from outside, so it holds from the first clip loaded.
    clips_.setLengthsOnly(!backend_->rendersSamples());
    if (!backend_->open(mixer_)) log::warn("audio: the {} backend did not open; sound is off", backend_->name());
}

AudioSystem::~AudioSystem() {
    uninstall();
    backend_->close();  // the device thread stops pulling before the mixer goes
}

void AudioSystem::install(World& world) {
    assert(!world_ && "the audio system is installed in a world already");
    world_ = &world;
    world.addSystem(*this);
    world.provide<AudioSystem>(this);
}

void AudioSystem::uninstall() {
    if (!world_) return;
    // Sources still playing forget their voices; they find no system from now on.
    for (AudioSource* s : active_) s->attached_ = false;
    active_.clear();
    mixer_.stopAll();
    // Another system may have become the service since install(), and that one must stay.
    if (world_->service<AudioSystem>() == this) world_->provide<AudioSystem>(nullptr);
    world_->removeSystem(*this);
    world_ = nullptr;
}

void AudioSystem::attach(AudioSource& source) {
    if (source.attached_) return;
    source.attached_ = true;
    active_.push_back(&source);
}

void AudioSystem::detach(AudioSource& source) {
    if (!source.attached_) return;
    source.attached_ = false;
    std::erase(active_, &source);
}

void AudioSystem::frameEnded(World& world) {
    const double seconds = mixer_.suspended() ? 0.0 : world.time().realDelta();
    // Compacts in place: `kept` never passes `i`, so survivors keep their order and no unread
    // entry is overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        AudioSource* s = active_[i];
        if (s->advance(seconds)) active_[kept++] = s;
        else s->attached_ = false;
    }
    active_.resize(kept);
    backend_->frame(seconds);
}

}  // namespace furrow
