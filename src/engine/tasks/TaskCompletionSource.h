#pragma once
// TaskCompletionSource<T>: a task completed by hand, so that callback-based things (a tween that ends,
// a button that is pressed, an advertisement that closes) can be awaited. GetTask() may be called any
// number of times; every task it gave resumes, in the order it began waiting, inside the TrySet* call
// that completes the source. Only the first TrySet* call counts; later ones return false.
// A source destroyed before it completes cancels its tasks (they end with OperationCanceledError), so
// nothing waits forever on a source that is gone. Needs no scheduler. T must be copyable.

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Coroutine.h"
#include "engine/tasks/Task.h"

namespace Engine {

namespace detail {

template <typename T>
struct CompletionState {
    struct Awaiter;

    bool completed = false;
    std::exception_ptr error;
    // A void source keeps a placeholder so both kinds share one state.
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::vector<Awaiter*> waiting;  // in the order they began waiting

    // Resumes the waiting tasks one by one: a resumed task may stop another one from waiting.
    void ResumeAll() {
        while (!waiting.empty()) {
            Awaiter* next = waiting.front();
            waiting.erase(waiting.begin());
            next->listed = false;
            next->handle.resume();
        }
    }

    struct Awaiter {
        explicit Awaiter(std::shared_ptr<CompletionState> completionState)
            : state(std::move(completionState)) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (listed)
                std::erase(state->waiting, this);
        }
        bool await_ready() const noexcept { return state->completed; }
        void await_suspend(std::coroutine_handle<> awaiting) {
            state->waiting.push_back(this);
            handle = awaiting;
            listed = true;
        }
        auto await_resume() const {
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return T(*state->value);
        }

        std::shared_ptr<CompletionState> state;
        std::coroutine_handle<> handle;
        bool listed = false;
    };
};

}  // namespace detail

template <typename T = void>
class TaskCompletionSource {
    using State = detail::CompletionState<T>;

public:
    TaskCompletionSource() : _state(std::make_shared<State>()) {}
    TaskCompletionSource(const TaskCompletionSource&) = delete;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
    TaskCompletionSource(TaskCompletionSource&& other) noexcept = default;
    TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
        if (this != &other) {
            CancelIfPending();
            _state = std::move(other._state);
        }
        return *this;
    }
    ~TaskCompletionSource() { CancelIfPending(); }

    // A task that ends as the source does. Already complete when the source is.
    Task<T> GetTask() const { return AwaitState(Require()); }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        State& state = *Require();
        if (state.completed)
            return false;
        state.value.emplace(std::move(value));
        return Complete(nullptr);
    }
    template <typename U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (Require()->completed)
            return false;
        return Complete(nullptr);
    }
    // A null error is rejected with std::invalid_argument: the tasks would have nothing to rethrow.
    bool TrySetException(std::exception_ptr error) {
        if (!error)
            throw std::invalid_argument("TrySetException needs an error");
        if (Require()->completed)
            return false;
        return Complete(std::move(error));
    }
    bool TrySetCanceled() {
        if (Require()->completed)
            return false;
        return Complete(std::make_exception_ptr(OperationCanceledError()));
    }

    bool IsCompleted() const { return _state && _state->completed; }

private:
    static Task<T> AwaitState(std::shared_ptr<State> state) {
        if constexpr (std::is_void_v<T>) {
            co_await typename State::Awaiter(std::move(state));
        } else {
            co_return co_await typename State::Awaiter(std::move(state));
        }
    }

    const std::shared_ptr<State>& Require() const {
        if (!_state)
            throw std::logic_error("use of a moved-from TaskCompletionSource");
        return _state;
    }
    bool Complete(std::exception_ptr error) {
        std::shared_ptr<State> state = _state;  // a resumed task may destroy this source
        state->completed = true;
        state->error = std::move(error);
        state->ResumeAll();
        return true;
    }
    void CancelIfPending() noexcept {
        if (_state && !_state->completed) {
            std::shared_ptr<State> state = std::move(_state);
            state->completed = true;
            state->error = std::make_exception_ptr(OperationCanceledError());
            state->ResumeAll();
        }
    }

    std::shared_ptr<State> _state;
};

}  // namespace Engine
