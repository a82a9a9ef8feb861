#pragma once
// The frame waits a task can co_await. Each takes an optional CancellationToken: when it fires, the
// wait ends at once (inside the Cancel call) with OperationCanceledError, and a token already
// cancelled throws without suspending. Each finds the frame loop through Scheduler::Current() and
// throws std::logic_error when there is none. Await the returned object at once, in the same
// expression: co_await Delay(0.5f, token);
//
// Which clock: Delay counts game time (scaled by the time scale, stopped at 0), DelayRealtime counts
// unscaled real time. Every wait resumes in a later frame than the one it began in; a delay of zero
// or less waits for the next frame's update phase.

#include <functional>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/detail/Waiter.h"

namespace Engine {

// Resumes in the next frame's update phase.
class [[nodiscard]] NextFrameAwaiter : public detail::Waiter {
public:
    explicit NextFrameAwaiter(CancellationToken token = {});
};

// Resumes in the end-of-frame phase of this frame, or of the next one when it is awaited during (or
// after) this frame's end-of-frame phase.
class [[nodiscard]] EndOfFrameAwaiter : public detail::Waiter {
public:
    explicit EndOfFrameAwaiter(CancellationToken token = {});
};

// Resumes in the first update phase at which `seconds` of game (or real) time have passed.
class [[nodiscard]] DelayAwaiter : public detail::Waiter {
public:
    enum class Clock { Game, Realtime };
    DelayAwaiter(double seconds, Clock clock, CancellationToken token = {});
};

// Polls the condition once per frame in the update phase and resumes when it returns true. A condition
// that already holds does not suspend; one that throws ends the wait with its error.
class [[nodiscard]] WaitUntilAwaiter : public detail::Waiter {
public:
    WaitUntilAwaiter(std::function<bool()> condition, CancellationToken token = {});
};

inline NextFrameAwaiter NextFrame(CancellationToken token = {}) {
    return NextFrameAwaiter(std::move(token));
}
inline EndOfFrameAwaiter EndOfFrame(CancellationToken token = {}) {
    return EndOfFrameAwaiter(std::move(token));
}
// Seconds of game time. NaN is rejected with std::invalid_argument; infinity waits until cancelled.
inline DelayAwaiter Delay(double seconds, CancellationToken token = {}) {
    return DelayAwaiter(seconds, DelayAwaiter::Clock::Game, std::move(token));
}
// Seconds of real (unscaled) time.
inline DelayAwaiter DelayRealtime(double seconds, CancellationToken token = {}) {
    return DelayAwaiter(seconds, DelayAwaiter::Clock::Realtime, std::move(token));
}
inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {}) {
    return WaitUntilAwaiter(std::move(condition), std::move(token));
}

}  // namespace Engine
