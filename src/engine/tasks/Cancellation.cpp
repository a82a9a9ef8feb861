#include "engine/tasks/Cancellation.h"

#include <algorithm>

namespace Engine {

namespace detail {

void CancellationState::Cancel() {
    if (cancelled)
        return;
    cancelled = true;
    cancelling = true;
    std::exception_ptr firstError;
    // By index, with no compaction meanwhile: a callback may unregister others (which only empties
    // their entry), and a registration made now runs at once instead of being appended.
    for (size_t i = 0; i < callbacks.size(); ++i) {
        if (!callbacks[i].fn)
            continue;
        std::function<void()> fn = std::move(callbacks[i].fn);
        callbacks[i].fn = nullptr;
        try {
            fn();
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    callbacks.clear();
    removed = 0;
    cancelling = false;
    if (firstError)
        std::rethrow_exception(firstError);
}

const CancellationState::Callback* CancellationState::Find(uint64_t id) const {
    auto it = std::lower_bound(callbacks.begin(), callbacks.end(), id,
                               [](const Callback& c, uint64_t wanted) { return c.id < wanted; });
    return it != callbacks.end() && it->id == id ? &*it : nullptr;
}

void CancellationState::Unregister(uint64_t id) {
    auto* callback = const_cast<Callback*>(Find(id));  // our own vector; Find is shared with const callers
    if (!callback || !callback->fn)
        return;
    callback->fn = nullptr;
    ++removed;
    // Many short waits on one long-lived token register and unregister all the time: compact lazily.
    if (!cancelling && removed > 16 && removed * 2 > callbacks.size()) {
        std::erase_if(callbacks, [](const Callback& c) { return !c.fn; });
        removed = 0;
    }
}

bool CancellationState::IsRegistered(uint64_t id) const {
    const Callback* callback = Find(id);
    return callback && callback->fn;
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
    if (auto state = _state.lock(); state && _id != 0)
        state->Unregister(_id);
    _state.reset();
    _id = 0;
}

bool CancellationRegistration::IsRegistered() const {
    if (_id == 0)
        return false;
    auto state = _state.lock();
    return state && state->IsRegistered(_id);
}

CancellationRegistration CancellationToken::Register(std::function<void()> fn) const {
    if (!CanBeCanceled())
        return {};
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
            if (auto state = child.lock())
                state->Cancel();
        }));
    }
    return linked;
}

CancellationSource& CancellationSource::operator=(CancellationSource&& other) noexcept {
    if (this != &other) {
        Release();
        _state = std::move(other._state);
        _parentLinks = std::move(other._parentLinks);
    }
    return *this;
}

void CancellationSource::Release() noexcept {
    // Unregister from the parents first: once the source is gone nothing may cancel its tokens.
    _parentLinks.clear();
    if (_state)
        _state->sourceAlive = false;
    _state.reset();
}

void CancellationSource::Cancel() {
    if (!_state)
        return;
    auto keepAlive = _state;  // a callback may destroy this source
    keepAlive->Cancel();
}

}  // namespace Engine
