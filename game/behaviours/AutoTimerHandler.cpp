/*
 * Runs a timer up or down: resetting sets the starting state, StartTimer arms it, each frame
 * advances the time and refreshes bar and text, and complete ends the run. The flags startTimer
 * and isComleted gate every frame, so a finished timer idles until it is reset and started again.
 */
#include "game/behaviours/AutoTimerHandler.h"

#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/behaviours/BehaviourSupport.h"
#include "game/behaviours/EventRelay.h"

#include <cmath>
#include <fmt/format.h>

namespace furrow {

namespace {
// Whole units of a finite value, 0 otherwise (a scene value can make a ratio infinite).
int whole(float v) { return std::isfinite(v) ? static_cast<int>(std::floor(v)) : 0; }
}  // namespace

// Counting starts at 0 forward and at maxTime backward, with an empty bar either way. The text is
// left alone, so it shows its old value until a running frame rewrites it.
void AutoTimerHandler::ResetValues() {
    currentTime = forwardTime ? 0 : maxTime;
    showBar(false);
    setFill(0);
    isComleted = false;
    startTimer = false;
}

void AutoTimerHandler::StartTimer(bool start) {
    // This must precede the flag, because the reset on enabling clears startTimer. Stopping
    // disables the timer, so a later start begins from the beginning instead of resuming.
    setEnabled(start);  // enabling a disabled timer resets it first
    startTimer = start;
}

void AutoTimerHandler::onFrame() {
    if (!startTimer || isComleted) return;
    const float dt = time().delta();
    if (forwardTime) {
        // Tests the time reached by earlier frames, so completion comes on the frame after maxTime
        // is passed.
        if (currentTime > maxTime) {
            setText("100 %");
            complete();
            return;
        }
        showBar(true);
        currentTime += dt;
        // At 125.5 seconds this gives 2 minutes and 5 seconds.
        Minutes = whole(currentTime / 60);
        Seconds = whole(std::fmod(currentTime, 60.f));
        // A maxTime of 0 is full at once rather than a division by zero.
        const float fill = ratioOr(currentTime, maxTime, 1);
        setFill(fill);
        // The cap keeps the last step from showing more than 100: a time of 10.4 with a maxTime of
        // 10 gives 100, and 2.5 gives 25.
        setText(std::to_string(whole(std::min(fill, 1.f) * 100)));
        return;
    }
    if (currentTime <= 0) {
        setText(fmt::format("{:02}:{:02}", 0, 0));
        complete();
        return;
    }
    currentTime -= dt;
    // The last step can take the time below zero; unclamped, -0.01 would floor to -1 minutes and
    // -1 seconds.
    Minutes = whole(std::max(currentTime, 0.f) / 60);
    Seconds = whole(std::fmod(std::max(currentTime, 0.f), 60.f));
    setFill(ratioOr(currentTime, maxTime, 0));
    setText(fmt::format("{:02}:{:02}", Minutes, Seconds));
}

// The state is closed before the event is raised, so a listener that resets or restarts the timer
// is not overwritten here.
void AutoTimerHandler::complete() {
    showBar(false);
    isComleted = true;
    startTimer = false;
    raise(onTimeComplete);
    playAlertSound(world());
}

void AutoTimerHandler::showBar(bool shown) {
    Image* bar = TimefillBar.get();
    // A bar without a parent object is neither shown nor hidden, and the parent is touched only
    // when its state differs.
    SceneObject* holder = bar ? bar->object().parent() : nullptr;
    if (holder && holder->activeSelf() != shown) holder->setActive(shown);
}

void AutoTimerHandler::setFill(float fill) {
    if (Image* bar = TimefillBar.get()) bar->setFillAmount(fill);
}

void AutoTimerHandler::setText(std::string text) {
    // The string is kept even when there is no text element to show it.
    timeText = std::move(text);
    if (Text* t = TimeText.get()) t->text = timeText;
}

void AutoTimerHandler::reflect(TypeRegistry& r) {
    r.component<AutoTimerHandler>("AutoTimerHandler")
        .field("onTimeComplete", &AutoTimerHandler::onTimeComplete)
        .field("forwardTime", &AutoTimerHandler::forwardTime)
        .field("TimefillBar", &AutoTimerHandler::TimefillBar)
        .field("TimeText", &AutoTimerHandler::TimeText)
        .field("maxTime", &AutoTimerHandler::maxTime)
        .field("currentTime", &AutoTimerHandler::currentTime)
        .field("Minutes", &AutoTimerHandler::Minutes)
        .field("Seconds", &AutoTimerHandler::Seconds)
        .field("timeText", &AutoTimerHandler::timeText)
        .field("isComleted", &AutoTimerHandler::isComleted)
        .field("startTimer", &AutoTimerHandler::startTimer)
        .operation("ResetValues", &AutoTimerHandler::ResetValues)
        .operation("StartTimer", &AutoTimerHandler::StartTimer);
}

}  // namespace furrow
