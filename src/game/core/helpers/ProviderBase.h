#pragma once
// What level sources and the bonus-pack provider share: the authored sequence, a working list walked by
// an enumerator, and three store keys for the position in that list and the two generator states
// (shuffle and mutation) the list is rebuilt from. Reading a stored value never writes; every write
// goes to the store (Stats::Store()) at once.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

#include "game/core/helpers/Stats.h"
#include "game/core/helpers/StoredValues.h"

namespace CoreMechanic {

template <typename T>
class ProviderBase {
public:
    using Item = std::shared_ptr<T>;

    // The store keys of one provider, in this order.
    struct Keys {
        std::string ShuffleState;
        std::string MutatorState;
        std::string Index;
    };

    ProviderBase(std::vector<Item> defaultSequence, Keys keys)
        : DefaultSequence(std::move(defaultSequence)),
          _levelIndexKey(std::move(keys.Index)),
          _shuffleKey(std::move(keys.ShuffleState)),
          _mutatorKey(std::move(keys.MutatorState)) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = default;
    ProviderBase(ProviderBase&&) noexcept = default;
    ProviderBase& operator=(const ProviderBase&) = default;
    ProviderBase& operator=(ProviderBase&&) noexcept = default;

    // The element at the enumerator; null before the first element, after the last, and for an empty
    // entry of the list.
    virtual Item Current() const {
        const std::vector<Item>& items = Items();
        if (_position < 0 || _position >= static_cast<int64_t>(items.size()))
            return nullptr;
        return items[static_cast<size_t>(_position)];
    }
    // The current element is done: advance. False when a pass over the list has ended.
    virtual bool MoveNext() = 0;
    // The working list: with checkCompleted the first pass (pending elements in authored order) or,
    // once everything is completed, a replay list; without it a copy of the authored sequence.
    virtual std::vector<Item> Init(bool checkCompleted) = 0;
    // Whether the authored sequence holds this very element.
    virtual bool Contains(const Item& item) const {
        for (const Item& element : DefaultSequence) {
            if (element == item)
                return true;
        }
        return false;
    }
    // Puts the enumerator on the first element of the working list.
    virtual void ResetEnumerator() { _position = 0; }
    // The working list the enumerator walks.
    virtual const std::vector<Item>& Items() const = 0;

    // The stored position in the working list (0 when absent or unreadable).
    int32_t CurrentIndex() const { return StoredValues::ReadIndex(Stats::Store(), _levelIndexKey); }
    void SetCurrentIndex(int32_t value) { Stats::Store().SetInt(_levelIndexKey, value); }
    // The stored generator states (the default state when absent or unreadable).
    Engine::RandomState ShuffleState() const {
        return StoredValues::ReadRandomState(Stats::Store(), _shuffleKey);
    }
    void SetShuffleState(const Engine::RandomState& state) {
        StoredValues::WriteRandomState(Stats::Store(), _shuffleKey, state);
    }
    Engine::RandomState MutatorState() const {
        return StoredValues::ReadRandomState(Stats::Store(), _mutatorKey);
    }
    void SetMutatorState(const Engine::RandomState& state) {
        StoredValues::WriteRandomState(Stats::Store(), _mutatorKey, state);
    }

    const std::vector<Item>& Sequence() const { return DefaultSequence; }
    const std::string& IndexKey() const { return _levelIndexKey; }

protected:
    // Advances the enumerator; false when it has run past the last element.
    bool AdvanceEnumerator() {
        const int64_t count = static_cast<int64_t>(Items().size());
        if (_position < count)
            ++_position;
        return _position < count;
    }

    std::vector<Item> DefaultSequence;
    std::string _levelIndexKey;
    std::string _shuffleKey;
    std::string _mutatorKey;

private:
    int64_t _position = -1;
};

}  // namespace CoreMechanic
