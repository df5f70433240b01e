#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace ringshot {

class Component;
struct RoutineState;

// A step routine: a coroutine that runs across frames, started on a component with StartCoroutine.
//
//   Routine Blink() {
//       for (;;) { show(); co_await WaitForSeconds(0.5f); hide(); co_await NextFrame(); }
//   }
//
// It runs at once up to its first co_await, then resumes after the frame ticks of the frame its wait
// ends in, in the order routines were started. It ends when it returns, when it is stopped, or when its
// component is disabled or its object deactivated or destroyed.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // co_await on a routine starts it on the awaiting routine's component and waits until it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a routine is waiting for.
enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, RealTime, Routine, Condition };

// Book-keeping of one started routine, shared between the scheduler and the Coroutine handles.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::shared_ptr<RoutineState> waitFor;
    std::function<bool()> condition;
    std::int64_t yieldFrame = 0;
    std::uint64_t order = 0;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

// The handle StartCoroutine returns: to stop a routine or wait for it. Empty if it could not start.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool isDone() const { return !state_ || state_->done; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    // co_await on a handle waits until that routine ends (at once if it has).
    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept { return !target || target->done; }
        void await_suspend(Routine::Handle waiting) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<RoutineState> state_;
};

struct Routine::Awaiter {
    Routine routine;
    std::shared_ptr<RoutineState> started;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
};

inline Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this), nullptr};
}

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of game time have passed (never while the time scale is 0).
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Resume once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

// Resume in the first frame (from the next one on) in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
};

}  // namespace ringshot
