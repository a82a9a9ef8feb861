#include "engine/tasks/Cancellation.h"

#include <algorithm>

namespace Engine {

namespace detail {

void CancellationState::Cancel() {
    if (cancelled) return;
    cancelled = true;
    std::exception_ptr firstError;
    // Pop one at a time so that a callback may unregister (or register) others while we run.
    while (!callbacks.empty()) {
        std::function<void()> fn = std::move(callbacks.front().fn);
        callbacks.erase(callbacks.begin());
        try {
            fn();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

void CancellationState::Unregister(uint64_t id) {
    auto it = std::find_if(callbacks.begin(), callbacks.end(), [id](const Callback& c) { return c.id == id; });
    if (it != callbacks.end()) callbacks.erase(it);
}

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : _state(std::move(other._state)), _id(other._id) {
    other._id = 0;
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Unregister();
        _state = std::move(other._state);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

void CancellationRegistration::Unregister() {
    if (auto state = _state.lock(); state && _id != 0) state->Unregister(_id);
    _state.reset();
    _id = 0;
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
    if (!_state) return {};
    if (_state->cancelled) {
        fn();
        return {};
    }
    uint64_t id = _state->nextId++;
    _state->callbacks.push_back({id, std::move(fn)});
    return CancellationRegistration(_state, id);
}

CancellationSource CancellationSource::CreateLinked(std::initializer_list<CancellationToken> parents) {
    CancellationSource linked;
    // The callbacks hold the child state weakly: a parent outliving the child must not keep it alive.
    std::weak_ptr<detail::CancellationState> child = linked._state;
    for (const CancellationToken& parent : parents) {
        linked._parentLinks.push_back(parent.Register([child] {
            if (auto state = child.lock()) state->Cancel();
        }));
    }
    return linked;
}

void CancellationSource::Cancel() {
    if (!_state) return;
    auto keepAlive = _state;  // a callback may destroy this source
    keepAlive->Cancel();
}

}  // namespace Engine
