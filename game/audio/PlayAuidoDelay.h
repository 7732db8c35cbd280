#pragma once
// Plays a clip on a source after a delay of real time, once, or now and then again after every
// delay for as long as its object stays active (a pause does not stop it).
#include "engine/base/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>

namespace furrow {

class AudioSource;
class TypeRegistry;

class PlayAuidoDelay : public Component {
public:
    std::string cliptoPlay;  // empty: the source's own clip
    float delay = 5;         // real seconds
    bool onTime = false;     // true: once after the delay; false: now and after every delay
    Ref<AudioSource> audiosOurce;  // none: the source on this object

    static void reflect(TypeRegistry& registry);

protected:
    void onFirstFrame() override;

private:
    Routine playing();
    void playOnce();
};

}  // namespace furrow
