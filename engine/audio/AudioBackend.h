#pragma once
// Where the mixed sound goes. A device backend (the window front end's) pulls Mixer::mix on its
// own audio thread between open() and close(); the headless backend pulls on the game thread once
// a frame, so headless runs exercise the same mixing with the same timing and stay silent.
#include <string>

namespace furrow {

class Mixer;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts pulling from `mixer`; false (with a logged reason) when there is no device.
    virtual bool open(Mixer& mixer) = 0;
    virtual void close() = 0;
    // Once per frame on the game thread, with the frame's real time.
    virtual void frame(double realSeconds) { (void)realSeconds; }
    virtual std::string name() const = 0;
    // False for a backend that only moves the voices on: its clips need their lengths only.
    virtual bool rendersSamples() const { return true; }
};

}  // namespace furrow
