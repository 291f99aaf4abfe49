// Coroutine plumbing of routines: nesting, completion and waits.
#include "engine/core/routine.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

// Marks the routine finished and picks what runs next: the parent if nested, otherwise a no-op
// handle that returns control to whoever resumed the chain. The finished frame stays suspended, so
// its promise can still be read until the handle is destroyed.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    if (p.parent) {
        // Back to the routine that awaited this one, in the same resume.
        auto parent = std::coroutine_handle<promise_type>::from_address(p.parent.address());
        p.root->current = &parent.promise();
        return parent;
    }
    return std::noop_coroutine();
}

// Logs and swallows the exception. The coroutine then reaches its final suspend, so a parent
// awaiting it resumes as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Routine stopped by an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(
    std::coroutine_handle<promise_type> awaiting) noexcept {
    promise_type& child = handle_.promise();
    child.parent = awaiting;
    // The root is passed down: if A awaits B and B awaits C, C's root is A and A's current is C.
    child.root = awaiting.promise().root;
    child.root->current = &child;
    awaiting.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, 0, Time::frameCount(), {}};
    return handle_;  // start the nested routine now
}

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    Routine::promise_type& p = h.promise();
    p.wait = std::move(wait);
    p.wait.elapsed = 0;
    p.wait.sinceFrame = Time::frameCount();
    // Lets the innermost wait be found from the root.
    p.root->current = &p;
}

}  // namespace eng
