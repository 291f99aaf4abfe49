// Routines on C++20 coroutines: a component method returning `Routine` that waits with
// `co_await WaitForSeconds(t)` (scaled), `WaitForSecondsRealtime(t)`, `NextFrame()`,
// `WaitUntil(pred)` or another routine.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace eng {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0;       // the wait's length (seconds)
    double elapsed = 0;       // how much of it has passed (seconds)
    uint64_t sinceFrame = 0;  // frame in which the wait began: nothing resumes in that frame
    std::function<bool()> until;
};

class Routine {
  public:
    struct promise_type {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        RoutineWait wait;
        promise_type* root = this;       // the outermost routine of a nested chain
        promise_type* current = this;    // (on the root) the innermost routine running
        std::coroutine_handle<> parent;  // the routine awaiting this one, if nested
        bool done = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    /// Hands the coroutine over (to the scheduler).
    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

    // Awaiting a routine runs it nested: the awaiting routine resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> awaiting) noexcept;
    void await_resume() const noexcept {}

  private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Identifies a started routine for `StopRoutine`.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
/// Suspends the current routine with the given wait.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled game time; never resumes while the time scale is 0. A wait of 0
/// still resumes on a later frame.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {RoutineWait{RoutineWait::Kind::ScaledSeconds, seconds, 0, 0, {}}};
}
/// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, 0, 0, {}}};
}
/// Resumes in the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, 0, 0, {}}};
}
/// Resumes in the first routine phase (from the next frame on) in which `pred` is true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> pred) {
    return {RoutineWait{RoutineWait::Kind::Until, 0, 0, 0, std::move(pred)}};
}

}  // namespace eng
