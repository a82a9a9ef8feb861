/*
 * Carries a wait from co_await to resumption: the constructors pick the scheduler and the kind of
 * wait, await_ready decides whether to suspend, and await_suspend lists the waiter and hooks it to
 * the token. A cancelled wait is resumed from OnCanceled. Either way await_resume turns the
 * recorded outcome into a return or an exception.
 */
#include "engine/tasks/Awaitables.h"

#include <cmath>
#include <stdexcept>

#include "engine/tasks/Scheduler.h"

namespace Engine {

namespace detail {

Waiter::~Waiter() {
    if (scheduler)
        scheduler->RemoveWait(*this);
}

bool Waiter::await_ready() {
    // Checked before the condition, so cancellation wins even over a condition that already holds.
    if (token.IsCancellationRequested() || !scheduler || scheduler->IsShutDown()) {
        canceled = true;
        return true;
    }
    return kind == WaitKind::Until && condition();
}

void Waiter::await_suspend(std::coroutine_handle<> awaiting) {
    handle = awaiting;
    scheduler->AddWait(*this);
    if (token.CanBeCanceled()) {
        try {
            registration = token.Register([this] { OnCanceled(); });
        } catch (...) {
            // An exception leaving await_suspend resumes the coroutine, so a waiter still listed
            // could be resumed twice.
            scheduler->RemoveWait(*this);
            throw;
        }
    }
}

void Waiter::await_resume() {
    registration.Unregister();
    if (error)
        std::rethrow_exception(error);
    if (canceled)
        throw OperationCanceledError();
}

// Delisting comes first and canceled is set before the resume, because await_resume reads it
// during that call.
void Waiter::OnCanceled() {
    if (slot == kNotListed)
        return;  // already resumed, or dropped by a scheduler that has gone
    if (scheduler)
        scheduler->RemoveWait(*this);
    canceled = true;
    handle.resume();  // may free this waiter: nothing below
}

}  // namespace detail

// The scheduler is looked up at construction, before any co_await.
NextFrameAwaiter::NextFrameAwaiter(CancellationToken token)
    : Waiter(Scheduler::RequireCurrent(), detail::WaitKind::NextFrame, std::move(token)) {}

EndOfFrameAwaiter::EndOfFrameAwaiter(CancellationToken token)
    : Waiter(Scheduler::RequireCurrent(), detail::WaitKind::EndOfFrame, std::move(token)) {}

DelayAwaiter::DelayAwaiter(double delaySeconds, Clock clock, CancellationToken token)
    : Waiter(Scheduler::RequireCurrent(),
             clock == Clock::Game ? detail::WaitKind::GameDelay : detail::WaitKind::RealtimeDelay,
             std::move(token)) {
    if (std::isnan(delaySeconds))
        throw std::invalid_argument("Delay: the number of seconds is NaN");
    seconds = delaySeconds;
}

WaitUntilAwaiter::WaitUntilAwaiter(std::function<bool()> waitCondition, CancellationToken token)
    : Waiter(Scheduler::RequireCurrent(), detail::WaitKind::Until, std::move(token)) {
    if (!waitCondition)
        throw std::invalid_argument("WaitUntil needs a condition");
    condition = std::move(waitCondition);
}

}  // namespace Engine
