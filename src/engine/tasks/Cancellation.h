#pragma once
// Cooperative cancellation: a CancellationSource owns the right to cancel, CancellationTokens observe it.
// A token can be polled, can throw OperationCanceledError, and can run callbacks when cancelled.
// A default-constructed token is "none": it never cancels. Single-threaded, like the frame loop.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Engine {

// Thrown into a task (or out of a wait) whose cancellation token fired. Loops treat it as a normal end.
class OperationCanceledError : public std::runtime_error {
public:
    OperationCanceledError() : std::runtime_error("the operation was cancelled") {}
};

namespace detail {
struct CancellationState {
    struct Callback {
        uint64_t id;
        std::function<void()> fn;  // empty once unregistered or run
    };
    bool cancelled = false;
    bool sourceAlive = true;  // false once the source is gone: nothing can cancel the state any more
    bool cancelling = false;
    uint64_t nextId = 1;
    size_t removed = 0;               // entries in callbacks whose fn is empty
    std::vector<Callback> callbacks;  // in registration order, so ids ascend

    void Cancel();
    void Unregister(uint64_t id);
    bool IsRegistered(uint64_t id) const;

private:
    const Callback* Find(uint64_t id) const;
};
}  // namespace detail

// Keeps a callback registered on a token; unregisters it when destroyed or on Unregister().
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration() { Unregister(); }

    void Unregister();
    // True until the callback has run or been unregistered.
    bool IsRegistered() const;

private:
    friend class CancellationToken;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, uint64_t id)
        : _state(std::move(state)), _id(id) {}

    std::weak_ptr<detail::CancellationState> _state;
    uint64_t _id = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    // False for the "none" token and for tokens whose source is gone without having cancelled them.
    bool CanBeCanceled() const { return _state && (_state->cancelled || _state->sourceAlive); }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested())
            throw OperationCanceledError();
    }
    // Runs fn when the token is cancelled, or at once if it already is. Unregistered when the
    // returned registration is destroyed. Where CanBeCanceled() is false nothing is registered.
    CancellationRegistration Register(std::function<void()> fn) const;

    bool operator==(const CancellationToken& other) const { return _state == other._state; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> _state;
};

class CancellationSource {
public:
    CancellationSource() : _state(std::make_shared<detail::CancellationState>()) {}
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&& other) noexcept;
    ~CancellationSource() { Release(); }

    // A source that is cancelled when any of the given tokens is (or at once, if one already is).
    static CancellationSource CreateLinked(std::initializer_list<CancellationToken> parents);
    static CancellationSource CreateLinked(const CancellationToken& parent) { return CreateLinked({parent}); }

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    // Cancels once; later calls do nothing. Callbacks run in registration order; if one throws, the
    // rest still run and the first error is rethrown afterwards.
    void Cancel();

private:
    void Release() noexcept;

    std::shared_ptr<detail::CancellationState> _state;
    std::vector<CancellationRegistration> _parentLinks;
};

}  // namespace Engine
