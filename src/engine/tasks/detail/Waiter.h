#pragma once
// Internals of the frame waits: one entry of the scheduler's wait lists. The awaiters in
// Awaitables.h derive from it; it lives in the waiting coroutine's frame for the wait's duration.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Coroutine.h"

namespace Engine {
class Scheduler;
}

namespace Engine::detail {

enum class WaitKind : uint8_t { NextFrame, GameDelay, RealtimeDelay, Until, EndOfFrame };

struct Waiter {
    static constexpr size_t kNotListed = static_cast<size_t>(-1);

    Waiter(Scheduler& owner, WaitKind waitKind, CancellationToken cancelToken)
        : scheduler(&owner), kind(waitKind), token(std::move(cancelToken)) {}
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    ~Waiter();

    // Resumes at once, without suspending, when the token is already cancelled, when the scheduler
    // is shutting down, or (wait-until) when the condition already holds.
    bool await_ready();
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume();

    void OnCanceled();

    Scheduler* scheduler;  // null once the scheduler has gone
    WaitKind kind;
    CancellationToken token;
    CancellationRegistration registration;
    std::coroutine_handle<> handle;
    size_t slot = kNotListed;  // index in the scheduler's list while waiting
    int64_t frame = 0;         // frame in which the wait began; it is first checked in a later one
    double seconds = 0;        // delays: length of the wait
    double deadline = 0;       // delays: clock value at which the wait is over
    std::function<bool()> condition;
    std::exception_ptr error;  // a wait-until condition that threw
    bool canceled = false;
};

}  // namespace Engine::detail
