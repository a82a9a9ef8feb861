/*
 * Decides where control and errors go when a task's body ends. An awaited task hands control to
 * its awaiter and leaves the error in the promise; a detached one frees its own frame and reports
 * the error, unless it was a cancellation; any other stays suspended at its end for its handle to
 * free.
 */
#include "engine/tasks/Task.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tasks/Scheduler.h"

namespace Engine {

namespace {

// A function-local static is built on first use, so the handler can be set during static
// initialisation.
UnobservedErrorHandler& Handler() {
    static UnobservedErrorHandler handler;
    return handler;
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

UnobservedErrorHandler SetUnobservedErrorHandler(UnobservedErrorHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void ReportUnobservedError(std::exception_ptr error) noexcept {
    if (!error || IsCancellation(error))
        return;
    try {
        // A copy: the handler may replace itself while it runs.
        UnobservedErrorHandler handler = Handler();
        if (handler) {
            handler(error);
        } else {
            Log::Error("Unobserved task error: " + Describe(error));
        }
    } catch (...) {
        try {
            Log::Error("The unobserved-error handler threw: " + Describe(std::current_exception()));
        } catch (...) {
        }
    }
}

namespace detail {

void PromiseBase::unhandled_exception() noexcept {
    // Cancellations are stored as errors too, so an awaiter gets them rethrown; the flag set below
    // only tells them apart.
    error = std::current_exception();
    try {
        throw;
    } catch (const OperationCanceledError&) {
        canceled = true;
    } catch (...) {
    }
}

std::coroutine_handle<> PromiseBase::OnFinalSuspend() noexcept {
    if (continuation)
        return std::exchange(continuation, {});
    if (detached) {
        // Copied out first, because the error lives in the frame that destroy() frees.
        std::exception_ptr failure = canceled ? nullptr : error;
        if (scheduler)
            scheduler->ReleaseDetached(*this);
        self.destroy();  // frees this promise: nothing below may touch a member
        ReportUnobservedError(std::move(failure));
    }
    return std::noop_coroutine();
}

void PromiseBase::Detach() {
    if (awaiter)
        throw std::logic_error("a task that is being awaited cannot be forgotten");
    if (self.done()) {
        std::exception_ptr failure = canceled ? nullptr : error;
        self.destroy();
        ReportUnobservedError(std::move(failure));
        return;
    }
    // RequireCurrent throws before anything has changed, so the calling handle still owns the
    // task.
    Scheduler::RequireCurrent().AdoptDetached(*this);
}

}  // namespace detail

}  // namespace Engine
