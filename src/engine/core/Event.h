#pragma once
// Multicast events. Subscribe returns a handle for Unsubscribe. Raising is safe while handlers
// subscribe or unsubscribe (themselves or others): a handler removed during a raise is not called
// afterwards, and one added during a raise is first called by the next raise.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

struct SubscriptionHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const SubscriptionHandle&) const = default;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    SubscriptionHandle Subscribe(Handler handler) {
        SubscriptionHandle handle{_nextId++};
        _entries.push_back({handle.id, std::make_shared<Handler>(std::move(handler)), true});
        return handle;
    }

    // Returns whether the handle was subscribed. Unknown or already removed handles are ignored.
    bool Unsubscribe(SubscriptionHandle handle) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            Entry& entry = _entries[i];
            if (entry.id != handle.id || !entry.active)
                continue;
            entry.active = false;
            if (_raiseDepth == 0)
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    void Raise(Args... args) {
        ++_raiseDepth;
        struct DepthGuard {
            Event* self;
            ~DepthGuard() {
                if (--self->_raiseDepth == 0)
                    self->Compact();
            }
        } guard{this};
        const size_t count = _entries.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_entries[i].active)
                continue;
            // Hold the handler: a subscription made inside it may reallocate the list.
            std::shared_ptr<Handler> handler = _entries[i].handler;
            (*handler)(args...);
        }
    }

    size_t SubscriberCount() const {
        size_t count = 0;
        for (const Entry& entry : _entries)
            count += entry.active ? 1 : 0;
        return count;
    }

    void Clear() {
        for (Entry& entry : _entries)
            entry.active = false;
        if (_raiseDepth == 0)
            _entries.clear();
    }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
        bool active;
    };

    void Compact() {
        std::erase_if(_entries, [](const Entry& entry) { return !entry.active; });
    }

    std::vector<Entry> _entries;
    uint64_t _nextId = 1;
    int _raiseDepth = 0;
};

}  // namespace Engine
