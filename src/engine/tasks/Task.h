#pragma once
// Task<T> and Task<> (void): the result of a cooperative coroutine on the frame loop. Use it as the
// return type of any function that waits (co_await NextFrame(), Delay(), another task...).
//
// Starting: a task starts eagerly; the code before its first suspension runs inside the call, so a
// subscription made at the start of a task is in place when the call returns.
//
// Ownership, the one rule: the Task handle owns the coroutine frame until Forget() is called.
//  - Destroying a handle frees the frame whatever its state. A suspended coroutine is destroyed where
//    it waits: its locals are destroyed and its waits leave the scheduler's lists and their tokens.
//    Never destroy a task's handle from inside that task's own body.
//  - Forget() detaches: the current scheduler takes the frame, which frees itself when the body ends;
//    its error (other than OperationCanceledError) goes to the unobserved-error handler. A scheduler
//    that shuts down frees the frames of the detached tasks it still holds, without reporting them.
//  - co_await task gives the result or rethrows the error (OperationCanceledError included). Awaiting an
//    ended task does not suspend. One awaiter at a time; a task being awaited cannot be forgotten. If a
//    task is destroyed while another coroutine awaits it, that coroutine is never resumed (it stays
//    suspended until its own owner frees it).
// The error of a task that is neither awaited nor forgotten stays in its handle (see Exception()).

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/detail/PromiseBase.h"

namespace Engine {

template <typename T = void>
class Task;

// Receives the errors of detached tasks; an OperationCanceledError never reaches it.
using UnobservedErrorHandler = std::function<void(std::exception_ptr)>;
// Installs the handler and returns the previous one. An empty handler restores the default, which
// writes the error's message through Log::Error.
UnobservedErrorHandler SetUnobservedErrorHandler(UnobservedErrorHandler handler);
// Passes an error to the handler; ignores null and cancellation. A handler that throws is logged.
void ReportUnobservedError(std::exception_ptr error) noexcept;

namespace detail {

template <typename T>
struct TaskPromise : PromiseBase {
    Task<T> get_return_object() noexcept;
    template <typename U>
    requires std::convertible_to<U&&, T>
    void return_value(U&& value) { result.emplace(std::forward<U>(value)); }
    std::optional<T> result;
};

template <>
struct TaskPromise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
};

template <typename T, bool MoveResult>
struct TaskAwaiter : TaskAwaiterBase {
    explicit TaskAwaiter(TaskPromise<T>* promise) { child = promise; }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (child && child->awaiter == this) {
            child->awaiter = nullptr;
            child->continuation = {};
        }
    }

    bool await_ready() const {
        if (!child)
            throw std::logic_error("co_await on an empty task (moved from or forgotten)");
        return child->self.done();
    }
    void await_suspend(std::coroutine_handle<> awaiting) {
        if (child->awaiter)
            throw std::logic_error("a task can be awaited by one coroutine at a time");
        child->awaiter = this;
        child->continuation = awaiting;
    }
    decltype(auto) await_resume() {
        if (!child)
            throw std::logic_error("the awaited task was destroyed");
        child->awaiter = nullptr;
        child->RethrowIfFailed();
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (MoveResult) {
            return T(std::move(*static_cast<TaskPromise<T>*>(child)->result));
        } else {
            return static_cast<T&>(*static_cast<TaskPromise<T>*>(child)->result);
        }
    }
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; return a pointer or a value");

public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Task() { Release(); }

    // False for a default-constructed, moved-from or forgotten task.
    bool IsValid() const { return static_cast<bool>(_handle); }
    // Ended in any way: with a result, an error or a cancellation.
    bool IsCompleted() const { return _handle && _handle.done(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !_handle.promise().error; }
    // Ended with an error other than OperationCanceledError.
    bool IsFaulted() const { return IsCompleted() && _handle.promise().error && !_handle.promise().canceled; }
    // Ended with OperationCanceledError.
    bool IsCanceled() const { return IsCompleted() && _handle.promise().canceled; }
    // The error the task ended with (cancellation included), or null.
    std::exception_ptr Exception() const { return IsCompleted() ? _handle.promise().error : nullptr; }

    // The result of an ended task; rethrows its error. Throws std::logic_error while it still runs.
    std::add_lvalue_reference_t<T> Result() const {
        if (!IsCompleted())
            throw std::logic_error("Result() of a task that has not ended");
        _handle.promise().RethrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return *_handle.promise().result;
    }

    // A name for the debug listing of live tasks.
    Task& SetName(std::string name) & {
        RequireValid("SetName");
        _handle.promise().name = std::move(name);
        return *this;
    }
    Task&& SetName(std::string name) && { return std::move(SetName(std::move(name))); }
    std::string Name() const { return _handle ? _handle.promise().name : std::string(); }

    // Detaches the task (see the ownership rule above); the handle is empty afterwards. Needs a current
    // scheduler unless the task has already ended (std::logic_error otherwise, and the handle keeps it).
    void Forget() {
        RequireValid("Forget");
        _handle.promise().Detach();
        _handle = {};
    }

    // An lvalue task gives a reference to its result (valid while the task lives); a temporary task
    // gives the result by value.
    auto operator co_await() & noexcept { return detail::TaskAwaiter<T, false>(Promise()); }
    auto operator co_await() && noexcept { return detail::TaskAwaiter<T, true>(Promise()); }

private:
    friend promise_type;
    explicit Task(Handle handle) noexcept : _handle(handle) {}

    promise_type* Promise() const noexcept { return _handle ? &_handle.promise() : nullptr; }
    void RequireValid(const char* what) const {
        if (!_handle)
            throw std::logic_error(std::string(what) + " on an empty task (moved from or forgotten)");
    }
    void Release() noexcept {
        if (!_handle)
            return;
        if (detail::TaskAwaiterBase* awaiter = _handle.promise().awaiter)
            awaiter->child = nullptr;
        std::exchange(_handle, {}).destroy();
    }

    Handle _handle;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    self = handle;
    return Task<T>(handle);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    self = handle;
    return Task<void>(handle);
}

}  // namespace detail

}  // namespace Engine
