/*
 * Blends the local position, scale and rotation of an object and its descendants towards the keys
 * of named states, changing state when parameters meet a transition's conditions. Setters only
 * store numbers in a parameter table; update reads them, takes at most one transition and advances
 * the blend. For each state, enter records where the targets stand and where the keys want them,
 * and applyPose places them in between. Parameters and the entry state are set up on first use,
 * and onDisabled may drop them so that the next use begins afresh.
 */
#include "engine/render/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace furrow {

namespace {

// Greater and Less land in the default: they compare unrounded numbers, so Float fits.
AnimatorParameterKind impliedKind(AnimatorConditionMode mode) {
    switch (mode) {
        case AnimatorConditionMode::Trigger: return AnimatorParameterKind::Trigger;
        case AnimatorConditionMode::IsTrue:
        case AnimatorConditionMode::IsFalse: return AnimatorParameterKind::Bool;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: return AnimatorParameterKind::Int;
        default: return AnimatorParameterKind::Float;
    }
}

// Smooth starts and ends with zero slope: t = 0.25 gives 0.0625 * 2.5 = 0.15625, while 0.5 stays
// 0.5.
float ease(AnimatorCurve curve, float t) { return curve == AnimatorCurve::Smooth ? t * t * (3 - 2 * t) : t; }

}  // namespace

// ---------------------------------------------------------------- parameters

void Animator::ensureParameters() const {
    // The table is built once; later edits to `parameters` or `transitions` don't reach it until
    // onDisabled clears the flag.
    if (paramsReady_) return;
    paramsReady_ = true;
    params_.clear();
    for (const AnimatorParameter& p : parameters) {
        // With duplicate names the first declaration wins.
        if (findParam(p.name)) continue;
        // A declared trigger starts unset whatever value the scene gave it, so it can't fire a
        // transition by itself.
        params_.push_back({p.name, p.kind, p.kind == AnimatorParameterKind::Trigger ? 0.f : p.value});
    }
    // Parameters named only in conditions exist too, starting at 0, so setters can drive them
    // without a declaration. The first condition to name one decides its kind.
    for (const AnimatorTransition& t : transitions)
        for (const AnimatorCondition& c : t.conditions)
            if (!findParam(c.parameter)) params_.push_back({c.parameter, impliedKind(c.mode), 0.f});
}

// Searches the table as it stands, so ensureParameters must have run. The pointer is good until
// params_ changes.
Animator::Param* Animator::findParam(const std::string& name) const {
    for (Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// The full text is the key, so a problem that update meets on every step is logged once.
// onDisabled doesn't forget what was logged.
void Animator::warnOnce(const std::string& what) const {
    if (warned_.insert(what).second) log::warn("Animator on '{}': {}", object().path(), what);
}

bool Animator::hasParameter(const std::string& name) const {
    ensureParameters();
    return findParam(name) != nullptr;
}

// Every kind is stored as a number (bools and triggers as 0 or 1), so a parameter the scene made
// an int can be driven as a bool and back.
float Animator::getFloat(const std::string& name) const {
    ensureParameters();
    if (const Param* p = findParam(name)) return p->value;
    warnOnce("no parameter \"" + name + "\"");
    return 0;
}
// Rounds to the nearest integer, halves away from zero: 2.5 reads as 3 and -2.5 as -3.
int Animator::getInteger(const std::string& name) const { return static_cast<int>(std::lround(getFloat(name))); }
bool Animator::getBool(const std::string& name) const { return getFloat(name) != 0; }

void Animator::setFloat(const std::string& name, float value) {
    ensureParameters();
    if (Param* p = findParam(name)) p->value = value;
    else warnOnce("no parameter \"" + name + "\" to set");
}
void Animator::setInteger(const std::string& name, int value) { setFloat(name, static_cast<float>(value)); }
void Animator::setBool(const std::string& name, bool value) { setFloat(name, value ? 1.f : 0.f); }
// Stays set until update takes a transition with a Trigger condition on it or a setter puts it
// back to 0. Setting it twice before that counts once.
void Animator::setTrigger(const std::string& name) { setFloat(name, 1); }
void Animator::resetTrigger(const std::string& name) { setFloat(name, 0); }

// ---------------------------------------------------------------- states

int Animator::stateIndex(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Animator::currentState() const { return current_ >= 0 ? states[current_].name : std::string(); }

// Snaps to the entry pose instead of blending. With no states, current_ stays -1 and update does
// nothing.
void Animator::start() {
    started_ = true;
    ensureParameters();
    current_ = -1;
    if (states.empty()) return;
    int entry = entryState.empty() ? 0 : stateIndex(entryState);
    if (entry < 0) {
        warnOnce("no entry state \"" + entryState + "\"; starting in \"" + states.front().name + "\"");
        entry = 0;
    }
    enter(entry, true);
}

// Without snap, the blend leaves from where the targets stand now, so cutting off an earlier one
// causes no jump: a target at 4 on its way to 10 leaves from 4.
void Animator::enter(int state, bool snap) {
    current_ = state;
    elapsed_ = 0;
    progress_ = 0;
    tracks_.clear();
    for (const AnimatorKey& key : states[state].keys) {
        // An empty target means the animator's own object. A key whose target isn't found is
        // skipped and the others still run.
        SceneObject* target = key.target.empty() ? &object() : object().find(key.target);
        if (!target) {
            warnOnce("state \"" + states[state].name + "\" moves \"" + key.target +
                     "\", which is not a descendant of this object");
            continue;
        }
        const Transform& t = target->transform();
        // Rotation keys are Euler angles in degrees. Both the vector and the rotation ends are
        // filled, and applyPose reads the pair its channel needs.
        Track track{target, key.channel, glm::vec3(0), key.value, t.localRotation(), glm::quat(glm::radians(key.value))};
        if (key.channel == AnimatorChannel::Position) track.from = t.localPosition();
        if (key.channel == AnimatorChannel::Scale) track.from = t.localScale();
        tracks_.push_back(track);
    }
    // A state without a duration is finished at once, which opens its afterFinished transitions
    // from the next step.
    if (snap || states[state].duration <= 0) {
        progress_ = 1;
        applyPose(1);
    }
}

// Easing is applied only here, so progress_ itself stays linear in time.
void Animator::applyPose(float progress) {
    const float s = ease(states[current_].curve, progress);
    for (const Track& track : tracks_) {
        SceneObject* target = track.target.get();
        if (!target) continue;
        Transform& t = target->transform();
        switch (track.channel) {
            case AnimatorChannel::Position: t.setLocalPosition(glm::mix(track.from, track.to, s)); break;
            case AnimatorChannel::Scale: t.setLocalScale(glm::mix(track.from, track.to, s)); break;
            // slerp takes the shorter way round: from 0 to a key of 270 degrees about one axis,
            // the target turns 90 degrees backwards.
            case AnimatorChannel::Rotation: t.setLocalRotation(glm::slerp(track.fromRotation, track.toRotation, s)); break;
        }
    }
}

// Before the first start, the entry pose is applied and the blend leaves from it. Playing the
// current state restarts it. Conditions aren't checked and triggers stay set.
void Animator::play(const std::string& state) {
    if (!started_) start();
    const int index = stateIndex(state);
    if (index < 0) {
        warnOnce("no state \"" + state + "\" to play");
        return;
    }
    enter(index, false);
}

// Every condition must hold, so a transition without conditions passes. Triggers are only read
// here; update clears them once the transition is really taken.
bool Animator::holds(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = findParam(c.parameter);
        const float v = p ? p->value : 0.f;
        bool ok = false;
        switch (c.mode) {
            // Equals and NotEqual round both sides, while Greater and Less don't: 2.4 equals a
            // threshold of 2 and is also greater than it.
            case AnimatorConditionMode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            case AnimatorConditionMode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            case AnimatorConditionMode::IsTrue:
            case AnimatorConditionMode::Trigger: ok = v != 0; break;
            case AnimatorConditionMode::IsFalse: ok = v == 0; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::update(float seconds) {
    if (!started_) start();
    if (current_ < 0) return;

    // At most one transition per step, so two states whose conditions both hold cannot spin.
    for (const AnimatorTransition& t : transitions) {
        // List order is priority: the first transition to pass every check is taken.
        const bool fromAny = t.from.empty() || t.from == "*";
        if (!fromAny && t.from != states[current_].name) continue;
        const int to = stateIndex(t.to);
        if (to < 0) {
            warnOnce("transition to unknown state \"" + t.to + "\"");
            continue;
        }
        // A transition that names the current state as both its ends does restart it.
        if (fromAny && to == current_) continue;  // "any state" never restarts the state it is in
        // progress_ still dates from the previous step, so a blend that finishes in this one is
        // left in the next at the earliest.
        if (t.afterFinished && progress_ < 1) continue;
        if (!holds(t)) continue;
        // Clears only the triggers of the transition taken, so those awaited by other transitions
        // stay set.
        for (const AnimatorCondition& c : t.conditions)
            if (c.mode == AnimatorConditionMode::Trigger)
                if (Param* p = findParam(c.parameter)) p->value = 0;
        enter(to, false);
        break;
    }

    // Comes after the transitions, so state changes still happen when no time passes.
    if (progress_ >= 1 || seconds <= 0) return;
    const float duration = states[current_].duration;
    // A state entered just above already gets this step's time: 0.1 s into a 0.5 s state gives
    // progress 0.2.
    elapsed_ += seconds;
    // A small tolerance: n frames of 1/60 s reach a duration of n/60 s despite rounding.
    progress_ = elapsed_ + 1e-6 >= duration ? 1.f : static_cast<float>(elapsed_ / duration);
    applyPose(progress_);
}

void Animator::onLateFrame() {
    const float dt = realTime ? time().realDelta() : time().delta();
    // A negative speed counts as 0, so blends hold still rather than run backwards.
    update(dt * std::max(0.f, speed));
}

// Unless the state is kept, the next update or play starts over with the declared parameter values
// and the entry pose. Until then this class leaves the targets where they are.
void Animator::onDisabled() {
    if (keepStateWhenDisabled) return;
    started_ = false;
    paramsReady_ = false;
    current_ = -1;
    tracks_.clear();
}

void Animator::reflect(TypeRegistry& r) {
    // The numbers are written out by hand and have to agree with the enumerators in the code.
    r.enumeration<AnimatorParameterKind>("AnimatorParameterKind",
                                         {{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}});
    r.enumeration<AnimatorConditionMode>("AnimatorConditionMode", {{"Equals", 0}, {"NotEqual", 1}, {"Greater", 2},
                                                                   {"Less", 3}, {"IsTrue", 4}, {"IsFalse", 5},
                                                                   {"Trigger", 6}});
    r.enumeration<AnimatorChannel>("AnimatorChannel", {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}});
    r.enumeration<AnimatorCurve>("AnimatorCurve", {{"Linear", 0}, {"Smooth", 1}});

    // Records come before the classes that hold them, as the registry's order rule asks:
    // conditions before transitions, keys before states, and the component last.
    r.record<AnimatorParameter>("AnimatorParameter")
        .field("name", &AnimatorParameter::name)
        .field("kind", &AnimatorParameter::kind)
        .field("value", &AnimatorParameter::value);
    r.record<AnimatorCondition>("AnimatorCondition")
        .field("parameter", &AnimatorCondition::parameter)
        .field("mode", &AnimatorCondition::mode)
        .field("threshold", &AnimatorCondition::threshold);
    r.record<AnimatorTransition>("AnimatorTransition")
        .field("from", &AnimatorTransition::from)
        .field("to", &AnimatorTransition::to)
        .field("conditions", &AnimatorTransition::conditions)
        .field("afterFinished", &AnimatorTransition::afterFinished);
    r.record<AnimatorKey>("AnimatorKey")
        .field("target", &AnimatorKey::target)
        .field("channel", &AnimatorKey::channel)
        .field("value", &AnimatorKey::value);
    r.record<AnimatorState>("AnimatorState")
        .field("name", &AnimatorState::name)
        .field("duration", &AnimatorState::duration)
        .field("curve", &AnimatorState::curve)
        .field("keys", &AnimatorState::keys);

    // `state` and `isMoving` have no setter, so they are read-only here; a state is changed
    // through `play` or the parameters.
    r.component<Animator>("Animator")
        .field("speed", &Animator::speed)
        .field("ikActive", &Animator::ikActive)
        .field("realTime", &Animator::realTime)
        .field("keepStateWhenDisabled", &Animator::keepStateWhenDisabled)
        .field("entryState", &Animator::entryState)
        .field("parameters", &Animator::parameters)
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .property("state", &Animator::currentState)
        .property("isMoving", &Animator::isMoving)
        .operation("getInteger", &Animator::getInteger)
        .operation("getBool", &Animator::getBool)
        .operation("getFloat", &Animator::getFloat)
        .operation("setInteger", &Animator::setInteger)
        .operation("setBool", &Animator::setBool)
        .operation("setFloat", &Animator::setFloat)
        .operation("setTrigger", &Animator::setTrigger)
        .operation("resetTrigger", &Animator::resetTrigger)
        .operation("play", &Animator::play);
}

}  // namespace furrow
