#pragma once
// Internals of Task<T>: the part of a task's promise that does not depend on its result type.
// Only Task, the Scheduler and the awaiters use it; game code never names anything in here.

#include <exception>
#include <string>

#include "engine/tasks/Coroutine.h"

namespace Engine {
class Scheduler;
}

namespace Engine::detail {

struct PromiseBase;

// The awaiter a task is being awaited through; lets a destroyed task detach itself from it.
struct TaskAwaiterBase {
    PromiseBase* child = nullptr;
};

struct PromiseBase {
    // Hands control to the awaiting coroutine by returning its handle (a tail call), or, where tail
    // calls cannot be relied on, by resuming it from here.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename Promise>
        auto await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            if constexpr (kSymmetricTransfer)
                return handle.promise().OnFinalSuspend();
            else
                handle.promise().OnFinalSuspend().resume();
        }
        void await_resume() const noexcept {}
    };

    // Tasks start eagerly: the body runs inside the call up to its first suspension.
    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept;

    // Where control goes when the body ends: the awaiter's coroutine, or nowhere; a detached task
    // frees itself here and reports its error.
    std::coroutine_handle<> OnFinalSuspend() noexcept;
    // Hands the frame to the current scheduler (or frees it at once when it has already ended).
    void Detach();
    void RethrowIfFailed() const {
        if (error)
            std::rethrow_exception(error);
    }

    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    TaskAwaiterBase* awaiter = nullptr;
    std::exception_ptr error;
    bool canceled = false;  // error is an OperationCanceledError
    bool detached = false;

    // Detached tasks are kept in an intrusive list by their scheduler so it can free them at shutdown.
    Scheduler* scheduler = nullptr;
    PromiseBase* previousDetached = nullptr;
    PromiseBase* nextDetached = nullptr;

    std::string name;
};

}  // namespace Engine::detail
