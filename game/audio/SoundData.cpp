/*
 * Describes SoundData to the registry, each member under its own name, so that a stored set can be
 * matched to the struct field by field. A member added to the struct stays unknown to the registry
 * until it is listed here.
 */
#include "game/audio/SoundData.h"

#include "engine/reflect/TypeRegistry.h"

namespace furrow {

void SoundData::reflect(TypeRegistry& r) {
    using S = SoundData;
    // A record and not a component: the struct does not derive from Component, so it has no object
    // or lifecycle of its own.
    r.record<S>("SoundData")
        .field("buttonClick", &S::buttonClick)
        .field("popUp", &S::popUp)
        .field("alert", &S::alert)
        .field("taskDone", &S::taskDone)
        .field("levelComplete", &S::levelComplete)
        .field("levelFail", &S::levelFail)
        .field("countDown", &S::countDown)
        .field("typing", &S::typing)
        .field("counting", &S::counting)
        .field("coin", &S::coin)
        .field("reward", &S::reward)
        .field("unlock", &S::unlock)
        .field("purchase", &S::purchase)
        .field("engineStart", &S::engineStart)
        .field("engineIdle", &S::engineIdle)
        .field("backgroundMusic", &S::backgroundMusic)
        .field("ambience", &S::ambience)
        .field("pickUps", &S::pickUps)
        .field("drops", &S::drops)
        .field("hits", &S::hits)
        .field("pain", &S::pain)
        .field("IsOn", &S::IsOn)
        .field("IsHigh", &S::IsHigh)
        .field("IsMusicOn", &S::IsMusicOn);
}

}  // namespace furrow
