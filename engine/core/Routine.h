#pragma once
// Step-wise routines on C++20 coroutines. A routine is started by a component and belongs to it:
//
//   Routine Blinker::blink() {
//       while (true) {
//           lamp->setActive(!lamp->activeSelf());
//           co_await wait::seconds(0.5f);      // game time: a pause stops it
//       }
//   }
//   ... startRoutine(blink());
//
// Waits: wait::seconds (game time), wait::realSeconds (real time, runs while paused),
// wait::nextFrame(), wait::until(condition), or co_await another Routine to run it to its end.
// Frames start suspended and are destroyed only by the world's routine runner (or by the Routine
// object that owns a routine never started). Their memory comes from a per-thread pool of blocks
// by size, kept from one routine to the next, so starting one in play allocates nothing once
// routines of its size have run before.
#include "engine/base/Coroutine.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace furrow {

class Time;

// What a suspended routine waits for. Shared by a routine and the routines it awaits.
struct RoutineState {
    enum class Wait { NextFrame, GameTime, RealTime, Condition };
    Wait wait = Wait::NextFrame;
    double until = 0;
    std::function<bool()> condition;
    const Time* clock = nullptr;
    coro::coroutine_handle<> current;  // the innermost routine, the one to resume
    bool done = false;
    std::exception_ptr error;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation;

        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                coro::coroutine_handle<> await_suspend(Handle h) noexcept {
                    promise_type& p = h.promise();
                    if (p.continuation && !p.state->error) {
                        p.state->current = p.continuation;
                        return p.continuation;
                    }
                    p.state->done = true;
                    return coro::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() {
            if (state && !state->error) state->error = std::current_exception();
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) { reset(); handle_ = std::exchange(other.handle_, {}); }
        return *this;
    }
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> parent) noexcept {
            RoutineState* state = parent.promise().state;
            child.promise().state = state;
            child.promise().continuation = parent;
            state->current = child;
            return child;
        }
        void await_resume() const noexcept {}
    };
    // Awaiting a routine runs it inside the awaiting one, to its end.
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace wait {

struct Awaitable {
    RoutineState::Wait kind;
    double amount = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) const {
        RoutineState& s = *h.promise().state;
        s.wait = kind;
        s.condition = condition;
        s.until = amount + base(s);
    }
    void await_resume() const noexcept {}

private:
    double base(const RoutineState& s) const;  // the clock reading the wait counts from
};

// Game seconds: a time scale of 0 holds the routine. A wait of 0 or less lasts until the next frame.
inline Awaitable seconds(double s) { return {RoutineState::Wait::GameTime, s, {}}; }
// Real seconds: runs on while the game is paused.
inline Awaitable realSeconds(double s) { return {RoutineState::Wait::RealTime, s, {}}; }
inline Awaitable nextFrame() { return {RoutineState::Wait::NextFrame, 0, {}}; }
// Resumes in the first frame in which `condition` returns true (checked once per frame).
inline Awaitable until(std::function<bool()> condition) {
    return {RoutineState::Wait::Condition, 0, std::move(condition)};
}

}  // namespace wait

// Identifies a started routine, for stopping it.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace furrow
